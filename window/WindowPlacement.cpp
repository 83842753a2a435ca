#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "FormGeometry.h"
#include "FormPlacement.h"
#include "FrameExtents.h"

namespace placement {

namespace {

// The available area of the screen at the designed place, or of the window's own screen when
// no screen is there.
QRect Available(const QWidget& window, QPoint designed) {
    const QScreen* screen = QGuiApplication::screenAt(designed);
    if (!screen) screen = window.screen();
    return screen->availableGeometry();
}

QMargins FrameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

// Follows the window's frame from its first show until it has been placed with the frame it
// ends up with. A window manager sets the frame only after the window is mapped, and without
// one the frame never changes; either way a move of the user's own changes no frame.
class TPlacer : public QObject {
public:
    TPlacer(QWidget& window, QPoint designed)
        : QObject(&window), window_(window), designed_(designed), client_(window.size()) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) return false;
        switch (event->type()) {
            case QEvent::Show:
                // The platform window exists now and is not yet on the screen: the one moment
                // to place it where it is to stay, with the frame that it is going to get.
                if (!shown_) {
                    placedWith_ = FrameMargins(window_);
                    QMargins frame = placedWith_;
                    if (frame.isNull())
                        if (const auto asked = FrameExtentsBeforeMapping(window_)) frame = *asked;
                    place(frame);
                }
                shown_ = true;
                break;
            case QEvent::Move:
            case QEvent::Resize:
                if (shown_ && FrameMargins(window_) != placedWith_) {
                    // A frame no larger than the one placed with (the same, rounded to Qt's
                    // scaled pixels) still fits: the window is not moved a second time.
                    if (!Available(window_, designed_).contains(window_.frameGeometry()))
                        place(FrameMargins(window_));
                    deleteLater();  // the frame is the window manager's from now on
                }
                break;
            default:
                break;
        }
        return false;
    }

private:
    void place(QMargins frame) {
        // From the designed size each time: a frame that grows may need a smaller window, one
        // that shrinks may leave room for more of it.
        const QRect geometry = OpeningGeometry(window_, designed_, client_, frame);
        if (geometry == window_.geometry() &&
            geometry.topLeft() - QPoint(frame.left(), frame.top()) ==
                window_.frameGeometry().topLeft())
            return;
        window_.setGeometry(geometry);
    }

    QWidget& window_;
    const QPoint designed_;
    const QSize client_;
    QMargins placedWith_;
    bool shown_ = false;
};

}  // namespace

QPoint FramePosition(QPoint designed, QSize frame, const QRect& available) {
    return {
        formgeometry::OnScreen(designed.x(), frame.width(), available.x(), available.width()),
        formgeometry::OnScreen(designed.y(), frame.height(), available.y(), available.height())};
}

QPoint FramePosition(QPoint designed, QSize client, QMargins frame, const QRect& available) {
    return FramePosition(designed, client.grownBy(frame), available);
}

QRect OpeningGeometry(QPoint designed, QSize client, QSize minimum, QMargins frame,
                      const QRect& available) {
    const formgeometry::TMargins margins{frame.left(), frame.top(), frame.right(), frame.bottom()};
    const formgeometry::TRect opened = formgeometry::OpeningFrame(
        {designed.x(), designed.y()}, {client.width(), client.height()},
        {minimum.width(), minimum.height()}, margins,
        {available.x(), available.y(), available.width(), available.height()});
    const formgeometry::TRect inside = formgeometry::ClientOf(opened, margins);
    return {inside.left, inside.top, inside.width, inside.height};
}

QRect OpeningGeometry(const QWidget& window, QPoint designed, QSize client, QMargins frame) {
    return OpeningGeometry(designed, client, window.minimumSize(), frame,
                           Available(window, designed));
}

void KeepOnScreen(QWidget& window, QPoint designed) {
    window.setGeometry(OpeningGeometry(window, designed, window.size(), FrameMargins(window)));
    new TPlacer(window, designed);  // owned by the window
}

}  // namespace placement
