// Long scripts: runs of ticks whose motion repeats play without running
// every tick, and the checkpoints keep to a fixed amount of memory.

#include <gtest/gtest.h>

#include <string>

#include "player/player.h"
#include "player/reference.h"
#include "script/dump.h"

namespace kullerfeld {
namespace {

using player::Player;

Player loaded(const std::string& script) {
    auto loaded = Player::load(script);
    if (!loaded.player) throw std::runtime_error(loaded.error);
    return std::move(*loaded.player);
}

struct RunCase {
    const char* name;
    const char* before;  // lines before the long run
};

// The ball from the start bouncing around the window and the obstacles;
// held in place; and turning every tick outside the window.
const RunCase RunCases[] = {
    {"Bouncing", ""},
    {"Still", "set SpeedX 0\nset SpeedY 0\n"},
    {"TurningOutside", "set Ball -5000 -5000 255 255\n"},
};

class LongRun : public ::testing::TestWithParam<RunCase> {};

// Points far into a run of two million ticks, against the replay tool
// running every one of them; then a run of 10^12 ticks, read at once.
TEST_P(LongRun, PointsFarIntoTheRunAreTheReplaysStates) {
    const std::string script = std::string(GetParam().before) + "tick 2000000\ndblclick\ntick 3\n";
    Player p = loaded(script);
    const std::size_t events = p.events().size();
    for (std::uint64_t t : {std::uint64_t{1'999'999}, std::uint64_t{1'234'567}, std::uint64_t{2'000'003}}) {
        const player::Position at = p.positionAt(t);
        EXPECT_EQ(script::dumpJson(p.state(at)), testing::replayedDump(script, at)) << t;
    }
    EXPECT_EQ(p.events().size(), events);
}

TEST_P(LongRun, ATrillionTicksLoadAndSeek) {
    const std::string script = std::string(GetParam().before) + "tick 1000000000000\ndump\n";
    Player p = loaded(script);
    EXPECT_EQ(p.duration(), 1'000'000'000'000u);
    EXPECT_LE(p.checkpointBytes(), std::size_t{2} << 20);
    // Seeking anywhere in it runs a checkpoint's distance: the answers agree
    // with carrying the state there tick by tick from a point before.
    const Playfield far = p.stateAt(999'999'999'999);
    Playfield next = far;
    script::run(next, script::Event::tickBatch(1));
    EXPECT_EQ(script::dumpJson(p.stateAt(1'000'000'000'000)), script::dumpJson(next));
}

INSTANTIATE_TEST_SUITE_P(Cases, LongRun, ::testing::ValuesIn(RunCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Checkpoints, ManyEventsAndTicksKeepToTwoMebibytes) {
    // 12,000 seconds of ticks with an event every second, far beyond the
    // checkpoints' count at their first spacing.
    std::string script;
    for (int s = 0; s < 12'000; ++s) script += "tick 1000\nmove " + std::to_string(s % 8000) + " 100 0 0\n";
    Player p = loaded(script);
    EXPECT_EQ(p.duration(), 12'000'000u);
    EXPECT_LE(p.checkpointBytes(), std::size_t{2} << 20);
    for (std::uint64_t t : {std::uint64_t{11'999'999}, std::uint64_t{5'000'500}}) {
        const player::Position at = p.positionAt(t);
        EXPECT_EQ(script::dumpJson(p.state(at)), testing::replayedDump(script, at)) << t;
    }
}

}  // namespace
}  // namespace kullerfeld
