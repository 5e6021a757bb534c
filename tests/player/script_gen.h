#pragma once

// Generated scripts: the property tests' event sequences written as script
// lines (positions resolved against the state as it runs), mixed with the
// lines a hand-written script has besides: comments, blanks, dumps, checks,
// fixtures and long runs of ticks.

#include <rapidcheck.h>

#include <string>
#include <vector>

#include "property/generators.h"
#include "script/event.h"
#include "script/script.h"

namespace kullerfeld::testing {

enum class Extra : std::uint8_t { None, Comment, Blank, Dump, Expect, SetSpeedY, SetWindow, LongTicks };

struct GenLine {
    Extra extra = Extra::None;
    Event event;            // Extra::None
    std::uint32_t number = 0;  // a fixture's value, or a long run's ticks
};

inline std::string scriptText(const std::vector<GenLine>& lines) {
    Playfield pf = startedPlayfield();
    std::string text;
    for (const GenLine& g : lines) {
        std::string line;
        switch (g.extra) {
            case Extra::None: {
                const script::Event e = resolved(pf, g.event);
                script::appendLine(line, e);
                script::run(pf, e);
                break;
            }
            case Extra::Comment: line = "  # a comment"; break;
            case Extra::Blank: line = " \t"; break;
            case Extra::Dump: line = "dump"; break;
            case Extra::Expect: line = "expect {\"Value\":" + std::to_string(g.number % 101) + "}"; break;
            case Extra::SetSpeedY: line = "set SpeedY " + std::to_string(int(g.number % 41) - 20) + ".5"; break;
            case Extra::SetWindow:
                line = "set Window " + std::to_string(g.number % 9000) + " 6000 9000 7000";
                break;
            case Extra::LongTicks: line = "tick " + std::to_string(500 + g.number % 4000); break;
        }
        if (g.extra == Extra::SetSpeedY || g.extra == Extra::SetWindow) replay::runSet(pf, line);
        text += line + '\n';
    }
    return text;
}

}  // namespace kullerfeld::testing

namespace rc {

template <>
struct Arbitrary<kullerfeld::testing::GenLine> {
    static Gen<kullerfeld::testing::GenLine> arbitrary() {
        using kullerfeld::testing::Extra;
        using kullerfeld::testing::GenLine;
        const auto extra = [](Extra e) {
            return gen::build<GenLine>(gen::set(&GenLine::extra, gen::just(e)),
                                       gen::set(&GenLine::number, gen::arbitrary<std::uint32_t>()));
        };
        return gen::weightedOneOf<GenLine>({
            {12, gen::build<GenLine>(gen::set(&GenLine::event))},
            {1, extra(Extra::Comment)},
            {1, extra(Extra::Blank)},
            {1, extra(Extra::Dump)},
            {1, extra(Extra::Expect)},
            {1, extra(Extra::SetSpeedY)},
            {1, extra(Extra::SetWindow)},
            {2, extra(Extra::LongTicks)},
        });
    }
};

}  // namespace rc
