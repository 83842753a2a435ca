#pragma once

#include <QProxyStyle>

// The metrics the window is designed with, on top of whatever style the desktop uses:
// a 17-pixel scroll bar, a 13-pixel check box and no spare margin around a list line's
// check box and text, so that a scroll box and a list with 13-pixel lines keep their designed
// inner sizes and the longest line texts fit their lists.
class TClassicStyle : public QProxyStyle {
    Q_OBJECT

public:
    static constexpr int kScrollBarExtent = 17;
    static constexpr int kCheckBoxSize = 13;
    static constexpr int kItemMargin = 0;

    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};
