#pragma once

#include <array>
#include <string_view>

// Facts of the form that its description (window/UMain.ui) does not carry, read by both window
// shells. Places, sizes, captions, anchors and tab order stay in the form description.
namespace formfacts {

// A height as the form designer gives it: negative is the characters' height in pixels
// without the internal leading, at 96 pixels per inch.
struct TFontFact {
    std::string_view name;
    int height;
    constexpr int PixelSize() const { return height < 0 ? -height : height; }
};

inline constexpr TFontFact kWindowFont{"MS Sans Serif", -11};  // 8 pt
inline constexpr TFontFact kFieldFont{"Courier New", -15};     // 11 pt
// Where the designed faces are missing (Debian): faces with the same line height; the
// condensed one keeps the longest line texts inside their lists.
inline constexpr std::array<std::string_view, 2> kWindowFontFallbacks{"DejaVu Sans Condensed",
                                                                      "DejaVu Sans"};
inline constexpr std::array<std::string_view, 1> kFieldFontFallbacks{"Liberation Mono"};

// Where the window opens when the screen has room for it there (left, top of its frame).
inline constexpr int kDesignedLeft = 338;
inline constexpr int kDesignedTop = 205;
// Pixels per click on a scroll bar's arrow in the scroll box.
inline constexpr int kScrollStep = 8;
// Pixels beyond the check box's width that still count as a press on a line's box.
inline constexpr int kCheckColumnSpare = 2;
// The part of a line, from its left edge, in which a press toggles its box.
constexpr int CheckColumnWidth(int checkBoxWidth) {
    return checkBoxWidth + kCheckColumnSpare;
}

}  // namespace formfacts
