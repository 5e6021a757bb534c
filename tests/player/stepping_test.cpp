// Stepping through a script by its events, and the points of its timeline.

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <string>
#include <vector>

#include "player/playback.h"
#include "player/player.h"
#include "player/reference.h"
#include "player/script_gen.h"

namespace kullerfeld {
namespace {

using player::Player;
using player::Position;

Player loaded(const std::string& script) {
    auto loaded = Player::load(script);
    if (!loaded.player) throw std::runtime_error(loaded.error);
    return std::move(*loaded.player);
}

// The script's events are its lines but ticks, blanks and comments, in order,
// each at the ticks of the lines before it.
void expectEventsOf(const Player& p, const std::string& script) {
    std::vector<player::Event> want;
    std::uint64_t number = 0, ticks = 0;
    for (const auto& line : testing::scriptLines(script)) {
        ++number;
        ticks += line.ticks;
        if (line.event) want.push_back({ticks, number, line.text});
    }
    RC_ASSERT(p.events().size() == want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        RC_ASSERT(p.events()[i].time == want[i].time);
        RC_ASSERT(p.events()[i].line == want[i].line);
        RC_ASSERT(p.events()[i].text == want[i].text);
    }
}

RC_GTEST_PROP(PlayerStepping, EveryEventOnceInEachDirection, (const std::vector<testing::GenLine>& lines)) {
    const std::string script = testing::scriptText(lines);
    const Player p = loaded(script);
    expectEventsOf(p, script);
    const std::size_t n = p.events().size();

    std::vector<Position> forwards;
    for (auto at = p.nextEvent({0, 0}); at; at = p.nextEvent(*at)) forwards.push_back(*at);
    RC_ASSERT(forwards.size() == n);
    for (std::size_t k = 0; k < n; ++k) RC_ASSERT(forwards[k] == (Position{p.events()[k].time, k + 1}));

    // Backwards from the end: the end shows the last event when no tick
    // follows it, and stepping visits every other one down to the first.
    const Position end = p.positionAt(p.duration());
    std::vector<Position> backwards;
    if (n > 0 && end == forwards.back()) backwards.push_back(end);
    for (auto at = p.previousEvent(end); at; at = p.previousEvent(*at)) backwards.push_back(*at);
    RC_ASSERT(std::vector<Position>(backwards.rbegin(), backwards.rend()) == forwards);
}

struct PointCase {
    const char* name;
    const char* script;
    std::uint64_t time;
    Position point;                   // positionAt(time)
    std::optional<Position> next, previous;
};

const PointCase PointCases[] = {
    {"EventsBeforeTheFirstTickRunAtZero", "dump\nset Value 20\ntick 5\n", 0, {0, 2}, std::nullopt, Position{0, 1}},
    {"InsideATickLine", "dump\ntick 5\ndump\ntick 5\n", 3, {3, 1}, Position{5, 2}, Position{0, 1}},
    {"AtTheTickBeforeEvents", "tick 5\ndump\ndump\ntick 2\n", 5, {5, 2}, std::nullopt, Position{5, 1}},
    {"ClampedToTheDuration", "tick 5\ndump\n", 99, {5, 1}, std::nullopt, std::nullopt},
    {"NoEventsAtAll", "# only ticks\ntick 7\n\n", 4, {4, 0}, std::nullopt, std::nullopt},
    {"EmptyScript", "", 0, {0, 0}, std::nullopt, std::nullopt},
    {"CommentsAndBlanksAreNoEvents", "tick\n# x\n\ndump\n", 0, {0, 0}, Position{1, 1}, std::nullopt},
};

class Points : public ::testing::TestWithParam<PointCase> {};

TEST_P(Points, PositionAndNeighbouringEvents) {
    const PointCase& c = GetParam();
    const Player p = loaded(c.script);
    const Position at = p.positionAt(c.time);
    EXPECT_EQ(at.ticks, c.point.ticks);
    EXPECT_EQ(at.events, c.point.events);
    EXPECT_EQ(p.nextEvent(at), c.next);
    EXPECT_EQ(p.previousEvent(at), c.previous);
}

INSTANTIATE_TEST_SUITE_P(Cases, Points, ::testing::ValuesIn(PointCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Points, ANonsensePointIsTakenAsTheNearestAtItsTime) {
    const std::string script = "tick 5\nmove 100 200\ntick 5\n";
    Player p = loaded(script);
    // Ten events at tick 2: none has run by then.
    EXPECT_EQ(script::dumpJson(p.state({2, 10})), testing::replayedDump(script, {2, 0}));
    EXPECT_EQ(p.pointer({2, 10}).known, false);
    // No events at tick 7: the move has run.
    EXPECT_EQ(p.pointer({7, 0}).x, 100);
}

}  // namespace

// The time as the bars show it: minutes without a bound, then seconds and
// milliseconds always in full.
TEST(PlayerTime, AsTheBarsShowIt) {
    const std::pair<std::uint64_t, const char*> rows[] = {
        {0, "0:00.000"}, {7, "0:00.007"}, {1500, "0:01.500"}, {59999, "0:59.999"},
        {60000, "1:00.000"}, {3600000, "60:00.000"}, {~std::uint64_t{0}, "307445734561825:51.615"},
    };
    for (const auto& [ms, text] : rows) EXPECT_EQ(kullerfeld::player::formatTime(ms), text) << ms;
}

}  // namespace kullerfeld
