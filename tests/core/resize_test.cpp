// Resizing Hind1 by an edge or a corner, move by move.

#include <gtest/gtest.h>

#include <vector>

#include "editing/pointer.h"
#include "support/fields.h"

namespace kullerfeld {
namespace {

using Shape = PointerShape;

// The state expected after one move. The fields sizeX and sizeY hold the remembered point from
// which the next move's displacement is measured.
struct After {
    float x, y;  // the move
    Rect hind1;
    Shape pointer;
    std::int16_t sizeMode;
    float sizeX, sizeY;
};

// A press on one of Hind1's zones and the moves that follow. The moves share one playfield, so
// each row starts from the state the row before it left, and their order matters.
struct Walkthrough {
    const char* name;
    float pressX, pressY;  // hovered to, then pressed at
    Shape pressShape;      // what the hover showed at the press
    std::vector<After> moves;
};

class Resize : public ::testing::TestWithParam<Walkthrough> {};

TEST_P(Resize, Walkthrough) {
    const Walkthrough& w = GetParam();
    Playfield pf = startedPlayfield();
    // The hover has to come first: it picks the shape, and the press only starts a resize because
    // a resize shape is showing.
    Form_MouseMove(pf, 0, 0, w.pressX, w.pressY);
    ASSERT_EQ(pf.Pointer, w.pressShape);
    Form_MouseDown(pf, 1, 0, w.pressX, w.pressY);
    ASSERT_EQ(pf.SizeMode, 1);
    ASSERT_EQ(pf.DragIndex, -100);
    for (const After& a : w.moves) {
        SCOPED_TRACE(::testing::Message() << "move to " << a.x << ", " << a.y);
        Form_MouseMove(pf, 1, 0, a.x, a.y);
        EXPECT_EQ(pf.hind(1), a.hind1);
        EXPECT_EQ(pf.Pointer, a.pointer);
        EXPECT_EQ(pf.SizeMode, a.sizeMode);
        // The remembered point is not the pointer position. An edge resize renews only its own
        // axis: in "LeftEdgeMovesOnlyItsAxis" the move goes to y 9000, yet SizeY stays 3700. After
        // a resize has ended it is not renewed at all, while PointerX and PointerY take every
        // move.
        EXPECT_EQ(pf.SizeX, a.sizeX);
        EXPECT_EQ(pf.SizeY, a.sizeY);
        EXPECT_EQ(pf.PointerX, a.x);
        EXPECT_EQ(pf.PointerY, a.y);
    }
}

// The edge is chosen anew on each move from the remembered point, so a small Hind1 can change
// hands. In "TopEdgeHandsOverToBottomEdge" the first move brings the top to 3835, only 20 above
// the bottom at 3855. The next move of +10 then counts for the bottom edge: the top stays and the
// height grows from 20 to 30. In "TopLeftCorner" the last move of +100 would make the width 95 -
// 100 = -5, so nothing is written and the resize ends.
INSTANTIATE_TEST_SUITE_P(
    Hind1, Resize,
    ::testing::Values(
        Walkthrough{"BottomEdge", 5000, 3855, Shape::SizeNS,
                    {{5000, 3955, {4800, 3600, 2295, 355}, Shape::SizeNS, 1, 5000, 3955},
                     {5300, 3655, {4800, 3600, 2295, 55}, Shape::SizeNS, 1, 5000, 3655},
                     // Height 0 is never written: the resize ends, the
                     // remembered position is still renewed.
                     {5300, 3600, {4800, 3600, 2295, 55}, Shape::Default, 0, 5000, 3600},
                     // From then on the hover step runs again.
                     {5300, 3655, {4800, 3600, 2295, 55}, Shape::SizeNS, 0, 5000, 3600}}},
        Walkthrough{"TopEdgeHandsOverToBottomEdge", 5000, 3600, Shape::SizeNS,
                    {{5000, 3835, {4800, 3835, 2295, 20}, Shape::SizeNS, 1, 5000, 3835},
                     {5000, 3845, {4800, 3835, 2295, 30}, Shape::SizeNS, 1, 5000, 3845}}},
        Walkthrough{"RightEdgeHandsOverToLeftEdge", 7095, 3700, Shape::SizeWE,
                    {{4805, 3700, {4800, 3600, 5, 255}, Shape::SizeWE, 1, 4805, 3700},
                     {4795, 3700, {4790, 3600, 15, 255}, Shape::SizeWE, 1, 4795, 3700}}},
        Walkthrough{"TopLeftCorner", 4800, 3600, Shape::SizeNWSE,
                    {{4700, 3500, {4700, 3500, 2395, 355}, Shape::SizeNWSE, 1, 4700, 3500},
                     {7000, 3500, {7000, 3500, 95, 355}, Shape::SizeNWSE, 1, 7000, 3500},
                     {7100, 3500, {7000, 3500, 95, 355}, Shape::Default, 0, 7100, 3500}}},
        Walkthrough{"BottomRightCornerFarInOneMove", 7095, 3855, Shape::SizeNWSE,
                    {{9000, 6000, {4800, 3600, 4200, 2400}, Shape::SizeNWSE, 1, 9000, 6000}}},
        Walkthrough{"BottomLeftCorner", 4800, 3855, Shape::SizeNESW,
                    {{4900, 3900, {4900, 3600, 2195, 300}, Shape::SizeNESW, 1, 4900, 3900}}},
        Walkthrough{"TopRightCorner", 7095, 3600, Shape::SizeNESW,
                    {{7000, 3650, {4800, 3650, 2200, 205}, Shape::SizeNESW, 1, 7000, 3650}}},
        Walkthrough{"LeftEdgeMovesOnlyItsAxis", 4800, 3700, Shape::SizeWE,
                    {{4900, 9000, {4900, 3600, 2195, 255}, Shape::SizeWE, 1, 4900, 3700}}},
        Walkthrough{"MoveWithoutDisplacementKeepsTheResize", 5000, 3855, Shape::SizeNS,
                    {{5000, 3855, {4800, 3600, 2295, 255}, Shape::SizeNS, 1, 5000, 3855}}}),
    testing::RowName{});

TEST(Resize, AShapeThatDoesNotMatchTheRememberedPointChangesNothing) {
    // SizeNS with the remembered point in neither BottomEdge nor TopEdge:
    // every move goes on to the drag step, which drags Hind3 meanwhile.
    Playfield pf = startedPlayfield();
    pf.Pointer = Shape::SizeNS;
    pf.SizeMode = 1;
    pf.SizeX = 5000;
    // Hind1 reaches from 3600 to 3855 in y, so 3700 is 100 below its top and 155 above its bottom,
    // clear of both zones.
    pf.SizeY = 3700;
    pf.DragIndex = 3;
    pf.dragX(3) = 3500;
    pf.dragY(3) = 3200;
    // The move is (100, 100) away from the drag point, which takes Hind3 from (3360, 3120) to
    // (3460, 3220) although SizeMode is still 1.
    Form_MouseMove(pf, 1, 0, 3600, 3300);
    EXPECT_EQ(pf.hind(1), (Rect{4800, 3600, 2295, 255}));
    EXPECT_EQ(pf.SizeX, 5000.0f);
    EXPECT_EQ(pf.SizeY, 3700.0f);
    EXPECT_EQ(pf.SizeMode, 1);
    EXPECT_EQ(pf.Pointer, Shape::SizeNS);  // the hover step did not run
    EXPECT_EQ(pf.hind(3), (Rect{3460, 3220, 1455, 1215}));
}

TEST(Resize, AStepThatActsEndsTheMoveBeforeTheDragStep) {
    Playfield pf = startedPlayfield();
    Form_MouseMove(pf, 0, 0, 5000, 3855);
    Form_MouseDown(pf, 1, 0, 5000, 3855);
    pf.DragIndex = 3;  // a number left from elsewhere must not be dragged
    // With the drag point at 0, a drag step would throw Hind3 by (5000, 3955), so running it by
    // mistake could not go unnoticed.
    pf.dragX(3) = 0;
    pf.dragY(3) = 0;
    Form_MouseMove(pf, 1, 0, 5000, 3955);
    EXPECT_EQ(pf.hind(1).Height, 355.0f);
    EXPECT_EQ(pf.hind(3), (Rect{3360, 3120, 1455, 1215}));
}

TEST(Resize, ReleaseEndsIt) {
    Playfield pf = startedPlayfield();
    Form_MouseMove(pf, 0, 0, 5000, 3855);
    Form_MouseDown(pf, 1, 0, 5000, 3855);
    // The release comes 45 below the last move. It does not count as a resize step of its own, so
    // the height stays 255.
    Form_MouseUp(pf, 1, 0, 5000, 3900);
    EXPECT_EQ(pf.SizeMode, 0);
    EXPECT_EQ(pf.Pointer, Shape::Default);
    // If the resize were still running, this move would be 145 below the press and make the height
    // 400.
    Form_MouseMove(pf, 0, 0, 5000, 4000);
    EXPECT_EQ(pf.hind(1).Height, 255.0f);
}

}  // namespace
}  // namespace kullerfeld
