#pragma once

// The command line, read as the Linux program reads it: the same options,
// the same messages, status 2 for a line that cannot be read.

#include <string>
#include <vector>

namespace kullerfeld::win32 {

struct Options {
    std::wstring recordPath;  // empty: no recording
    bool exitNow = false;     // --help, --version, or a line that cannot be read
    int status = 0;
    std::wstring message;     // for standard output (status 0) or standard error
    // Recordings to play, each in a player window of its own, in the order
    // given (--play FILE and every FILE alike); none: the game.
    std::vector<std::wstring> playPaths;
    double atSeconds = 0;
    double speed = 1;
    bool paused = false;
};

// `arguments` without the program's name.
[[nodiscard]] Options readOptions(const std::vector<std::wstring>& arguments);

}  // namespace kullerfeld::win32
