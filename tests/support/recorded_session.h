#pragma once

// A session as the recorder writes it: 5 s with a drag of Hind3, a resize
// of the window, a double-click and slider changes, and its closing check
// (the replay tool's state at its end, unless `closing` stands instead).
// Every player window is tested on it, so that the shells play the same
// recording.

#include <cstdint>
#include <sstream>
#include <string>

#include "script/dump.h"
#include "script/script.h"

namespace kullerfeld::testing {

inline std::string recordedSession(const char* closing = nullptr) {
    std::string script =
        "window 8310 7290 8430 7800\n"
        "tick 800\nmove 3600 3300 0 0\ntick 200\ndown 3600 3300 1 0\ntick 100\nmove 4200 3600 1 0\n"
        "tick 100\nup 4200 3600 1 0\ntick 800\nslider 40\ntick 1000\nwindow 6000 4500 6120 5010\n"
        "tick 500\nmove 1500 1500 0 0\ntick 10\ndown 1500 1500 1 0\nup 1500 1500 1 0\ntick 40\ndblclick\n"
        "up 1500 1500 1 0\ntick 1450\n";
    if (closing) return script + closing;
    replay::Session replayed;
    std::istringstream in(script);
    std::ostringstream out, err;
    std::uint64_t n = 1;
    for (std::string line; std::getline(in, line); ++n) replayed.line(line, n, out, err);
    return script + "expect " + script::dumpJson(replayed.state()) + "\n";
}

}  // namespace kullerfeld::testing
