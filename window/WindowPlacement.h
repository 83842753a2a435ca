#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace placement {

// Where a window's frame goes: its designed place when the whole frame fits into the screen's
// available area there; otherwise the least move that brings the whole frame into the area,
// or, on an axis where the frame is larger than the area, its top-left corner.
QPoint FramePosition(QPoint designed, QSize frame, const QRect& available);

// The same for a client area inside a frame of these margins: a frame known only once the
// window is on the screen.
QPoint FramePosition(QPoint designed, QSize client, QMargins frame, const QRect& available);

// FramePosition for a top-level window about to be shown, on the screen at its designed
// place (the window's own screen when no screen is there). Its frame is the one the
// platform knows, which before the first show is the window's own geometry.
QPoint OnScreen(const QWidget& window, QPoint designed);
// The same with the frame given.
QPoint OnScreen(const QWidget& window, QPoint designed, QMargins frame);

// Places the window with OnScreen now, again when it is shown (the platform may know its
// frame by then) and once more when a window manager gives it another frame, if the whole
// frame no longer fits at the place chosen; a move by the user is never undone.
void KeepOnScreen(QWidget& window, QPoint designed);

}  // namespace placement
