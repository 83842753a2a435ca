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

// The client area's geometry with which a window opens: its designed client size in a frame of
// these margins, or on an axis where that does not fit the available area, the largest that
// fits, never less than `minimum`; at its designed place where it fits there, otherwise moved
// just enough to be wholly in the area (the form's rule, FormPlacement.h).
QRect OpeningGeometry(QPoint designed, QSize client, QSize minimum, QMargins frame,
                      const QRect& available);

// OpeningGeometry for a top-level window about to be shown, with its current size as its
// designed one and its minimum size, on the screen at its designed place (the window's own
// screen when no screen is there). Its frame is the one the platform knows, which before the
// first show is none.
QRect OpeningGeometry(const QWidget& window, QPoint designed, QSize client, QMargins frame);

// Gives the window its opening geometry now, again when it is shown (the platform may know its
// frame by then) and once more when a window manager gives it another frame, if the whole
// frame no longer fits as placed; a move or resize by the user is never undone. Made smaller,
// the window lays its controls out as when the user makes it smaller.
void KeepOnScreen(QWidget& window, QPoint designed);

}  // namespace placement
