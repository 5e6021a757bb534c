#pragma once

// The state at a point of a script as the replay tool reaches it: the
// script's lines fed to a replay Session from the start, the tick line that
// the point falls into cut short. The player must answer the same.

#include <sstream>
#include <string>
#include <vector>

#include "player/player.h"
#include "script/dump.h"
#include "script/script.h"

namespace kullerfeld::testing {

// A script's lines, each with the ticks it runs (`tick` lines) or whether
// it is an event (any other line but blanks and comments).
struct ScriptLine {
    std::string text;
    std::uint64_t ticks = 0;
    bool event = false;
};

inline std::vector<ScriptLine> scriptLines(const std::string& script) {
    std::vector<ScriptLine> lines;
    std::istringstream in(script);
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream words(text);
        std::string command, count;
        words >> command >> count;
        ScriptLine line{text, 0, false};
        if (command == "tick") {
            line.ticks = count.empty() ? 1 : std::stoull(count);
        } else if (!command.empty() && command[0] != '#') {
            line.event = true;
        }
        lines.push_back(line);
    }
    return lines;
}

// The dump of the state the replay tool leaves at point `at` (one the
// script reaches). An `expect` that does not hold does not stop it here.
inline std::string replayedDump(const std::string& script, player::Position at) {
    replay::Session session;
    std::ostringstream out, err;
    std::uint64_t ticks = 0;
    std::size_t events = 0;
    std::uint64_t number = 1;
    for (const ScriptLine& line : scriptLines(script)) {
        if (line.event && events == at.events) break;
        if (line.ticks > 0 && ticks + line.ticks >= at.ticks && events == at.events) {
            session.line("tick " + std::to_string(at.ticks - ticks), number, out, err);
            ticks = at.ticks;
            break;
        }
        session.line(line.text, number++, out, err);
        ticks += line.ticks;
        if (line.event) ++events;
    }
    return script::dumpJson(session.state());
}

// Every point that the script reaches at time `time`: from the one before
// the events at that time to the one after them.
inline std::vector<player::Position> pointsAt(const player::Player& p, std::uint64_t time) {
    std::vector<player::Position> points;
    std::size_t ran = 0;
    while (ran < p.events().size() && p.events()[ran].time < time) ++ran;
    do {
        points.push_back({time, ran});
    } while (ran < p.events().size() && p.events()[ran++].time == time);
    return points;
}

}  // namespace kullerfeld::testing
