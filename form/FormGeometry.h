#pragma once

#include <algorithm>

// Where the window and its controls go, along one axis at a time, for both window shells.
namespace formgeometry {

// The least move that brings a frame of `length` at `designed` into the area: the far edge in
// first, then the near edge, which wins when the frame is larger than the area.
constexpr int OnScreen(int designed, int length, int areaStart, int areaLength) {
    return std::max(areaStart, std::min(designed, areaStart + areaLength - length));
}

// A control's start and length along one axis of a parent now `parentLength` long. Anchored to
// the far edge it keeps its designed distance `farGap` to it: anchored to both edges it
// stretches, to the far edge alone it moves; otherwise it stays as designed.
struct TSpan {
    int start;
    int length;
};
constexpr TSpan Anchored(TSpan designed, bool nearEdge, bool farEdge, int parentLength,
                         int farGap) {
    if (!farEdge) return designed;
    const int farEnd = parentLength - farGap;
    if (nearEdge) return {designed.start, std::max(0, farEnd - designed.start)};
    return {farEnd - designed.length, designed.length};
}

}  // namespace formgeometry
