// A player window's decisions, as every shell takes them from the player
// session: the play button, the position bar, frames and the end, and what
// the bar says and screen readers hear.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "player/session.h"

namespace kullerfeld::player {
namespace {

using namespace std::chrono_literals;

// Five seconds: a move at 1 s, a press and its release in the one tick of 1.5 s.
constexpr const char* Script =
    "window 8310 7290 8430 7800\ntick 1000\nmove 3600 3300 0 0\ntick 500\ndown 3600 3300 1 0\n"
    "up 3600 3300 1 0\ntick 3500\n";

Session open(const PlayerStart& start, Nanoseconds now = 1s) {
    auto loaded = Player::load(Script);
    if (!loaded.player) throw std::runtime_error(loaded.error);
    return Session(std::move(*loaded.player), start, now);
}

TEST(SessionStart, ShowsTheStartsFrameAndBar) {
    Session s = open({2, 2, true});
    EXPECT_EQ(s.position().ticks, 2000u);
    EXPECT_EQ(s.shown(), Frame::at(s.player(), s.position()));
    const BarState bar = s.bar();
    EXPECT_FALSE(bar.playing);
    EXPECT_DOUBLE_EQ(bar.share, 0.4);
    EXPECT_EQ(bar.time, "0:02.000 / 0:05.000");
    EXPECT_EQ(bar.speed, "2\u00d7");
    EXPECT_EQ(s.verdict(), "no closing check");
    EXPECT_EQ(s.widestTime(), "0:00.000 / 0:00.000");
}

// Started at the end, the end stands: frames move nothing and play does
// not start again by itself.
TEST(SessionStart, AtOrPastTheEndTheEndStands) {
    for (const double at : {5.0, 30.0, 99999.0}) {
        Session s = open({at, 1, false});
        EXPECT_FALSE(s.playing()) << at;
        for (Nanoseconds t = 1s; t < 3s; t += 16ms) EXPECT_FALSE(s.frame(t).moved) << at;
        EXPECT_EQ(s.position().ticks, 5000u) << at;
    }
}

TEST(SessionFrames, MoveWhilePlayingAndStopAtTheEnd) {
    Session s = open({4, 1, false}, 10s);
    EXPECT_TRUE(s.frame(10s + 500ms).moved);
    EXPECT_EQ(s.position().ticks, 4500u);
    EXPECT_FALSE(s.frame(10s + 500ms).moved) << "a second frame at the same moment moves nothing";
    EXPECT_TRUE(s.frame(12s).moved);
    EXPECT_EQ(s.position().ticks, 5000u);
    EXPECT_FALSE(s.playing());
    EXPECT_FALSE(s.frame(13s).moved);
}

TEST(SessionPlayButton, PausesWhereItIsAndFromTheEndPlaysFromTheStart) {
    Session s = open({1, 1, false}, 10s);
    s.playButton(10s + 250ms);
    EXPECT_FALSE(s.playing());
    EXPECT_EQ(s.position().ticks, 1250u) << "paused at the time of the press, shown at once";
    s.seekTo(1e9, 11s);
    EXPECT_EQ(s.position().ticks, 5000u);
    const Outcome again = s.playButton(11s);
    EXPECT_TRUE(again.moved);
    EXPECT_TRUE(s.playing());
    EXPECT_EQ(s.position().ticks, 0u);
}

struct ShareRow {
    const char* name;
    double share;
    std::uint64_t time;
};

class SessionSeekToShare : public testing::TestWithParam<ShareRow> {};

TEST_P(SessionSeekToShare, ShowsThatShareOfTheWay) {
    Session s = open({0, 1, true});
    s.seekToShare(GetParam().share, 1s);
    EXPECT_EQ(s.position().ticks, GetParam().time);
    EXPECT_EQ(s.shown(), Frame::at(s.player(), s.position()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SessionSeekToShare,
    testing::Values(ShareRow{"Start", 0, 0}, ShareRow{"Quarter", 0.25, 1250}, ShareRow{"End", 1, 5000},
                    ShareRow{"BelowTheStart", -0.5, 0}, ShareRow{"PastTheEnd", 7, 5000},
                    ShareRow{"NotANumber", std::numeric_limits<double>::quiet_NaN(), 0},
                    // The press and the release of 1.5 s: the time shows both run.
                    ShareRow{"AtTheTickOfTwoEvents", 0.3, 1500}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SessionSeekToShare, PlaysOnIfItWasPlaying) {
    Session s = open({0, 1, false}, 10s);
    s.seekToShare(0.5, 10s);
    s.frame(10s + 100ms);
    EXPECT_EQ(s.position().ticks, 2600u);
    EXPECT_TRUE(s.playing());
}

TEST(SessionKeys, TakeThePlayersKeysAndLeaveTheRest) {
    Session s = open({2, 1, true});
    EXPECT_FALSE(s.key({NamedKey::None, U'x', false}, 1s).handled);
    EXPECT_FALSE(s.key({NamedKey::None, U' ', false}, 1s).moved);
    EXPECT_TRUE(s.playing());
    const Outcome step = s.key({NamedKey::Right, 0, false}, 1s);
    EXPECT_TRUE(step.handled && step.moved);
    EXPECT_EQ(s.position().ticks, 3000u);
    EXPECT_TRUE(s.key({NamedKey::Escape, 0, false}, 1s).close);
}

// T and the take-over button pause where they are, and the live game goes
// on from the point shown.
TEST(SessionTakeOver, PausesAndGoesOnFromThePointShown) {
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "T" : "the button");
        Session s = open({1.2, 1, false});
        s.frame(1s + 300ms);  // playing on to 1.5 s, the press and its release run
        const Outcome outcome = byKey ? s.key({NamedKey::None, U'T', false}, 1s + 400ms) : s.takeOverButton(1s + 400ms);
        EXPECT_TRUE(outcome.handled && outcome.takeOver);
        EXPECT_FALSE(outcome.moved || outcome.close);
        EXPECT_FALSE(s.playing());
        EXPECT_FALSE(s.bar().playing);
        const TakeOver t = s.takeOver();
        EXPECT_EQ(t.time, 1500u);
        EXPECT_EQ(t.state, s.player().state(s.position()));
        EXPECT_TRUE(t.recording.ends_with("up 3600 3300 1 0\n")) << t.recording;
        EXPECT_TRUE(t.releases.empty());
    }
}

// While playing, screen readers hear the time once a second; once it
// stands still, the exact time.
TEST(SessionBar, SpokenTimeChangesOnceASecondWhilePlaying) {
    Session s = open({0, 1, false}, 10s);
    int changes = 0;
    std::string spoken = s.bar().spokenTime;
    // Frames 16 ms apart, the last at 13 s.
    for (int k = 0; k <= 188; ++k) {
        s.frame(std::min<Nanoseconds>(10s + k * 16ms, 13s));
        if (s.bar().spokenTime != spoken) ++changes, spoken = s.bar().spokenTime;
    }
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(spoken, "0:03.000 / 0:05.000");
    s.playButton(13s + 7ms);
    EXPECT_EQ(s.bar().spokenTime, "0:03.007 / 0:05.000");
    EXPECT_EQ(s.bar().time, "0:03.007 / 0:05.000");
}

}  // namespace
}  // namespace kullerfeld::player
