#pragma once

#include "FormScaling.h"

// How large the window opens, where, and how small the user may make it: one rule for every
// window shell, in that shell's own pixels (the Qt window's logical ones, the Win32 window's
// physical ones).
namespace formgeometry {

struct TPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TSize {
    int width = 0;
    int height = 0;
    bool operator==(const TSize&) const = default;
};

struct TRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    constexpr int Right() const { return left + width; }
    constexpr int Bottom() const { return top + height; }
    bool operator==(const TRect&) const = default;
};

// What a frame adds around the client area on each side.
struct TMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const TMargins&) const = default;
};

// The controls that the least size keeps apart, as the form description places them (at 96
// pixels per inch with a 13-pixel line), in the window's client area.
struct TDesignedForm {
    TSize client;
    TRect fieldBox;     // around the status-bytes field; anchored left and top
    TRect closeButton;  // anchored top and right
    TRect scrollBox;    // anchored to all four edges
    int tallestList = 0;
};

// The least client area, scaled as the window is: the close button, at its designed distance
// from the right edge, stands clear of the field's box by the form's margin (the box's own
// distance from the left edge), and the scroll box, at its designed distance from the bottom,
// holds the tallest list whole inside its borders (scrollBoxBorders: their height together,
// as the shell draws them).
TSize MinimumClientSize(const TDesignedForm& form, formscaling::TGeometryScale scale,
                        int scrollBoxBorders);

// The window's outer rectangle when it opens on a work area: its designed client size (scaled)
// in its frame, or on an axis where that does not fit, the largest that fits, never less than
// the minimum client size; at its designed place where it fits there, otherwise moved just
// enough to be wholly in the area (its left or top edge on the area's when even the minimum
// is larger than the area).
TRect OpeningFrame(TPoint designedPlace, TSize designedClient, TSize minimumClient, TMargins frame,
                   TRect workArea);

// The client area inside a frame.
constexpr TRect ClientOf(TRect frame, TMargins margins) {
    return {frame.left + margins.left, frame.top + margins.top,
            frame.width - margins.left - margins.right,
            frame.height - margins.top - margins.bottom};
}

}  // namespace formgeometry
