#pragma once

#include <QListWidget>

// A list whose lines carry check boxes that only the user toggles: a press of the left
// button in a line's check-box column or Space on the selected line toggles it and raises
// clickCheck(); setting a state from code raises nothing. The lines never scroll. Assistive
// tools see each line as a checkable item (TAccessibleCheckList) and hear every change of a
// check state, whoever made it.
class TCheckListBox : public QListWidget {
    Q_OBJECT
    friend class TAccessibleCheckList;  // its toggle action is the user's toggle

public:
    explicit TCheckListBox(QWidget* parent = nullptr);

    void setLines(const QStringList& texts);  // replaces all lines, unticked
    bool checked(int line) const;
    void setChecked(int line, bool checked);

    // The part of a line, from its left edge, in which a press toggles the check box.
    QRect checkColumn(int line) const;

    // Gives the list a copy command: Ctrl+C, Ctrl+Insert and a context menu with this one
    // entry raise copyRequested(); what is copied is the owner's. Without one (the default),
    // Ctrl+C copies the current line's text and there is no context menu.
    void setCopyCommand(const QString& menuText) { copyCommand_ = menuText; }

signals:
    void clickCheck();
    void copyRequested();
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);

public:
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void announceFocusedLine();
    int checkColumnLineAt(const QMouseEvent* event) const;  // -1 outside the column
    void toggle(int line);

    QString copyCommand_;
};
