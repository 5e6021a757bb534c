// Pressing: resize or grab; dragging the grabbed obstacle; double-click.

#include <gtest/gtest.h>

#include <cmath>

#include "editing/pointer.h"
#include "support/fields.h"

namespace kullerfeld {
namespace {

using Shape = PointerShape;

// A started playfield whose pointer has already moved away from Hind1's zones.
Playfield hovered() {
    Playfield pf = startedPlayfield();
    // The point (100, 100) lies in no zone of Hind1, so the hover step replaces the start shape
    // SizeNWSE with Default. Without this move every press in the tests below would start a resize
    // instead of a grab.
    Form_MouseMove(pf, 0, 0, 100, 100);
    return pf;
}

// One press at (x, y) on the hovered start layout. The number in dragIndex also decides what the
// test expects: -100 means that the press must leave the whole playfield as it was.
struct PressCase {
    const char* name;
    float x, y;
    std::int16_t dragIndex;  // -100: nothing grabbed
};

class Press : public ::testing::TestWithParam<PressCase> {};

TEST_P(Press, GrabsTheLowestNumberedObstacleUnderThePointer) {
    const PressCase& c = GetParam();
    Playfield pf = hovered();
    ASSERT_EQ(pf.Pointer, Shape::Default);
    // The expectation is a full copy with just the grab's four fields changed. Comparing whole
    // playfields therefore also proves that a grab moves no rectangle, leaves SizeMode at 0 and
    // writes no other obstacle's drag point.
    Playfield expected = pf;
    if (c.dragIndex != -100) {
        expected.Pointer = Shape::SizeAll;
        expected.DragIndex = c.dragIndex;
        expected.dragX(c.dragIndex) = c.x;
        expected.dragY(c.dragIndex) = c.y;
    }
    Form_MouseDown(pf, 1, 0, c.x, c.y);
    EXPECT_EQ(pf, expected);
}

// Hind3 spans x 3360..4815, y 3120..4335.
INSTANTIATE_TEST_SUITE_P(
    Grab, Press,
    ::testing::Values(PressCase{"Inside", 3500, 3200, 3},
                      PressCase{"LeftEdge", 3360, 3200, 3},
                      PressCase{"RightEdge", 4815, 3200, 3},
                      PressCase{"TopEdge", 3500, 3120, 3},
                      PressCase{"BottomEdge", 3500, 4335, 3},
                      PressCase{"JustLeftOfLeftEdge", std::nextafter(3360.0f, 0.0f), 3200, -100},
                      PressCase{"JustBelowBottomEdge", 3500, std::nextafter(4335.0f, 1e9f), -100},
                      // Hind1 overlaps Hind3 at x 4800..4815: Hind1 wins.
                      PressCase{"OverlapLowestNumberWins", 4810, 3700, 1},
                      // Hind2 overlaps Hind3 at y 3120..3135.
                      PressCase{"Hind2OverHind3", 4000, 3130, 2},
                      PressCase{"EmptyBackground", 100, 100, -100}),
    testing::RowName{});

TEST(Press, UnderAResizeShapeResizesInsteadOfGrabbing) {
    // LeftEdge of Hind1 lies over Hind3: the shape decides, not the obstacle.
    Playfield pf = startedPlayfield();
    // Hind1's left edge is at 4800, so x 4805 is in its left zone, and y 3700 is far enough from
    // both corners (3600 and 3855) to give SizeWE. The point is also inside Hind3, whose right
    // edge is 4815.
    Form_MouseMove(pf, 0, 0, 4805, 3700);
    ASSERT_EQ(pf.Pointer, Shape::SizeWE);
    Form_MouseDown(pf, 1, 0, 4805, 3700);
    EXPECT_EQ(pf.SizeMode, 1);
    EXPECT_EQ(pf.SizeX, 4805.0f);
    EXPECT_EQ(pf.SizeY, 3700.0f);
    EXPECT_EQ(pf.DragIndex, -100);
    EXPECT_EQ(pf.Pointer, Shape::SizeWE);
}

TEST(Press, BeforeAnyMoveTakesTheResizePath) {
    // The start shape SizeNWSE is a resize shape.
    Playfield pf = startedPlayfield();
    // The same point grabs Hind3 in the case "Inside" above. The only difference here is that no
    // move came first, so the start shape still stands.
    Form_MouseDown(pf, 1, 0, 3500, 3200);
    EXPECT_EQ(pf.SizeMode, 1);
    EXPECT_EQ(pf.SizeX, 3500.0f);
    EXPECT_EQ(pf.SizeY, 3200.0f);
    EXPECT_EQ(pf.DragIndex, -100);
    // The remembered point is in no zone of Hind1: moves resize nothing.
    Form_MouseMove(pf, 1, 0, 3600, 3300);
    EXPECT_EQ(pf.hind(1), (Rect{4800, 3600, 2295, 255}));
    EXPECT_EQ(pf.hind(3), (Rect{3360, 3120, 1455, 1215}));
}

TEST(Press, EveryButtonAndModifierActsAlike) {
    // The pairs cover each single button bit with and without a modifier, then two odd ones: -1
    // has every bit set, and 0 names no button at all.
    const std::int16_t buttons[][2] = {{1, 0}, {2, 0}, {4, 0}, {1, 1}, {2, 2}, {4, 4}, {-1, 7}, {0, 0}};
    const Playfield reference = [] {
        Playfield pf = hovered();
        Form_MouseDown(pf, 1, 0, 3500, 3200);
        Form_MouseMove(pf, 1, 0, 3600, 3000);
        Form_MouseUp(pf, 1, 0, 3600, 3000);
        return pf;
    }();
    // The states are compared after the release, when DragIndex is -100 again. What remains to
    // tell the runs apart is the result of the drag: Hind3 moved by (100, -200) to (3460, 2920),
    // which is within the release limits and so is not clamped.
    for (const auto& b : buttons) {
        SCOPED_TRACE(::testing::Message() << "Button " << b[0] << " Shift " << b[1]);
        Playfield pf = hovered();
        Form_MouseDown(pf, b[0], b[1], 3500, 3200);
        Form_MouseMove(pf, b[0], b[1], 3600, 3000);
        Form_MouseUp(pf, b[0], b[1], 3600, 3000);
        EXPECT_EQ(pf, reference);
    }
}

TEST(Drag, IsRelativeAndMovesOnlyTheGrabbedObstacle) {
    Playfield pf = hovered();
    const Playfield before = pf;
    Form_MouseDown(pf, 1, 0, 3500, 3200);  // 140, 80 inside Hind3's corner
    // Every row keeps the pointer 140 and 80 inside the corner, for example 3600 - 140 = 3460 and
    // 3250 - 80 = 3170. The first row is a move without displacement. The last two go far outside
    // the window: a drag step does not clamp, only the release does.
    const struct {
        float x, y, left, top;
    } steps[] = {{3500, 3200, 3360, 3120}, {3600, 3250, 3460, 3170}, {1000, 1000, 860, 920},
                 {-5000, -6000, -5140, -6080}, {20000, 30000, 19860, 29920}};
    for (const auto& s : steps) {
        SCOPED_TRACE(::testing::Message() << s.x << ", " << s.y);
        Form_MouseMove(pf, 1, 0, s.x, s.y);
        EXPECT_EQ(pf.hind(3), (Rect{s.left, s.top, 1455, 1215}));
        // The drag point is renewed on every move, so the next step is measured from here. From x
        // 3600 to 1000 is -2600, and Left goes from 3460 to 860.
        EXPECT_EQ(pf.dragX(3), s.x);
        EXPECT_EQ(pf.dragY(3), s.y);
        for (int k : {1, 2, 4, 5}) EXPECT_EQ(pf.hind(k), before.hind(k)) << "Hind" << k;
        EXPECT_EQ(pf.Ball, before.Ball);
    }
}

TEST(Drag, OnlyHind1KeepsTheFourWayArrow) {
    struct Row {
        const char* name;
        float pressX, pressY;
        Shape afterMove;
    };
    // Hind1's middle (5500, 3700) is clear of its zones, as is Hind5's.
    for (const Row& r : {Row{"Hind1", 5500, 3700, Shape::SizeAll}, Row{"Hind5", 4000, 5000, Shape::Default}}) {
        SCOPED_TRACE(r.name);
        Playfield pf = hovered();
        Form_MouseDown(pf, 1, 0, r.pressX, r.pressY);
        EXPECT_EQ(pf.Pointer, Shape::SizeAll);
        // Five twips further both points are still clear of Hind1's zones. The first is inside
        // Hind1, where the hover step leaves the shape alone; the second is outside it, where the
        // shape goes back to Default even though the button was never released.
        Form_MouseMove(pf, 1, 0, r.pressX + 5, r.pressY + 5);
        EXPECT_EQ(pf.Pointer, r.afterMove);
    }
}

TEST(Drag, NothingMovesOutsideADrag) {
    // Valid obstacle numbers are 1 to 5. The values 0 and 6 are the nearest ones outside that
    // range, and -1 is a negative number other than the usual -100.
    for (std::int16_t index : {std::int16_t{-100}, std::int16_t{0}, std::int16_t{6}, std::int16_t{-1}}) {
        SCOPED_TRACE(index);
        Playfield pf = hovered();
        pf.DragIndex = index;
        const Playfield before = pf;
        // This repeats the point that hovered() moved to, so PointerX and PointerY keep their
        // values too and the whole playfield can be compared.
        Form_MouseMove(pf, 1, 0, 100, 100);  // outside every zone: Default stays
        EXPECT_EQ(pf, before);
    }
}

TEST(DoubleClick, PutsTheBallAtTheLastMove) {
    Playfield pf = startedPlayfield();
    Form_DblClick(pf);
    EXPECT_EQ(pf.Ball, (Rect{0, 0, 255, 255}));  // before any move
    const Playfield before = pf;
    // A fractional and a negative coordinate show that the ball takes the pointer position as it
    // is, neither rounded nor pulled back into the window.
    Form_MouseMove(pf, 0, 0, 3500.5f, -20);
    Form_DblClick(pf);
    EXPECT_EQ(pf.Ball, (Rect{3500.5f, -20, 255, 255}));
    EXPECT_EQ(pf.SpeedX, before.SpeedX);
    EXPECT_EQ(pf.SpeedY, before.SpeedY);
}

TEST(DoubleClick, OverAnObstacleGrabsReleasesPlacesAndReleasesAgain) {
    // A platform's double-click: press, release, double-click, release.
    Playfield pf = startedPlayfield();
    // The width is set directly, without Form_Resize. Hind1 reaches from 4800 to 7095, so it now
    // sticks out by 1095 and the next release has something to clamp.
    pf.ClientWidth = 6000;  // Hind1 now sticks out to the right
    Form_MouseMove(pf, 0, 0, 3500, 3200);
    Form_MouseDown(pf, 1, 0, 3500, 3200);
    EXPECT_EQ(pf.DragIndex, 3);
    Form_MouseUp(pf, 1, 0, 3500, 3200);
    EXPECT_EQ(pf.DragIndex, -100);
    EXPECT_EQ(pf.hind(1).Left, 6000.0f - 2295.0f);  // the release clamps all
    Form_DblClick(pf);
    EXPECT_EQ(pf.Ball.Left, 3500.0f);
    EXPECT_EQ(pf.Ball.Top, 3200.0f);
    Form_MouseUp(pf, 1, 0, 3500, 3200);
    // Hind3 was grabbed but no move followed, and it lies within the limits (right edge 4815,
    // below 6000), so neither the grab nor the two releases shift it.
    EXPECT_EQ(pf.hind(3), (Rect{3360, 3120, 1455, 1215}));
}

}  // namespace
}  // namespace kullerfeld
