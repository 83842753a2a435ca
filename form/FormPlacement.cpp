#include "FormPlacement.h"

#include <algorithm>

#include "FormGeometry.h"

namespace formgeometry {

namespace {

// One axis of the opening frame: its start and length in an area.
TSpan OpeningSpan(int designedStart, int designedLength, int minimumLength, int areaStart,
                  int areaLength) {
    const int length = std::max(minimumLength, std::min(designedLength, areaLength));
    return {OnScreen(designedStart, length, areaStart, areaLength), length};
}

}  // namespace

TSize MinimumClientSize(const TDesignedForm& form, formscaling::TGeometryScale scale,
                        int scrollBoxBorders) {
    // Each control keeps the distance to the far edge that its scaled place and size leave in
    // the scaled client area, as the shells anchor it.
    const auto farGap = [&](int start, int length, int parentLength) {
        return scale(parentLength) - (scale(start) + scale(length));
    };
    const TRect& field = form.fieldBox;
    const TRect& button = form.closeButton;
    const TRect& box = form.scrollBox;
    const int fieldEnd = scale(field.left) + scale(field.width);
    const int width = fieldEnd + scale(field.left) + scale(button.width) +
                      farGap(button.left, button.width, form.client.width);
    const int height = scale(box.top) + scrollBoxBorders + scale(form.tallestList) +
                       farGap(box.top, box.height, form.client.height);
    return {width, height};
}

TRect OpeningFrame(TPoint designedPlace, TSize designedClient, TSize minimumClient, TMargins frame,
                   TRect workArea) {
    const int aroundX = frame.left + frame.right;
    const int aroundY = frame.top + frame.bottom;
    const TSpan x = OpeningSpan(designedPlace.x, designedClient.width + aroundX,
                                minimumClient.width + aroundX, workArea.left, workArea.width);
    const TSpan y = OpeningSpan(designedPlace.y, designedClient.height + aroundY,
                                minimumClient.height + aroundY, workArea.top, workArea.height);
    return {x.start, y.start, x.length, y.length};
}

}  // namespace formgeometry
