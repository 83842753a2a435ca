#pragma once

// The window is designed at 96 pixels per inch with a 13-pixel line of its font. On another
// screen the fonts follow the screen's pixels per inch first; if a line of the window's font
// is then no longer 13 pixels high, every position and size follows the new line height.
namespace formscaling {

inline constexpr int kDesignedDpi = 96;
inline constexpr int kDesignedTextHeight = 13;

// a * b / c, rounded half away from zero.
constexpr int MulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

constexpr int ScaledFontHeight(int designedHeight, int screenDpi) {
    return MulDiv(designedHeight, screenDpi, kDesignedDpi);
}

// Scales a designed position or size for a window whose font line is textHeight high.
struct TGeometryScale {
    int numerator = kDesignedTextHeight;
    int denominator = kDesignedTextHeight;
    constexpr bool IsIdentity() const { return numerator == denominator; }
    constexpr int operator()(int designed) const {
        return MulDiv(designed, numerator, denominator);
    }
};

constexpr TGeometryScale GeometryScale(int textHeight) {
    return textHeight == kDesignedTextHeight || textHeight <= 0
               ? TGeometryScale{}
               : TGeometryScale{textHeight, kDesignedTextHeight};
}

}  // namespace formscaling
