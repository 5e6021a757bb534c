// The slider sets the size of both speeds and keeps their signs.

#include <gtest/gtest.h>

#include "motion/speed.h"
#include "playfield/layout.h"
#include "support/fields.h"

namespace kullerfeld {
namespace {

// Speeds before and after one change of the slider to value. The speeds before matter only for
// their signs.
struct SpeedCase {
    const char* name;
    std::int32_t speedX;
    double speedY;
    std::int32_t value;
    std::int32_t speedXAfter;
    double speedYAfter;
};

class SpeedControl : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedControl, Change) {
    const SpeedCase& c = GetParam();
    Playfield pf = startedPlayfield();
    pf.SpeedX = c.speedX;
    pf.SpeedY = c.speedY;
    pf.Value = c.value;
    const Rect ball = pf.Ball;
    // Assigning Value does not run the change handler, so the test calls it.
    Slid_Change(pf);
    EXPECT_EQ(pf.SpeedX, c.speedXAfter);
    EXPECT_EQ(pf.SpeedY, c.speedYAfter);
    EXPECT_EQ(pf.Ball, ball);
}

// For a value v the sizes are v + 1 and v + 1.5, so 20 gives 21 and 21.5, and even 0 keeps the
// ball moving. The old size has no part in it, which is why setting the same value again changes
// nothing. A speed of zero has no sign to keep and stays zero.
INSTANTIATE_TEST_SUITE_P(
    Signs, SpeedControl,
    ::testing::Values(SpeedCase{"RightDown", 10, 15, 20, 21, 21.5},
                      SpeedCase{"LeftDown", -10, 15, 20, -21, 21.5},
                      SpeedCase{"RightUp", 10, -15, 20, 21, -21.5},
                      SpeedCase{"LeftUp", -10, -15, 20, -21, -21.5},
                      SpeedCase{"Slowest", 10, -15, 0, 1, -1.5},
                      SpeedCase{"Fastest", -10, 15, 100, -101, 101.5},
                      SpeedCase{"SameValueAgain", 21, 21.5, 20, 21, 21.5},
                      SpeedCase{"ZeroStaysZero", 0, 0, 50, 0, 0}),
    testing::RowName{});

}  // namespace
}  // namespace kullerfeld
