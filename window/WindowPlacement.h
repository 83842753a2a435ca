#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace placement {

// Where a window's frame goes: its designed place when the whole frame fits into the screen's
// available area there; otherwise the least move that brings the whole frame into the area,
// or, on an axis where the frame is larger than the area, its top-left corner.
QPoint FramePosition(QPoint designed, QSize frame, const QRect& available);

// FramePosition for a top-level window about to be shown, on the screen at its designed
// place (the window's own screen when no screen is there). Its frame is the one the
// platform knows, which before the first show is the window's own geometry.
QPoint OnScreen(const QWidget& window, QPoint designed);

}  // namespace placement
