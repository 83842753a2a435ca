#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "FormGeometry.h"
#include "FormPlacement.h"

// Where and how large the window opens on a work area, and how small it may be made.

namespace formgeometry {
void PrintTo(const TRect& r, std::ostream* out) {
    *out << r.left << ',' << r.top << ' ' << r.width << 'x' << r.height;
}
void PrintTo(const TSize& s, std::ostream* out) {
    *out << s.width << 'x' << s.height;
}
}  // namespace formgeometry

namespace {

using formgeometry::TMargins;
using formgeometry::TRect;
using formgeometry::TSize;
using formscaling::TGeometryScale;

// The form as designed: the window, the field's box, the close button, the scroll box and its
// tallest list.
const formgeometry::TDesignedForm kForm{
    {536, 427}, {4, 4, 177, 45}, {452, 12, 75, 25}, {4, 52, 525, 369}, 109};
constexpr formgeometry::TPoint kPlace{338, 205};

// The scales a window gets at 96, 144 and 192 dots per inch, exact and as a font's line height
// gives them (a 20- and a 26-pixel line for the designed 13).
constexpr TGeometryScale kAt96{};
constexpr TGeometryScale kAt144{3, 2};
constexpr TGeometryScale kAt192{2, 1};
constexpr TGeometryScale kLine20{20, 13};
constexpr TGeometryScale kLine26{26, 13};

TSize Scaled(TSize s, TGeometryScale scale) {
    return {scale(s.width), scale(s.height)};
}

struct TOpeningCase {
    std::string name;
    TGeometryScale scale;
    TMargins frame;
    TRect workArea;
    TRect expected;  // the outer rectangle
};

class TOpeningFrame : public testing::TestWithParam<TOpeningCase> {};

TEST_P(TOpeningFrame, IsWhollyInTheWorkAreaAtTheLargestSizeThatFits) {
    const TOpeningCase& c = GetParam();
    const TSize minimum = formgeometry::MinimumClientSize(kForm, c.scale, 4);
    const TRect frame = formgeometry::OpeningFrame(kPlace, Scaled(kForm.client, c.scale), minimum,
                                                   c.frame, c.workArea);
    EXPECT_EQ(frame, c.expected);
    const TRect client = formgeometry::ClientOf(frame, c.frame);
    EXPECT_GE(client.width, minimum.width);
    EXPECT_GE(client.height, minimum.height);
}

// Frames as a system draws them at each scale: borders and a caption that grow with it.
constexpr TMargins kFrame96{8, 31, 8, 8};
constexpr TMargins kFrame144{11, 42, 11, 11};
constexpr TMargins kFrame192{15, 53, 15, 15};

INSTANTIATE_TEST_SUITE_P(
    Screens, TOpeningFrame,
    testing::Values(
        // At 96 dpi the window (552 x 466 with its frame) fits everywhere but on 800 x 600.
        TOpeningCase{"At96On800x600", kAt96, kFrame96, {0, 0, 800, 600}, {248, 134, 552, 466}},
        TOpeningCase{"At96On1024x768", kAt96, kFrame96, {0, 0, 1024, 768}, {338, 205, 552, 466}},
        TOpeningCase{"At96On1366x768", kAt96, kFrame96, {0, 0, 1366, 768}, {338, 205, 552, 466}},
        TOpeningCase{"At96On1920x1080", kAt96, kFrame96, {0, 0, 1920, 1080}, {338, 205, 552, 466}},
        // At 144 dpi: 804 x 641 inside an 826 x 694 frame.
        TOpeningCase{"At144On800x600", kAt144, kFrame144, {0, 0, 800, 600}, {0, 0, 800, 600}},
        TOpeningCase{"At144On1024x768", kAt144, kFrame144, {0, 0, 1024, 768}, {198, 74, 826, 694}},
        TOpeningCase{"At144On1366x768", kAt144, kFrame144, {0, 0, 1366, 768}, {338, 74, 826, 694}},
        TOpeningCase{
            "At144On1920x1080", kAt144, kFrame144, {0, 0, 1920, 1080}, {338, 205, 826, 694}},
        // Not into a corner: it stands at its designed place.
        TOpeningCase{
            "At144On1280x1024", kAt144, kFrame144, {0, 0, 1280, 1024}, {338, 205, 826, 694}},
        // At 192 dpi: 1072 x 854 inside a 1102 x 922 frame.
        TOpeningCase{"At192On800x600", kAt192, kFrame192, {0, 0, 800, 600}, {0, 0, 800, 600}},
        TOpeningCase{"At192On1024x768", kAt192, kFrame192, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
        TOpeningCase{"At192On1366x768", kAt192, kFrame192, {0, 0, 1366, 768}, {264, 0, 1102, 768}},
        TOpeningCase{
            "At192On1920x1080", kAt192, kFrame192, {0, 0, 1920, 1080}, {338, 158, 1102, 922}},
        // A taskbar takes the bottom 40 pixels, or the left 60: the frame stays off it.
        TOpeningCase{
            "TaskbarBelow1024x768", kAt144, kFrame144, {0, 0, 1024, 728}, {198, 34, 826, 694}},
        TOpeningCase{
            "TaskbarLeft800x600", kAt96, kFrame96, {60, 0, 740, 600}, {248, 134, 552, 466}},
        TOpeningCase{
            "TaskbarBelow800x600At144", kAt144, kFrame144, {0, 0, 800, 560}, {0, 0, 800, 560}},
        // A monitor left of the main one, a work area that does not start at the origin.
        TOpeningCase{"MonitorLeftOfTheOrigin",
                     kAt96,
                     kFrame96,
                     {-1280, 0, 1280, 1024},
                     {-552, 205, 552, 466}},
        // Even the minimum does not fit (404 x 255 at 144 dpi): the window keeps its minimum,
        // its caption on the area.
        TOpeningCase{
            "SmallerThanTheMinimum", kAt144, kFrame144, {10, 20, 300, 200}, {10, 20, 426, 308}},
        // The line heights a font gives, not exactly 1.5 and 2.
        TOpeningCase{"Line20On800x600", kLine20, kFrame144, {0, 0, 800, 600}, {0, 0, 800, 600}},
        TOpeningCase{
            "Line26On1920x1080", kLine26, kFrame192, {0, 0, 1920, 1080}, {338, 158, 1102, 922}}),
    [](const testing::TestParamInfo<TOpeningCase>& info) { return info.param.name; });

struct TMinimumCase {
    std::string name;
    TGeometryScale scale;
    int borders;
    TSize expected;
};

class TMinimumClientSize : public testing::TestWithParam<TMinimumCase> {};

// At the least size the anchoring rule, which places the controls in both windows, puts the
// close button exactly the form's margin clear of the field's box, and the scroll box holds
// the tallest list exactly; a pixel less and it would not.
TEST_P(TMinimumClientSize, KeepsTheButtonClearOfTheFieldAndAWholeListInView) {
    const TMinimumCase& c = GetParam();
    const TSize minimum = formgeometry::MinimumClientSize(kForm, c.scale, c.borders);
    EXPECT_EQ(minimum, c.expected);

    const TGeometryScale& s = c.scale;
    const TSize designed = Scaled(kForm.client, s);
    const auto button = [&](int width) {
        const int left = s(kForm.closeButton.left), length = s(kForm.closeButton.width);
        return formgeometry::Anchored({left, length}, false, true, width,
                                      designed.width - (left + length));
    };
    const auto boxView = [&](int height) {
        const int top = s(kForm.scrollBox.top), length = s(kForm.scrollBox.height);
        return formgeometry::Anchored({top, length}, true, true, height,
                                      designed.height - (top + length))
                   .length -
               c.borders;
    };
    const int fieldEnd = s(kForm.fieldBox.left) + s(kForm.fieldBox.width);
    const int margin = s(kForm.fieldBox.left);
    EXPECT_EQ(button(minimum.width).start, fieldEnd + margin);
    EXPECT_LT(button(minimum.width - 1).start, fieldEnd + margin);
    EXPECT_EQ(boxView(minimum.height), s(kForm.tallestList));
    EXPECT_LT(boxView(minimum.height - 1), s(kForm.tallestList));
    // And the least size is less than the designed one, so that the window can be made smaller.
    EXPECT_LT(minimum.width, designed.width);
    EXPECT_LT(minimum.height, designed.height);
}

INSTANTIATE_TEST_SUITE_P(Scales, TMinimumClientSize,
                         testing::Values(TMinimumCase{"At96", kAt96, 4, {269, 171}},
                                         TMinimumCase{"At144", kAt144, 4, {404, 255}},
                                         TMinimumCase{"At192", kAt192, 4, {538, 338}},
                                         // Borders drawn thicker at a higher scale.
                                         TMinimumCase{"At192ThickBorders", kAt192, 8, {538, 342}},
                                         TMinimumCase{"Line20", kLine20, 4, {414, 261}},
                                         TMinimumCase{"Line26", kLine26, 4, {538, 338}}),
                         [](const testing::TestParamInfo<TMinimumCase>& info) {
                             return info.param.name;
                         });

}  // namespace
