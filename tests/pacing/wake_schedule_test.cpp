// One thread's wake-ups for all its windows: frames on one shared grid, so
// that windows side by side wake the thread together.

#include "pacing/wake_schedule.h"

#include <gtest/gtest.h>

namespace kullerfeld::pacing {
namespace {

using std::chrono::milliseconds;
using Clients = std::vector<WakeSchedule::Client>;

Nanoseconds ms(double v) { return Nanoseconds{static_cast<std::int64_t>(v * 1e6)}; }

TEST(WakeSchedule, WindowsAskingForFramesAtDifferentMomentsWakeTogether) {
    WakeSchedule s;
    const auto game = s.add(), player = s.add();
    const Nanoseconds first = s.requestFrame(game, ms(1000));
    // The player asks a few milliseconds later, as after a message.
    EXPECT_EQ(s.requestFrame(player, ms(1007)), first);
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.next()->at, first);
    EXPECT_TRUE(s.next()->frame);
    EXPECT_EQ(s.takeDue(first), (Clients{game, player}));
    EXPECT_FALSE(s.next()) << "served requests are taken";
    // Served in one pass, each asks again: still one wake-up, a frame later.
    const Nanoseconds second = s.requestFrame(game, first + ms(0.2));
    EXPECT_EQ(second, first + s.period());
    EXPECT_EQ(s.requestFrame(player, first + ms(3)), second);
}

TEST(WakeSchedule, ServesOnlyWhatIsDueInTheOrderWindowsJoined) {
    WakeSchedule s;
    const auto a = s.add(), b = s.add(), c = s.add();
    s.requestAt(c, ms(10));
    s.requestAt(a, ms(10.3));  // within the slack: served in the same wake-up
    s.requestAt(b, ms(1000));
    EXPECT_EQ(s.next()->at, ms(10));
    EXPECT_FALSE(s.next()->frame);
    EXPECT_EQ(s.takeDue(ms(9)), Clients{}) << "nothing is due before its time";
    EXPECT_EQ(s.takeDue(ms(10)), (Clients{a, c}));
    EXPECT_EQ(s.next()->at, ms(1000));
    EXPECT_EQ(s.takeDue(ms(1001)), Clients{b});
}

TEST(WakeSchedule, TheBlankServesEveryFrameButNotTheIdleWakeUps) {
    WakeSchedule s;
    const auto playing = s.add(), minimised = s.add();
    s.requestFrame(playing, ms(0));
    s.requestAt(minimised, ms(1000));
    EXPECT_EQ(s.takeDue(ms(2), true), Clients{playing}) << "the blank may come before the grid's time";
    EXPECT_EQ(s.takeDue(ms(3), true), Clients{}) << "one frame asked for, one served";
    EXPECT_EQ(s.next()->at, ms(1000));
}

TEST(WakeSchedule, AWindowGoneOrCancelledIsNotWoken) {
    WakeSchedule s;
    const auto a = s.add(), b = s.add(), c = s.add();
    s.requestAt(a, ms(5));
    s.requestFrame(b, ms(0));
    s.requestAt(c, ms(5));
    s.remove(a);
    s.cancel(b);
    EXPECT_EQ(s.takeDue(ms(100), true), Clients{c});
    s.requestAt(a, ms(5));  // a client that left asks in vain
    EXPECT_FALSE(s.next());
    EXPECT_NE(s.add(), a) << "a new window is never taken for one that left";
}

TEST(WakeSchedule, TheGridKeepsToTheFastestDisplay) {
    struct Row {
        const char* name;
        std::vector<double> rates;
        double hz;
    };
    const Row rows[] = {
        {"none given", {}, FrameClock::FallbackHz},
        {"one at 144", {144}, 144},
        {"60 beside 144", {60, 144}, 144},
        {"nonsense beside 75", {0, 75}, 75},
    };
    for (const Row& row : rows) {
        WakeSchedule s;
        for (double hz : row.rates) s.setRefreshRate(s.add(), hz);
        if (row.rates.empty()) s.add();
        EXPECT_NEAR(1e9 / static_cast<double>(s.period().count()), row.hz, 0.01) << row.name;
    }
    WakeSchedule s;
    const auto fast = s.add(), slow = s.add();
    s.setRefreshRate(fast, 120);
    s.setRefreshRate(slow, 60);
    s.remove(fast);
    EXPECT_NEAR(1e9 / static_cast<double>(s.period().count()), 60, 0.01) << "the fastest one left";
}

}  // namespace
}  // namespace kullerfeld::pacing
