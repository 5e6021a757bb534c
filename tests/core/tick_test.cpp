// The tick: the ball's step and its turns at the window's edges.

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "motion/tick.h"
#include "playfield/single.h"
#include "support/fields.h"

namespace kullerfeld {
namespace {

using testing::openField;

TEST(Tick, FirstTickAfterStartStepsWithoutTurning) {
    Playfield pf = startedPlayfield();
    Timer1_Timer(pf);
    EXPECT_EQ(pf.Ball, (Rect{1450, 2055, 255, 255}));
    EXPECT_EQ(pf.SpeedX, 10);
    EXPECT_EQ(pf.SpeedY, 15.0);
}

// One tick from a given ball position and speed, in the design window
// (outer 8430 x 7800: bottom limit 7260, right limit 8330).
struct EdgeCase {
    const char* name;
    float left, top;
    std::int32_t speedX;
    double speedY;
    float leftAfter, topAfter;
    std::int32_t speedXAfter;
    double speedYAfter;
};

class EdgeTurn : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeTurn, OneTick) {
    const EdgeCase& c = GetParam();
    Playfield pf = openField();
    pf.Ball.Left = c.left;
    pf.Ball.Top = c.top;
    pf.SpeedX = c.speedX;
    pf.SpeedY = c.speedY;
    Timer1_Timer(pf);
    EXPECT_EQ(pf.Ball.Left, c.leftAfter);
    EXPECT_EQ(pf.Ball.Top, c.topAfter);
    EXPECT_EQ(pf.SpeedX, c.speedXAfter);
    EXPECT_EQ(pf.SpeedY, c.speedYAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, EdgeTurn,
    ::testing::Values(
        EdgeCase{"TopExactTouch", 1000, 15, 10, -15, 1010, 0, 10, 15},
        EdgeCase{"TopOneShortOfTouch", 1000, 16, 10, -15, 1010, 1, 10, -15},
        EdgeCase{"LeftExactTouch", 10, 1000, -10, 15, 0, 1015, 10, 15},
        EdgeCase{"BottomExactTouch", 1000, 6990, 10, 15, 1010, 7005, 10, -15},
        EdgeCase{"BottomOneShort", 1000, 6989, 10, 15, 1010, 7004, 10, 15},
        EdgeCase{"RightExactTouch", 8065, 1000, 10, 15, 8075, 1015, -10, 15},
        EdgeCase{"RightOneShort", 8064, 1000, 10, 15, 8074, 1015, 10, 15},
        EdgeCase{"BeyondTurnsWhicheverWayItMoves", 9000, 1000, -10, 15, 8990, 1015, 10, 15},
        EdgeCase{"InsideAtTopMovingDownNotTurned", 1000, -10, 10, 15, 1010, 5, 10, 15},
        EdgeCase{"CornerTurnsBoth", 10, 15, -10, -15, 0, 0, 10, 15},
        EdgeCase{"ZeroSpeedAtEdgeStaysZero", 0, 1000, 0, 15, 0, 1015, 0, 15}),
    testing::RowName{});

struct Position {
    float top;
    double speedY;
};

// A ball that starts a tick beyond a limit and is still beyond it after its
// step is turned on every tick and alternates between two places, while it
// moves on normally along the other axis.
TEST(EdgeTurn, StuckOutsideAlternates) {
    struct Run {
        const char* name;
        float top;
        double speedY;
        std::vector<Position> after;
    };
    const Run runs[] = {
        {"FarAbove", -100, -15, {{-115, 15}, {-100, -15}, {-115, 15}, {-100, -15}}},
        {"JustAbove", -10, -15, {{-25, 15}, {-10, -15}, {-25, 15}}},
        {"JustAboveMovingIn", -10, 15, {{5, 15}, {20, 15}}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        Playfield pf = openField();
        pf.Ball.Top = run.top;
        pf.SpeedY = run.speedY;
        float left = pf.Ball.Left;
        for (const Position& p : run.after) {
            Timer1_Timer(pf);
            left += 10;
            EXPECT_EQ(pf.Ball.Top, p.top);
            EXPECT_EQ(pf.SpeedY, p.speedY);
            EXPECT_EQ(pf.Ball.Left, left);
            EXPECT_EQ(pf.SpeedX, 10);
        }
    }
}

TEST(EdgeTurn, BothEdgesOfOneAxisCancelInATinyWindow) {
    // Outer height 700: the bottom limit 160 lies above the ball's bottom
    // while its top is at or above 0, so both tests turn SpeedY each tick.
    Playfield pf = openField();
    pf.OuterHeight = 700;
    pf.OuterWidth = 300;  // right limit 200: same on the other axis
    pf.Ball = {-10, -20, 255, 255};
    pf.SpeedX = 10;
    pf.SpeedY = 15;
    Timer1_Timer(pf);
    EXPECT_EQ(pf.Ball.Top, -5.0f);
    EXPECT_EQ(pf.SpeedY, 15.0);
    EXPECT_EQ(pf.Ball.Left, 0.0f);
    EXPECT_EQ(pf.SpeedX, 10);
}

TEST(EdgeTurn, AnObstacleCancelsAnEdgeTurnInTheSameTick) {
    // The ball touches the top edge and, in the same tick, the top face of a
    // thin target whose band reaches 25 twips: the two turns cancel.
    Playfield pf = openField();
    pf.Ball = {1000, 15, 255, 255};
    pf.SpeedY = -15;
    pf.hind(2) = {900, 250, 500, 10};
    Timer1_Timer(pf);
    EXPECT_EQ(pf.Ball.Top, 0.0f);
    EXPECT_EQ(pf.SpeedY, -15.0);
}

TEST(Rounding, ASumThatIsNotASingleRoundsOnce) {
    // Above 2^24 singles are two apart: a step of 1.5 from 16777216 lands
    // on 16777217.5 and rounds up to 16777218; a step of 0.5 is lost.
    Playfield pf = openField();
    pf.OuterHeight = 4e7f;
    pf.OuterWidth = 4e7f;
    pf.Ball = {16777216, 16777216, 255, 255};
    pf.SpeedX = 1;
    pf.SpeedY = 1.5;
    Timer1_Timer(pf);
    EXPECT_EQ(pf.Ball.Top, 16777218.0f);
    EXPECT_EQ(pf.Ball.Left, 16777216.0f);  // 16777217 is a tie, to even
    pf.SpeedY = 0.5;
    Timer1_Timer(pf);
    EXPECT_EQ(pf.Ball.Top, 16777218.0f);
}

TEST(Rounding, EdgesAndLimitsAreRoundedBeforeTheyAreCompared) {
    // Between 2^25 and 2^26 singles are 4 apart, above 2^26 8 apart. The
    // ball's bottom 67108608 + 255 rounds up to 2^26; the limit
    // 67109408 - 540 = 67108868 is a tie that rounds down to 2^26. Rounded,
    // they touch and the ball turns; exactly, it would be 5 short.
    Playfield pf = openField();
    pf.OuterHeight = 67109408;
    pf.OuterWidth = 4e8f;
    pf.Ball = {1000, 67108604, 255, 255};
    pf.SpeedY = 4;
    Timer1_Timer(pf);
    ASSERT_EQ(pf.Ball.Top, 67108608.0f);
    EXPECT_EQ(pf.SpeedY, -4.0);
}


// A run of ticks at once ends exactly where as many single ticks end: the
// same state to the bit, and an overflow at the same tick with the ball
// moved as far.
struct RunOutcome {
    Playfield pf;
    bool overflowed = false;
};

RunOutcome tickByTick(Playfield pf, std::uint64_t count) {
    try {
        for (std::uint64_t n = 0; n < count; ++n) Timer1_Timer(pf);
    } catch (const SingleOverflow&) {
        return {pf, true};
    }
    return {pf, false};
}

RunOutcome allAtOnce(Playfield pf, std::uint64_t count) {
    try {
        Timer1_Ticks(pf, count);
    } catch (const SingleOverflow&) {
        return {pf, true};
    }
    return {pf, false};
}

struct RunCase {
    const char* name;
    Playfield pf;
    std::uint64_t count;
    bool overflows;
};

Playfield with(Playfield pf, void (*change)(Playfield&)) {
    change(pf);
    return pf;
}

class TickRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(TickRun, EndsWhereSingleTicksEnd) {
    const RunCase& c = GetParam();
    const RunOutcome single = tickByTick(c.pf, c.count);
    const RunOutcome batch = allAtOnce(c.pf, c.count);
    EXPECT_EQ(single.overflowed, c.overflows);
    EXPECT_EQ(batch.overflowed, single.overflowed);
    EXPECT_TRUE(batch.pf == single.pf) << "ball " << batch.pf.Ball << " against " << single.pf.Ball;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TickRun,
    ::testing::Values(
        RunCase{"OpenFieldBouncingOffEverything", startedPlayfield(), 20000, false},
        RunCase{"FastAndSteep", with(startedPlayfield(), [](Playfield& pf) { pf.SpeedX = 97; pf.SpeedY = -61.5; }),
                20000, false},
        RunCase{"NoTicks", startedPlayfield(), 0, false},
        RunCase{"BallBottomOverflows", with(startedPlayfield(), [](Playfield& pf) {
                    pf.Ball.Top = 3.0e38f;
                    pf.Ball.Height = 3.0e38f;
                }), 1000, true},
        RunCase{"ObstacleEdgeOverflowsOnTheFirstTick", with(startedPlayfield(), [](Playfield& pf) {
                    pf.hind(2).Left = 3.0e38f;
                    pf.hind(2).Width = 3.0e38f;
                }), 50, true},
        // A long run goes in stretches of ticks (see Timer1_Ticks): past a
        // few of them, and an overflow in the sixth.
        RunCase{"ManyStretches", startedPlayfield(), 200003, false},
        RunCase{"OverflowsSeveralStretchesOn", with(startedPlayfield(), [](Playfield& pf) {
                    // The bottom limit at the largest single, where the ball
                    // cannot turn: it falls 1e33 a tick to single
                    // precision's end, some 340000 ticks on.
                    pf.OuterHeight = std::numeric_limits<float>::max();
                    pf.SpeedX = 0;
                    pf.SpeedY = 1e33;
                }), 400000, true}),
    [](const auto& row) { return std::string(row.param.name); });

// Random balls, speeds and obstacles in a random window.
TEST(TickRun, RandomFieldsEndWhereSingleTicksEnd) {
    std::mt19937 random(20261213);
    std::uniform_real_distribution<float> place(-500, 9000), size(0, 3000);
    std::uniform_int_distribution<int> speed(-120, 120);
    for (int round = 0; round < 200; ++round) {
        Playfield pf = startedPlayfield();
        pf.Ball.Left = place(random);
        pf.Ball.Top = place(random);
        for (Rect& hind : pf.Hind) hind = Rect{place(random), place(random), size(random), size(random)};
        pf.OuterWidth = 2000 + size(random) * 2;
        pf.OuterHeight = 2000 + size(random) * 2;
        pf.SpeedX = speed(random);
        pf.SpeedY = speed(random) / 2.0;
        const RunOutcome single = tickByTick(pf, 3000);
        const RunOutcome batch = allAtOnce(pf, 3000);
        ASSERT_EQ(batch.overflowed, single.overflowed) << "round " << round;
        ASSERT_TRUE(batch.pf == single.pf) << "round " << round << ": ball " << batch.pf.Ball << " against "
                                           << single.pf.Ball;
    }
}

}  // namespace
}  // namespace kullerfeld
