// The rectangle bounce test: four face bands, inclusive at both ends.

#include <gtest/gtest.h>

#include <cmath>

#include "motion/bounce.h"
#include "motion/tick.h"
#include "support/fields.h"

namespace kullerfeld {
namespace {

using testing::openField;

// The ball is always 255 x 255. Speeds 10 and 15 give margins 20 and 25.
struct FaceCase {
    const char* name;
    Rect target;
    float ballLeft, ballTop;
    std::int32_t speedX;
    double speedY;
    std::int32_t speedXAfter;
    double speedYAfter;
};

class Face : public ::testing::TestWithParam<FaceCase> {};

TEST_P(Face, OneCall) {
    const FaceCase& c = GetParam();
    Playfield pf = openField();
    pf.Ball = {c.ballLeft, c.ballTop, 255, 255};
    pf.SpeedX = c.speedX;
    pf.SpeedY = c.speedY;
    const Playfield before = pf;
    bounceOff(pf, bounceView(pf), c.target);
    EXPECT_EQ(pf.SpeedX, c.speedXAfter);
    EXPECT_EQ(pf.SpeedY, c.speedYAfter);
    EXPECT_EQ(pf.Ball, before.Ball);  // the test never moves anything
}

constexpr Rect Block{600, 600, 300, 300};  // right 900, bottom 900

INSTANTIATE_TEST_SUITE_P(
    Bands, Face,
    ::testing::Values(
        // Top face: ball bottom in [600, 625], ball overlapping in x.
        FaceCase{"TopTouch", Block, 500, 345, 10, 15, 10, -15},
        FaceCase{"TopBandInnerEnd", Block, 500, 370, 10, 15, 10, -15},
        FaceCase{"TopBandPastInnerEnd", Block, 500, 371, 10, 15, 10, 15},
        FaceCase{"TopOneShort", Block, 500, 344, 10, 15, 10, 15},
        // Edge to edge counts as overlap, and as lying in the side band.
        FaceCase{"TouchingTopLeftCorner", Block, 345, 350, 10, 15, -10, -15},
        FaceCase{"TouchingTopRightCorner", Block, 900, 350, -10, 15, 10, -15},
        FaceCase{"TopMissesBesideTheTarget", Block, 901, 350, 100, 15, 100, 15},
        // Left face: ball right in [600, 620], ball overlapping in y.
        FaceCase{"LeftTouch", Block, 345, 700, 10, 15, -10, 15},
        FaceCase{"LeftBandInnerEnd", Block, 365, 700, 10, 15, -10, 15},
        FaceCase{"LeftBandPastInnerEnd", Block, 366, 700, 10, 15, 10, 15},
        // Bottom face: ball top in [875, 900].
        FaceCase{"BottomTouch", Block, 500, 900, 10, -15, 10, 15},
        FaceCase{"BottomBandInnerEnd", Block, 500, 875, 10, -15, 10, 15},
        FaceCase{"BottomBandPastInnerEnd", Block, 500, 874, 10, -15, 10, -15},
        FaceCase{"BottomOneShort", Block, 500, 901, 10, -15, 10, -15},
        // Right face: ball left in [880, 900].
        FaceCase{"RightTouch", Block, 900, 700, -10, 15, 10, 15},
        FaceCase{"RightBandInnerEnd", Block, 880, 700, -10, 15, 10, 15},
        FaceCase{"RightBandPastInnerEnd", Block, 879, 700, -10, 15, -10, 15},
        // The direction of travel is not looked at.
        FaceCase{"TopBandMovingAway", Block, 500, 350, 10, -15, 10, 15},
        // Corner: both bands hold, the ball goes back along its diagonal.
        FaceCase{"Corner", Block, 360, 360, 10, 15, -10, -15},
        // Glancing: 30 further right the ball is out of the left band.
        FaceCase{"Glancing", Block, 390, 360, 10, 15, 10, -15},
        // Inside, clear of every band: left alone.
        FaceCase{"InsideClearOfBands", Rect{0, 0, 2000, 2000}, 800, 800, 10, 15, 10, 15},
        // Both faces of one axis: target height + 255 <= 2 x margin. A zero
        // thickness target with SpeedY 128 (margin 138) negates twice.
        FaceCase{"ZeroHeightBothFacesCancel", Rect{600, 600, 300, 0}, 500, 470, 10, 128, 10, 128},
        FaceCase{"ZeroHeightBothFacesMovingUp", Rect{600, 600, 300, 0}, 500, 470, 10, -128, 10, -128},
        FaceCase{"ZeroHeightTopFaceOnly", Rect{600, 600, 300, 0}, 500, 345, 10, 15, 10, -15},
        FaceCase{"ZeroHeightBottomFaceOnly", Rect{600, 600, 300, 0}, 500, 590, 10, -15, 10, 15},
        FaceCase{"ZeroWidthLeftFace", Rect{600, 600, 0, 300}, 345, 700, 10, 15, -10, 15},
        FaceCase{"ZeroWidthBothFacesCancel", Rect{600, 600, 0, 300}, 470, 700, 128, 15, 128, 15},
        // Both faces need 255 + height <= 2 x margin, a margin of 127.5.
        FaceCase{"ZeroHeightMarginJustEnough", Rect{600, 600, 300, 0}, 500, 472.5f, 10, 117.5, 10, 117.5},
        FaceCase{"ZeroHeightMarginJustShort", Rect{600, 600, 300, 0}, 500, 472, 10, 117, 10, -117}),
    testing::RowName{});

TEST(Face, ZeroSpeedHasABandOfExactlyTen) {
    // A negated 0.0 is -0.0: its sign bit shows whether the band held.
    struct Row {
        const char* name;
        float ballTop;
        bool turned;
    };
    for (const Row& row : {Row{"BandEnd", 355, true}, Row{"PastBandEnd", 356, false}}) {
        SCOPED_TRACE(row.name);
        Playfield pf = openField();
        pf.Ball = {500, row.ballTop, 255, 255};
        pf.SpeedY = 0.0;
        bounceOff(pf, bounceView(pf), Block);
        EXPECT_EQ(pf.SpeedY, 0.0);
        EXPECT_EQ(std::signbit(pf.SpeedY), row.turned);
    }
}

TEST(Face, FlipsAddUpAcrossTargetsInOneTick) {
    // Two targets side by side under the ball's bottom edge: each negates
    // SpeedY once, and the ball keeps moving down.
    Playfield pf = openField();
    pf.Ball = {1000, 985, 255, 255};  // after the step: Top 1000, bottom 1255
    pf.SpeedX = 0;
    pf.SpeedY = 15;
    pf.hind(1) = {900, 1250, 200, 100};
    pf.hind(4) = {1150, 1250, 200, 100};
    Timer1_Timer(pf);
    EXPECT_EQ(pf.SpeedY, 15.0);
    pf.hind(4) = testing::Parked;
    pf.Ball.Top = 985;
    Timer1_Timer(pf);
    EXPECT_EQ(pf.SpeedY, -15.0);
}

TEST(Face, TheSixTargetsAreHindOneToFiveThenTheSlider) {
    struct Target {
        const char* name;
        void (*sub)(Playfield&);
        Rect& (*where)(Playfield&);
    };
    const Target targets[] = {
        {"SubHind1", SubHind1, [](Playfield& p) -> Rect& { return p.hind(1); }},
        {"SubHind2", SubHind2, [](Playfield& p) -> Rect& { return p.hind(2); }},
        {"SubHind3", SubHind3, [](Playfield& p) -> Rect& { return p.hind(3); }},
        {"SubHind4", SubHind4, [](Playfield& p) -> Rect& { return p.hind(4); }},
        {"SubHind5", SubHind5, [](Playfield& p) -> Rect& { return p.hind(5); }},
        {"SubSlid", SubSlid, [](Playfield& p) -> Rect& { return p.Slid; }},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        Playfield pf = openField();
        pf.Ball = {500, 345, 255, 255};
        t.where(pf) = Block;
        t.sub(pf);
        EXPECT_EQ(pf.SpeedY, -15.0);
        // Every other target is parked: a sub that read another rectangle
        // would leave the speed alone.
    }
}

TEST(Face, TheSliderTurnsTheBallAboveTheBottomLimit) {
    // At the design size the ball meets the slider (top 6915) before the
    // window's bottom limit (7260).
    Playfield pf = startedPlayfield();
    for (Rect& r : pf.Hind) r = testing::Parked;
    pf.Ball = {1000, 6645, 255, 255};
    pf.SpeedY = 15;
    Timer1_Timer(pf);  // bottom 6915: touches the slider
    EXPECT_EQ(pf.SpeedY, -15.0);
}

TEST(Rounding, ABallEdgeRoundedUpTouchesATarget) {
    // 16777215 + 2.5 = 16777217.5 rounds to 16777218, the target's top: the
    // ball touches it. Formed exactly it would stop half a twip short.
    Playfield pf = openField();
    pf.Ball = {16777216, 16777215, 255, 2.5f};
    pf.SpeedX = 10;
    pf.SpeedY = 15;
    bounceOff(pf, bounceView(pf), Rect{16777000, 16777218, 1000, 100});
    EXPECT_EQ(pf.SpeedY, -15.0);
}

}  // namespace
}  // namespace kullerfeld
