// How a player starts from its command line: where, at which speed, and
// whether it plays, whichever shell shows it.

#include <gtest/gtest.h>

#include <chrono>

#include "player/start.h"

namespace kullerfeld::player {
namespace {

using namespace std::chrono_literals;

struct StartRow {
    const char* name;
    PlayerStart how;
    std::uint64_t time;  // shown at the start
    bool playing;
    double speed;
};

class Start : public testing::TestWithParam<StartRow> {};

TEST_P(Start, ShowsTheTimeAskedForAndPlaysUnlessPausedOrAtTheEnd) {
    const StartRow& row = GetParam();
    Playback playback(5000);
    const Nanoseconds now = 7s;
    start(playback, row.how, now);
    EXPECT_EQ(playback.time(now), row.time);
    EXPECT_EQ(playback.playing(), row.playing);
    EXPECT_EQ(playback.speed(), row.speed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Start,
    testing::Values(StartRow{"FromTheStart", {0, 1, false}, 0, true, 1},
                    StartRow{"Inside", {2.5, 1, false}, 2500, true, 1},
                    StartRow{"PausedInside", {2.5, 1, true}, 2500, false, 1},
                    // 2.038 * 1000 and 1.001 * 1000 fall just short in binary: still 2038 and 1001 ms.
                    StartRow{"AMillisecondInDecimal", {2.038, 1, true}, 2038, false, 1},
                    StartRow{"AnotherOneJustShort", {1.001, 1, true}, 1001, false, 1},
                    StartRow{"HalfAMillisecondUp", {0.0015, 1, true}, 2, false, 1},
                    StartRow{"BelowTheStart", {-3, 1, false}, 0, true, 1},
                    StartRow{"AtExactlyTheEnd", {5, 1, false}, 5000, false, 1},
                    StartRow{"PastTheEnd", {30, 1, false}, 5000, false, 1},
                    StartRow{"FarPastTheEnd", {99999, 1, false}, 5000, false, 1},
                    StartRow{"AtASpeed", {1, 4, false}, 1000, true, 4},
                    StartRow{"QuarterSpeedPaused", {1, 0.25, true}, 1000, false, 0.25}),
    [](const auto& row) { return std::string(row.param.name); });

// Every millisecond of the first ten seconds, written as seconds with three
// decimals, starts at that very millisecond.
TEST(StartEveryMillisecond, TheDecimalSecondsAreTheMillisecondMeant) {
    Playback playback(10000);
    for (int ms = 0; ms <= 10000; ++ms) {
        start(playback, {ms / 1000.0, 1, true}, 0s);
        ASSERT_EQ(playback.time(0s), static_cast<std::uint64_t>(ms)) << ms;
    }
}

}  // namespace
}  // namespace kullerfeld::player
