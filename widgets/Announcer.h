#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Short messages of a window for assistive tools, such as the result of an action that a
// screen reader would not otherwise read out. Each message appears as a notification (the
// AT-SPI notification role, showing), which screen readers speak as it appears; nothing is
// drawn.
class TAnnouncer : public QObject {
    Q_OBJECT

public:
    explicit TAnnouncer(QWidget* window);
    ~TAnnouncer() override;

    void announce(const QString& message);
    QString lastMessage() const { return message_; }

private:
    QWidget* window_;
    QString message_;
    unsigned id_ = 0;  // the notification's interface, registered on first use
};
