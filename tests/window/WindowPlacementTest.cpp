#include <gtest/gtest.h>

#include <string>

#include "WindowPlacement.h"

namespace {

// The window as designed: 536 x 427 at (338, 205).
constexpr QPoint kDesigned{338, 205};
constexpr QSize kWindow{536, 427};

// The name becomes part of the test's name, so it must be unique within its table and hold only
// letters, digits and underscores, as GoogleTest demands.
struct TPlacementCase {
    std::string name;
    QSize frame;
    QRect available;
    QPoint expected;
};

class TFramePosition : public testing::TestWithParam<TPlacementCase> {};

TEST_P(TFramePosition, MovesTheLeastThatBringsTheFrameOnScreen) {
    const TPlacementCase& c = GetParam();
    const QPoint placed = placement::FramePosition(kDesigned, c.frame, c.available);
    EXPECT_EQ(placed.x(), c.expected.x());
    EXPECT_EQ(placed.y(), c.expected.y());
}

// The designed frame ends at 338 + 536 = 874 and 205 + 427 = 632, so an area of 874 x 632 needs no
// move and 873 x 631 moves it by one pixel each way. At a height of 600 the top becomes 600 - 427
// = 173. An area that ends at x = 0 gives 0 - 536 = -536.
INSTANTIATE_TEST_SUITE_P(
    Screens, TFramePosition,
    testing::Values(
        TPlacementCase{"Desktop1280x1024", kWindow, {0, 0, 1280, 1024}, kDesigned},
        TPlacementCase{"Screen1024x768", kWindow, {0, 0, 1024, 768}, kDesigned},
        TPlacementCase{"ExactlyRoomForTheFrame", kWindow, {0, 0, 874, 632}, kDesigned},
        TPlacementCase{"OnePixelShortEachWay", kWindow, {0, 0, 873, 631}, {337, 204}},
        TPlacementCase{"Netbook1024x600", kWindow, {0, 0, 1024, 600}, {338, 173}},
        // Scale factor 2 on 1280 x 1024: the window sees a 640 x 512 screen.
        TPlacementCase{"Scale2On1280x1024", kWindow, {0, 0, 640, 512}, {104, 85}},
        TPlacementCase{"PanelsAroundTheArea", kWindow, {64, 30, 960, 570}, {338, 173}},
        TPlacementCase{"AreaBelowTheDesignedPlace", kWindow, {0, 250, 1280, 774}, {338, 250}},
        TPlacementCase{"AreaRightOfTheDesignedPlace", kWindow, {400, 0, 880, 1024}, {400, 205}},
        TPlacementCase{"FrameWithTitleBar", {546, 457}, {0, 0, 1024, 600}, {338, 143}},
        TPlacementCase{"TooWideKeepsTheLeftEdge", {800, 200}, {0, 0, 640, 480}, {0, 205}},
        TPlacementCase{"TooTallKeepsTheTopEdge", {300, 700}, {0, 0, 1024, 600}, {338, 0}},
        TPlacementCase{"LargerThanTheArea", kWindow, {0, 0, 400, 300}, {0, 0}},
        TPlacementCase{"LargerThanAnOffsetArea", kWindow, {20, 40, 400, 300}, {20, 40}},
        TPlacementCase{"ScreenLeftOfTheOrigin", kWindow, {-1280, 0, 1280, 1024}, {-536, 205}}),
    [](const testing::TestParamInfo<TPlacementCase>& info) { return info.param.name; });

// Margins are in QMargins order: left, top, right, bottom.
struct TFrameCase {
    std::string name;
    QMargins frame;
    QRect available;
    QPoint expected;  // of the frame's top-left corner
};

class TFramePositionWithMargins : public testing::TestWithParam<TFrameCase> {};

// The client area is the window's designed 536 x 427; the frame around it counts whole.
TEST_P(TFramePositionWithMargins, BringsTheWholeFrameOnScreen) {
    const TFrameCase& c = GetParam();
    const QPoint placed = placement::FramePosition(kDesigned, kWindow, c.frame, c.available);
    EXPECT_EQ(placed.x(), c.expected.x());
    EXPECT_EQ(placed.y(), c.expected.y());
}

// The margins add to the size before the fit is checked. TitleBarAndBorders is 538 x 450, so it
// lands at 800 - 538 = 262 and 600 - 450 = 150. LopsidedFrame is 546 x 457 and lands at 880 - 546
// = 334 and 650 - 457 = 193.
INSTANTIATE_TEST_SUITE_P(
    Frames, TFramePositionWithMargins,
    testing::Values(
        TFrameCase{"NoFrame800x800", {}, {0, 0, 800, 800}, {264, 205}},
        // Qt's offscreen platform: 2 pixels all round; 540 wide ends on the screen's edge.
        TFrameCase{"OffscreenFrame800x800", {2, 2, 2, 2}, {0, 0, 800, 800}, {260, 205}},
        TFrameCase{"TitleBarAndBorders", {1, 22, 1, 1}, {0, 0, 800, 600}, {262, 150}},
        TFrameCase{"FrameFitsAtTheDesignedPlace", {4, 24, 4, 4}, {0, 0, 1280, 1024}, kDesigned},
        TFrameCase{"LopsidedFrame", {0, 30, 10, 0}, {0, 0, 880, 650}, {334, 193}},
        TFrameCase{"FrameLargerThanTheArea", {5, 25, 5, 5}, {10, 10, 500, 400}, {10, 10}}),
    [](const testing::TestParamInfo<TFrameCase>& info) { return info.param.name; });

}  // namespace

namespace {

struct TGeometryCase {
    std::string name;
    QMargins frame;
    QRect available;
    QRect expected;  // of the client area
};

class TOpeningGeometry : public testing::TestWithParam<TGeometryCase> {};

// The client area inside the frame the form's rule opens: each margin on its own side.
TEST_P(TOpeningGeometry, PutsTheClientAreaInsideTheOpenedFrame) {
    const TGeometryCase& c = GetParam();
    const QRect client =
        placement::OpeningGeometry(kDesigned, kWindow, QSize(269, 171), c.frame, c.available);
    EXPECT_EQ(client, c.expected) << client.x() << "," << client.y() << " " << client.width() << "x"
                                  << client.height();
}

INSTANTIATE_TEST_SUITE_P(
    Frames, TOpeningGeometry,
    testing::Values(
        TGeometryCase{"Fits", {4, 24, 4, 4}, {0, 0, 1280, 1024}, {342, 229, 536, 427}},
        // 150 % on 800 x 600: the frame fills the area, the client area what is left inside.
        TGeometryCase{"FillsTheArea", {1, 14, 2, 4}, {0, 0, 533, 400}, {1, 14, 530, 382}},
        TGeometryCase{"MovedLeftOnly", {0, 30, 10, 0}, {0, 0, 880, 650}, {334, 193 + 30, 536, 427}},
        TGeometryCase{"OffsetArea", {1, 1, 1, 1}, {100, 50, 400, 300}, {101, 51, 398, 298}},
        // Smaller than the least size: the least size, its frame's corner on the area's.
        TGeometryCase{"LeastSize", {2, 2, 2, 2}, {0, 0, 200, 100}, {2, 2, 269, 171}}),
    [](const testing::TestParamInfo<TGeometryCase>& info) { return info.param.name; });

}  // namespace
