#pragma once

#include <QString>

// The application's title by the form's rule (form::ApplicationTitle), with Qt's lower case.
QString ApplicationTitle(const QString& programPath);

class QMessageBox;
class QWidget;

// Wraps the box's message text at maxWidth pixels; false if the box's text label was not found.
bool WrapMessageText(QMessageBox& box, int maxWidth);

// A small modal box with the message and one "OK" button, centred on the screen, with the
// application title as its caption; returns when the user has closed it, with `window`
// (when given) active again.
void ShowMessage(const QString& text, QWidget* window = nullptr);
