#pragma once

#include <QMargins>
#include <optional>

class QWidget;

// The frame that the window manager will put around a top-level window that is not mapped
// yet, asked for as EWMH provides (_NET_REQUEST_FRAME_EXTENTS). Nothing when the platform is
// not X11, when no window manager that answers runs, or when no answer comes in time.
std::optional<QMargins> FrameExtentsBeforeMapping(QWidget& window);
