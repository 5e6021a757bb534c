// Start-up and the slider's layout.

#include <gtest/gtest.h>

#include "playfield/layout.h"
#include "support/fields.h"

namespace kullerfeld {
namespace {

// Every expected number is a whole number that a single holds exactly, so EXPECT_EQ can compare
// without a tolerance.
TEST(Start, LoadAndFirstResizeGiveTheStartState) {
    const Playfield pf = startedPlayfield();
    EXPECT_EQ(pf.SizeMode, 0);
    EXPECT_EQ(pf.SpeedX, 10);
    EXPECT_EQ(pf.SpeedY, 15.0);
    EXPECT_EQ(pf.Value, 10);
    // A drag in progress holds an index above 0 that hind() accepts, so a negative value means no
    // shape is held.
    EXPECT_EQ(pf.DragIndex, -100);
    EXPECT_EQ(pf.Pointer, PointerShape::SizeNWSE);
    // The top follows from the client height: 7290 - 375 = 6915.
    EXPECT_EQ(pf.Slid, (Rect{0, 6915, 8310, 375}));
    EXPECT_EQ(pf.Ball, (Rect{1440, 2040, 255, 255}));
    EXPECT_EQ(pf.hind(1), (Rect{4800, 3600, 2295, 255}));
    EXPECT_EQ(pf.hind(3), (Rect{3360, 3120, 1455, 1215}));
    EXPECT_EQ(pf.hind(5), (Rect{3960, 4320, 255, 2055}));
    EXPECT_EQ(pf.DragX, (std::array<float, 5>{}));
    EXPECT_EQ(pf.DragY, (std::array<float, 5>{}));
    EXPECT_EQ(pf.PointerX, 0.0f);
    EXPECT_EQ(pf.PointerY, 0.0f);
    EXPECT_EQ(pf.SizeX, 0.0f);
    EXPECT_EQ(pf.SizeY, 0.0f);
}

TEST(Start, LoadDoesNotRunTheSliderChange) {
    // Had the change handler run, the speeds would be 11 and 11.5.
    Playfield pf;
    // Called alone, without the resize that startedPlayfield() adds, so the speeds seen here are
    // what loading itself leaves.
    Form_Load(pf);
    EXPECT_EQ(pf.SpeedX, 10);
    EXPECT_EQ(pf.SpeedY, 15.0);
}

struct ResizeCase {
    const char* name;
    float clientWidth, clientHeight;
    Rect slider;
};

class SliderLayout : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(SliderLayout, FollowsTheBottomEdgeAcrossTheFullWidth) {
    const ResizeCase& c = GetParam();
    Playfield pf = startedPlayfield();
    const Playfield before = pf;
    // Only the client size changes. The outer size keeps its start value, so the expected slider
    // must come from the client area alone.
    pf.ClientWidth = c.clientWidth;
    pf.ClientHeight = c.clientHeight;
    Form_Resize(pf);
    EXPECT_EQ(pf.Slid, c.slider);
    // Nothing but the slider moves; shapes left outside stay there.
    EXPECT_EQ(pf.Ball, before.Ball);
    EXPECT_EQ(pf.Hind, before.Hind);
    EXPECT_EQ(pf.Value, before.Value);
}

// The top is the client height less the slider's 375 and is not clamped: 3000 gives 2625, and 100
// gives -275. In the last row 16777592 - 375 = 16777217 lies midway between two singles and goes
// to the even one, 16777216.
INSTANTIATE_TEST_SUITE_P(
    Resize, SliderLayout,
    ::testing::Values(ResizeCase{"Design", 8310, 7290, {0, 6915, 8310, 375}},
                      ResizeCase{"Wider", 12000, 7290, {0, 6915, 12000, 375}},
                      ResizeCase{"Lower", 8310, 3000, {0, 2625, 8310, 375}},
                      ResizeCase{"ExactlySliderHigh", 500, 375, {0, 0, 500, 375}},
                      ResizeCase{"LowerThanSlider", 500, 100, {0, -275, 500, 375}},
                      ResizeCase{"Empty", 0, 0, {0, -375, 0, 375}},
                      // 16777217 is not a single; the top is rounded once.
                      ResizeCase{"RoundedTop", 100, 16777592, {0, 16777216, 100, 375}}),
    testing::RowName{});

// The parameterised cases start with Left at 0 and would pass even if the handler never wrote it;
// 123 shows that it does. They run as Resize/SliderLayout, so a filter on SliderLayout.* picks
// only this test.
TEST(SliderLayout, ResizeRestoresALeftThatWasMoved) {
    Playfield pf = startedPlayfield();
    pf.Slid.Left = 123;
    Form_Resize(pf);
    EXPECT_EQ(pf.Slid.Left, 0.0f);
}

// The sizes a window hands the resize handler: as it measured them, or with
// the design's frame where it reports none.
struct SizesCase {
    const char* name;
    float clientWidth, clientHeight, outerWidth, outerHeight;
    // Expected result, in the order of the four inputs: client width and height, then outer width
    // and height.
    WindowSizes sizes;
};

class MeasuredSizes : public ::testing::TestWithParam<SizesCase> {};

// The frame is the outer size less the client size. Only when both differences are zero is one
// lent; a difference on either axis keeps both outer values as measured.
TEST_P(MeasuredSizes, KeepAFrameAndLendTheDesignsWhereThereIsNone) {
    const SizesCase& c = GetParam();
    EXPECT_EQ(measuredSizes(c.clientWidth, c.clientHeight, c.outerWidth, c.outerHeight), c.sizes);
}

// The lent frame is 120 wide and 510 high: 8310 + 120 = 8430 and 7290 + 510 = 7800. A title bar of
// 450 alone leaves the outer width equal to the client width, and an empty window still gets 120
// by 510.
INSTANTIATE_TEST_SUITE_P(
    Frames, MeasuredSizes,
    ::testing::Values(SizesCase{"AFrameAsMeasured", 8310, 7290, 8460, 7830, {8310, 7290, 8460, 7830}},
                      SizesCase{"NoFrameTheDesigns", 8310, 7290, 8310, 7290, {8310, 7290, 8430, 7800}},
                      SizesCase{"ATitleBarOnlyIsAFrame", 8310, 7290, 8310, 7740, {8310, 7290, 8310, 7740}},
                      SizesCase{"SidesOnlyAreAFrame", 8310, 7290, 8340, 7290, {8310, 7290, 8340, 7290}},
                      SizesCase{"EmptyWithNoFrame", 0, 0, 0, 0, {0, 0, 120, 510}}),
    testing::RowName{});

}  // namespace
}  // namespace kullerfeld
