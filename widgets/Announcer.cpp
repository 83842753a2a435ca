/*
 * Passes texts to assistive tools through an accessible object that has no widget of its own.
 * announce() stores the message, registers the notice on first use and raises a show event; a tool
 * that then asks for the notice's name gets the announcer's current message. The destructor
 * unregisters the notice.
 */
#include "Announcer.h"

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// The notification: its name is the message; it belongs to the window, which does not list
// it among its children, as it is never shown.
class TAccessibleNotice : public QAccessibleInterface {
public:
    explicit TAccessibleNotice(TAnnouncer* announcer, QWidget* window)
        : announcer_(announcer), window_(window) {}

    // Both pointers become null when their object is destroyed, so a tool still holding the
    // interface finds it invalid.
    bool isValid() const override { return announcer_ && window_; }
    QObject* object() const override { return announcer_; }
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return window_ ? QAccessible::queryAccessibleInterface(window_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && announcer_ ? announcer_->lastMessage() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<TAnnouncer> announcer_;
    QPointer<QWidget> window_;
};

}  // namespace

TAnnouncer::TAnnouncer(QWidget* window) : QObject(window), window_(window) {}

TAnnouncer::~TAnnouncer() {
    // 0 means that nothing was ever registered.
    if (id_) QAccessible::deleteAccessibleInterface(id_);
}

void TAnnouncer::announce(const QString& message) {
    // Stored before the event goes out, as a tool may read the name while handling it.
    message_ = message;
    if (!QAccessible::isActive()) return;
    // The accessibility registry owns the notice from here on; later messages reuse it by its id.
    if (!id_) id_ = QAccessible::registerAccessibleInterface(new TAccessibleNotice(this, window_));
    QAccessibleEvent event(QAccessible::accessibleInterface(id_), QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}
