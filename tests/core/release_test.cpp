// The release: every obstacle is pulled back into the area above the slider.

#include <gtest/gtest.h>

#include "editing/pointer.h"
#include "support/fields.h"

namespace kullerfeld {
namespace {

// The size appears only in the rectangle before the release, because a release changes Left and
// Top but never Width or Height.
struct ClampCase {
    const char* name;
    Rect before;
    float leftAfter, topAfter;
};

class Clamp : public ::testing::TestWithParam<ClampCase> {};

// Client area 900 x 800, slider 375 high: an obstacle of 300 x 200 may lie at
// Left 0..600 and Top 0..225.
TEST_P(Clamp, EveryObstacleComesBack) {
    const ClampCase& c = GetParam();
    Playfield pf = startedPlayfield();
    pf.ClientWidth = 900;
    pf.ClientHeight = 800;
    Form_Resize(pf);
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        // A fresh copy for each k, so that just one obstacle is displaced and a clamp that skipped
        // a number would show up under that number's trace.
        Playfield one = pf;
        one.hind(k) = c.before;
        // A resize and a drag are both marked as running, to show that one release ends either of
        // them.
        one.SizeMode = 1;
        one.DragIndex = 2;
        one.Pointer = PointerShape::SizeAll;
        const Rect ball = one.Ball;
        const Rect slider = one.Slid;
        Form_MouseUp(one, 1, 0, 0, 0);
        EXPECT_EQ(one.hind(k), (Rect{c.leftAfter, c.topAfter, c.before.Width, c.before.Height}));
        EXPECT_EQ(one.Pointer, PointerShape::Default);
        EXPECT_EQ(one.SizeMode, 0);
        EXPECT_EQ(one.DragIndex, -100);
        EXPECT_EQ(one.Ball, ball);
        EXPECT_EQ(one.Slid, slider);
    }
}

// The far limit is applied last and wins when an obstacle does not fit. In the tall case Top goes
// from -10 to 0 and then to 800 - 375 - 600 = -175, so the obstacle ends at the slider and sticks
// out above.
INSTANTIATE_TEST_SUITE_P(
    Limits, Clamp,
    ::testing::Values(ClampCase{"BeyondRightAndBottom", {700, 300, 300, 200}, 600, 225},
                      ClampCase{"BeyondLeftAndTop", {-50, -20, 300, 200}, 0, 0},
                      ClampCase{"Inside", {100, 100, 300, 200}, 100, 100},
                      ClampCase{"ExactlyAtZero", {0, 0, 300, 200}, 0, 0},
                      ClampCase{"ExactlyAtTheLimits", {600, 225, 300, 200}, 600, 225},
                      ClampCase{"OverTheSlider", {100, 500, 300, 200}, 100, 225},
                      // Wider than the client area: a to 0, then c to 900 - 1000.
                      ClampCase{"WiderThanTheClientArea", {-50, 0, 1000, 200}, -100, 0},
                      ClampCase{"TallerThanTheRoomAboveTheSlider", {0, -10, 300, 600}, 0, -175}),
    testing::RowName{});

TEST(Clamp, AReleaseWithoutAGestureClampsAllFive) {
    Playfield pf = startedPlayfield();
    // Form_Resize is left out, so Slid.Top is still 6915. The limit therefore comes from
    // ClientHeight and the slider's height; one taken from Slid.Top would leave Hind1 at its Top
    // of 3600.
    pf.ClientWidth = 3000;
    pf.ClientHeight = 3000;
    Form_MouseUp(pf, 1, 0, 0, 0);
    // Room above the slider: 3000 - 375 = 2625 high.
    EXPECT_EQ(pf.hind(1), (Rect{705, 2370, 2295, 255}));
    EXPECT_EQ(pf.hind(2), (Rect{2745, 570, 255, 2055}));
    EXPECT_EQ(pf.hind(3), (Rect{1545, 1410, 1455, 1215}));
    // Hind4 is as large as Hind1, and Hind5 as large as Hind2, so each pair ends in the same
    // place. The release lets obstacles overlap.
    EXPECT_EQ(pf.hind(4), (Rect{705, 2370, 2295, 255}));
    EXPECT_EQ(pf.hind(5), (Rect{2745, 570, 255, 2055}));
}

}  // namespace
}  // namespace kullerfeld
