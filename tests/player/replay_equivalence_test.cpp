// The player's state at any point of a generated script is the state the
// replay tool reaches there, whatever order the points are asked in.

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "player/player.h"
#include "player/reference.h"
#include "player/script_gen.h"
#include "script/dump.h"

namespace kullerfeld {
namespace {

using player::Player;
using player::Position;

// A point of the script from two generated numbers: a time within the
// duration, and one of the points at that time.
Position pointOf(const Player& p, std::uint64_t timeSeed, std::size_t which) {
    const std::uint64_t time = p.duration() == 0 ? 0 : timeSeed % (p.duration() + 1);
    const auto points = testing::pointsAt(p, time);
    return points[which % points.size()];
}

Player loaded(const std::string& script) {
    auto loaded = Player::load(script);
    RC_ASSERT(loaded.error == std::string());
    RC_PRE(!loaded.player->earlyEnd());
    return std::move(*loaded.player);
}

RC_GTEST_PROP(PlayerReplay, StateAtAnyPointIsTheReplaysState,
              (const std::vector<testing::GenLine>& lines,
               const std::vector<std::pair<std::uint64_t, std::size_t>>& seeds)) {
    const std::string script = testing::scriptText(lines);
    Player p = loaded(script);
    for (const auto& [time, which] : seeds) {
        const Position at = pointOf(p, time, which);
        RC_ASSERT(script::dumpJson(p.state(at)) == testing::replayedDump(script, at));
    }
}

RC_GTEST_PROP(PlayerReplay, SeekingBackThenForthGivesTheSameStates,
              (const std::vector<testing::GenLine>& lines, std::vector<std::uint64_t> times)) {
    const std::string script = testing::scriptText(lines);
    Player p = loaded(script);
    std::sort(times.begin(), times.end(), [&](auto a, auto b) { return a % (p.duration() + 1) > b % (p.duration() + 1); });
    std::vector<std::string> backwards;
    for (std::uint64_t t : times) backwards.push_back(script::dumpJson(p.state(pointOf(p, t, 0))));
    // Forwards again, each point against a player that answers nothing else.
    for (std::size_t i = times.size(); i-- > 0;) {
        const Position at = pointOf(p, times[i], 0);
        Player fresh = loaded(script);
        const std::string alone = script::dumpJson(fresh.state(at));
        RC_ASSERT(script::dumpJson(p.state(at)) == alone);
        RC_ASSERT(backwards[i] == alone);
    }
}

RC_GTEST_PROP(PlayerReplay, StateAtTheEndIsTheWholeReplaysState, (const std::vector<testing::GenLine>& lines)) {
    const std::string script = testing::scriptText(lines);
    Player p = loaded(script);
    const Position end = p.positionAt(p.duration());
    RC_ASSERT(end.events == p.events().size());
    RC_ASSERT(script::dumpJson(p.state(end)) == testing::replayedDump(script, {~std::uint64_t{0}, ~std::size_t{0}}));
}

}  // namespace
}  // namespace kullerfeld
