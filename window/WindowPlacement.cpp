#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace placement {

namespace {

// The least move along one axis: the far edge in first, then the near edge, which wins when
// the frame is larger than the area.
int Clamp(int designed, int length, int areaStart, int areaLength) {
    return std::max(areaStart, std::min(designed, areaStart + areaLength - length));
}

}  // namespace

QPoint FramePosition(QPoint designed, QSize frame, const QRect& available) {
    return {Clamp(designed.x(), frame.width(), available.x(), available.width()),
            Clamp(designed.y(), frame.height(), available.y(), available.height())};
}

QPoint OnScreen(const QWidget& window, QPoint designed) {
    const QScreen* screen = QGuiApplication::screenAt(designed);
    if (!screen) screen = window.screen();
    return FramePosition(designed, window.frameGeometry().size(), screen->availableGeometry());
}

}  // namespace placement
