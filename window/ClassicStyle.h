#pragma once

#include <QProxyStyle>

// The metrics the window is designed with, on top of whatever style the desktop uses:
// a 17-pixel scroll bar, a 13-pixel check box and no spare margin around a list line's
// check box and text, so that a scroll box and a list with 13-pixel lines keep their designed
// inner sizes and the longest line texts fit their lists.
//
// In a dark palette (text lighter than the base it stands on) a list's check boxes and its
// selected line are drawn with frames in a colour that stands out from the base at least 3:1,
// where a desktop style draws them in shades of the dark window colour. A light palette is
// left to the style.
class TClassicStyle : public QProxyStyle {
    Q_OBJECT

public:
    static constexpr int kScrollBarExtent = 17;
    static constexpr int kCheckBoxSize = 13;
    static constexpr int kItemMargin = 0;
    static constexpr double kMinimumContrast = 3.0;  // WCAG's for parts of a control

    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

    // WCAG's contrast ratio of two colours, 1 to 21.
    static double Contrast(const QColor& a, const QColor& b);
    static bool IsDark(const QPalette& palette);
};
