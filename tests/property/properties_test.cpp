// Properties over generated event sequences (RapidCheck; the number of cases
// comes from RC_PARAMS, 1000 in make test).

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "script/dump.h"
#include "generators.h"
#include "script/script.h"
#include "support/invariants.h"

namespace kullerfeld {
namespace {

using testing::Event;

// The check runs after each event, not just at the end, so a state that breaks and later recovers
// still fails the property. An empty string means that nothing is broken, and otherwise the text
// appears in the failure.
RC_GTEST_PROP(Properties, EveryEventKeepsTheInvariants, (const std::vector<Event>& events)) {
    Playfield pf = startedPlayfield();
    for (const Event& e : events) {
        const auto applied = testing::apply(pf, e);
        RC_ASSERT(testing::brokenAfter(pf, applied) == std::string());
    }
}

// The dump's keys with their number words, in order.
std::vector<std::pair<std::string, std::vector<std::string>>> parseDump(const std::string& json) {
    std::vector<std::pair<std::string, std::vector<std::string>>> fields;
    std::size_t at = 0;
    while ((at = json.find('"', at)) != std::string::npos) {
        const std::size_t end = json.find('"', at + 1);
        std::pair<std::string, std::vector<std::string>> field{json.substr(at + 1, end - at - 1), {}};
        // Skips the closing quote and the colon, to land on the value's first character.
        std::size_t v = end + 2;
        const bool array = json[v] == '[';
        if (array) ++v;
        while (true) {
            const std::size_t stop = json.find_first_of(",]}", v);
            field.second.push_back(json.substr(v, stop - v));
            v = stop + 1;
            // A single number ends at its first comma or brace, an array only at its bracket:
            // [0,0,0] gives three words and stops there.
            if (!array || json[stop] == ']') break;
        }
        fields.push_back(std::move(field));
        at = v;
    }
    return fields;
}

RC_GTEST_PROP(Properties, ADumpFedBackThroughSetGivesTheSameDump, (const std::vector<Event>& events)) {
    Playfield pf = startedPlayfield();
    for (const Event& e : events) testing::apply(pf, e);
    const std::string dump = script::dumpJson(pf);

    std::map<std::string, std::vector<std::string>> f;
    // The names used below must match the dump's keys, because looking up a missing one would
    // create an empty list with no first word.
    for (auto& [key, words] : parseDump(dump)) f[key] = words;
    std::ostringstream script;
    // The window line has to come first: it runs the resize handler, and the set lines after it
    // overwrite whatever that moved.
    script << "window " << f["ClientWidth"][0] << ' ' << f["ClientHeight"][0] << ' ' << f["OuterWidth"][0] << ' '
           << f["OuterHeight"][0] << '\n';
    for (const char* rect : {"Ball", "Hind1", "Hind2", "Hind3", "Hind4", "Hind5", "Slid"}) {
        script << "set " << rect;
        for (const auto& w : f[rect]) script << ' ' << w;
        script << '\n';
    }
    for (const char* one : {"Value", "Pointer", "SpeedX", "SpeedY", "DragIndex", "SizeMode", "SizeX", "SizeY",
                            "PointerX", "PointerY"}) {
        script << "set " << one << ' ' << f[one][0] << '\n';
    }
    // The script counts obstacles from 1 and the parsed arrays from 0, hence the k - 1.
    for (int k = 1; k <= 5; ++k) {
        script << "set DragX " << k << ' ' << f["DragX"][std::size_t(k - 1)] << '\n';
        script << "set DragY " << k << ' ' << f["DragY"][std::size_t(k - 1)] << '\n';
    }
    script << "dump\n";

    std::istringstream in(script.str());
    std::ostringstream out, err;
    RC_ASSERT(replay::run(in, out, err) == replay::Completed);
    RC_ASSERT(out.str() == dump + "\n");
}

}  // namespace
}  // namespace kullerfeld
