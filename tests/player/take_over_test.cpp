// Taking over from a recording: the live game starts from the very state a
// replay of the script up to that point leaves, its recording starts with
// the script's own lines up to there, and the session taken over replays
// whole, across the join.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "command_line/recording.h"
#include "pacing/driver.h"
#include "player/take_over.h"
#include "playfield/layout.h"
#include "script/script.h"

namespace kullerfeld::player {
namespace {

std::string at(const Rect& r) {
    // The middle of an obstacle, in whole pixels of 15 twips.
    const auto whole = [](float v) { return std::to_string(15 * static_cast<int>(v / 15)); };
    return whole(r.Left + r.Width / 2) + " " + whole(r.Top + r.Height / 2);
}

// A session as a recorder writes one, a flush splitting a run of ticks, a
// drag of Hind3 held across a stretch, and a `dump` the prefix leaves out.
std::string script() {
    const Playfield pf = startedPlayfield();
    const std::string on3 = at(pf.hind(3));
    return "# Kullerfeld session; replay with: kullerfeld-replay FILE\n"
           "window 8310 7290 8430 7800\n"
           "tick 500\n"
           "tick 250\n"
           "move " + on3 + " 0 0\n"
           "tick 30\n"
           "down " + on3 + " 1 0\n"
           "move 4005 3300 1 0\n"
           "tick 400\n"
           "dump\n"
           "up 4005 3300 1 0\n"
           "window 9000 7000 9120 7510\n"
           "tick 20\n"
           "slider 60\n"
           "dblclick\n"
           "tick 1000\n"
           "expect {\"SpeedX\":1}\n";  // an old end's check, which does not hold
}

Player load(const std::string& text) {
    auto loaded = Player::load(text);
    EXPECT_TRUE(loaded.player) << loaded.error;
    return std::move(*loaded.player);
}

// The state a plain replay of `text` leaves, and its status.
std::pair<Playfield, int> replayOf(const std::string& text) {
    replay::Session session;
    std::istringstream in(text);
    std::ostringstream out, err;
    std::uint64_t number = 1;
    int status = replay::Completed;
    for (std::string line; std::getline(in, line) && status == replay::Completed; ++number) {
        status = session.line(line, number, out, err);
    }
    return {session.state(), status};
}

struct MomentRow {
    const char* name;
    Position at;
    const char* lastLine;  // how the prefix's last line starts
    int held;              // buttons released on taking over
};

class TakeOverAt : public ::testing::TestWithParam<MomentRow> {};

TEST_P(TakeOverAt, StartsFromTheStateAReplayOfItsLinesLeaves) {
    const MomentRow& row = GetParam();
    Player player = load(script());
    const TakeOver t = takeOver(player, row.at);
    const auto [replayed, status] = replayOf(t.recording);
    EXPECT_EQ(status, replay::Completed) << t.recording;
    EXPECT_EQ(t.state, replayed) << t.recording;
    EXPECT_EQ(t.state, player.state(row.at));
    const std::size_t last = t.recording.rfind('\n', t.recording.size() - 2) + 1;
    EXPECT_TRUE(t.recording.substr(last).starts_with(row.lastLine)) << t.recording;
    EXPECT_EQ(t.recording.find("dump"), std::string::npos);
    EXPECT_EQ(t.recording.find("expect"), std::string::npos);
    ASSERT_EQ(t.releases.size(), static_cast<std::size_t>(row.held));
    if (row.held > 0) {
        const Pointer pointer = player.pointer(row.at);
        EXPECT_EQ(t.releases[0].kind, script::Event::Kind::Up);
        EXPECT_EQ(t.releases[0].button, 1);
        EXPECT_EQ(t.releases[0].x, pointer.x);
        EXPECT_EQ(t.releases[0].y, pointer.y);
    }
    // Every line kept is the script's own, in its order.
    const std::string original = script();
    std::size_t from = 0;
    std::istringstream lines(t.recording);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("tick ") && original.find(line + "\n", from) == std::string::npos) {
            continue;  // the tick line cut at the point
        }
        const std::size_t found = original.find(line + "\n", from);
        ASSERT_NE(found, std::string::npos) << line;
        from = found + line.size() + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, TakeOverAt,
    ::testing::Values(MomentRow{"AtTheStart", {0, 1}, "window 8310 7290 8430 7800", 0},
                      MomentRow{"InsideATickLine", {600, 1}, "tick 100", 0},
                      MomentRow{"BetweenTwoTickLinesOfOneRun", {500, 1}, "tick 500", 0},
                      MomentRow{"BetweenTwoEventsOfOneTick", {780, 3}, "down ", 1},
                      MomentRow{"HoldingTheButton", {1000, 4}, "tick 220", 1},
                      MomentRow{"RightAfterAResize", {1180, 7}, "window 9000 7000 9120 7510", 0},
                      MomentRow{"AtTheEnd", {2200, 10}, "tick 1000", 0},
                      MomentRow{"PastTheEnd", {99999, 10}, "tick 1000", 0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(TakeOver, ASessionTakenOverReplaysWholeAcrossTheJoin) {
    Player player = load(script());
    const Position point{1000, 4};  // holding Hind3
    TakeOver t = takeOver(player, point);
    command_line::Recording recording(command_line::Recording::GoingOn::from(t));
    pacing::Driver driver(t.state);
    driver.setRecorder(&recording.recorder());
    for (const script::Event& release : t.releases) driver.run(release);
    EXPECT_EQ(driver.playfield().DragIndex, startedPlayfield().DragIndex) << "the live game never starts mid-drag";
    driver.run(script::Event::tickBatch(250));
    driver.run(script::Event::pointer(script::Event::Kind::Move, 0, 0, 1500, 1500));
    driver.run(script::Event::slider(20));
    driver.run(script::Event::tickBatch(75));
    recording.finish(driver.playfield());

    const std::string whole = recording.kept().text();
    EXPECT_TRUE(whole.starts_with(t.recording)) << whole;
    EXPECT_NE(whole.find(t.recording + "up 4005 3300 1 0\n"), std::string::npos) << whole;
    const auto [replayed, status] = replayOf(whole);
    EXPECT_EQ(status, replay::Completed) << whole;
    EXPECT_EQ(replayed, driver.playfield());
    // The player plays it across the join: at the point the state taken
    // over, and at the end the live one.
    Player again = load(whole);
    EXPECT_EQ(again.duration(), 1000U + 250U + 75U);
    EXPECT_EQ(again.state({1000, 3}), t.state);
    EXPECT_EQ(again.stateAt(again.duration()), driver.playfield());
}

// --take-over's --at: the nearest millisecond, with every event at it run
// (the drag's press and move at 0.78 s); without it or past the end, the
// end, however far past.
TEST(TakeOver, TheCommandLinesSecondsAreAPointOfTheScript) {
    Player player = load(script());
    ASSERT_EQ(player.duration(), 2200u);
    const Position end = player.positionAt(2200);
    EXPECT_EQ(takeOverPoint(player, std::nullopt), end);
    const struct {
        double seconds;
        std::uint64_t ticks;
    } rows[] = {{0, 0}, {0.78, 780}, {0.7804, 780}, {0.7806, 781}, {2.038, 2038}, {2.2, 2200}, {3, 2200}, {1e30, 2200}};
    for (const auto& row : rows) {
        const Position at = takeOverPoint(player, row.seconds);
        EXPECT_EQ(at, player.positionAt(row.ticks)) << row.seconds;
        EXPECT_EQ(at.ticks, row.ticks) << row.seconds;
    }
    // The window line, the move, the press and the move of the drag.
    EXPECT_EQ(takeOverPoint(player, 0.78).events, 4u);
    EXPECT_EQ(takeOverPoint(player, 1e30), end);
}

TEST(TakeOver, IsAnnouncedWithItsTime) {
    EXPECT_EQ(takeOverAnnouncement(83456), "The game goes on from the recording at 1:23.456.");
}

}  // namespace
}  // namespace kullerfeld::player
