/*
 * Fixes a few measurements of the underlying style and, for dark palettes, draws list check boxes
 * itself and outlines the selected line. Whatever the two overrides do not handle goes on to
 * QProxyStyle. Both kinds of frame take their colour from one helper, which tries blends of text
 * and base until the contrast suffices; the contrast and the test for darkness rest on the same
 * luminance. No colours are stored: they are worked out from the option's palette at each drawing.
 */
#include "ClassicStyle.h"

#include <QPainter>
#include <QStyleOption>
#include <cmath>

namespace {

// Undoes the sRGB encoding of a channel from 0 to 1, with a straight line near black and a power
// curve above it: 0.5 becomes about 0.214.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white 1.
double Luminance(const QColor& c) {
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

// A t of 0 gives the first colour and 1 the second. Alpha is not carried over, so the result is
// opaque.
QColor Mix(const QColor& from, const QColor& to, double t) {
    return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * t),
                            static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * t),
                            static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * t));
}

// The frame colour: the text colour toned towards the base, as far as it still stands out
// from the base by the minimum contrast; the text colour itself when nothing less does.
QColor FrameColour(const QPalette& palette) {
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    // Starts halfway and moves towards the text, asking for 3.5 to leave a margin over the
    // minimum. White text on black passes at once: the middle grey has a contrast of about 5.3.
    for (double t = 0.5; t < 1.0; t += 0.05) {
        const QColor c = Mix(base, text, t);
        if (TClassicStyle::Contrast(c, base) >= TClassicStyle::kMinimumContrast + 0.5) return c;
    }
    return text;
}

void DrawCheckBox(const QStyleOption* option, QPainter* painter) {
    const QPalette& palette = option->palette;
    // A one-pixel outline reaches one pixel beyond its rectangle at the right and bottom, so a
    // 13-pixel box needs a 12-pixel rectangle to stay inside.
    const QRect box = option->rect.adjusted(0, 0, -1, -1);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(box, palette.base());
    painter->setPen(FrameColour(palette));
    painter->drawRect(box);
    if (option->state & (QStyle::State_On | QStyle::State_NoChange)) {
        // The frame was drawn without smoothing to stay sharp; the slanted tick needs it.
        painter->setRenderHint(QPainter::Antialiasing, true);
        QPen tick(palette.color(QPalette::Text), 2);
        tick.setCapStyle(Qt::RoundCap);
        painter->setPen(tick);
        // A 13-pixel box leaves a 6-pixel square for the mark. The tick turns 2.4 pixels from its
        // left edge; the partly checked state gets a level bar instead.
        const QRectF r = QRectF(box).adjusted(3, 3, -3, -3);
        if (option->state & QStyle::State_On) {
            const QPointF points[] = {{r.left(), r.center().y()},
                                      {r.left() + r.width() * 0.4, r.bottom()},
                                      {r.right(), r.top()}};
            painter->drawPolyline(points, 3);
        } else {
            painter->drawLine(QPointF(r.left(), r.center().y()),
                              QPointF(r.right(), r.center().y()));
        }
    }
    painter->restore();
}

}  // namespace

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

void TClassicStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    // Without an option there is no palette to judge, so the underlying style draws.
    if (option && IsDark(option->palette)) {
        if (element == PE_IndicatorItemViewItemCheck) {
            DrawCheckBox(option, painter);
            return;
        }
        if (element == PE_PanelItemViewItem && (option->state & State_Selected)) {
            // The style paints first, since its panel would otherwise cover the outline.
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            // The selected line keeps an outline that stands out from the base around it.
            painter->save();
            painter->setPen(FrameColour(option->palette));
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

double TClassicStyle::Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The lighter colour goes on top, so the argument order does not matter. The 0.05 also
    // prevents division by zero for black: white against black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool TClassicStyle::IsDark(const QPalette& palette) {
    // Equal luminances count as light.
    return Luminance(palette.color(QPalette::Text)) > Luminance(palette.color(QPalette::Base));
}
