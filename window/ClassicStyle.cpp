#include "ClassicStyle.h"

int TClassicStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                               const QWidget* widget) const {
    switch (metric) {
        case PM_ScrollBarExtent:
            return kScrollBarExtent;
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
            return kCheckBoxSize;
        case PM_FocusFrameHMargin:
            return kItemMargin;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
    }
}
