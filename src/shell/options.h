#pragma once

// The program's command line, read before the toolkit starts so that
// --help and --version need no display: --record FILE, --play FILE and
// recordings to play as FILE arguments, with --at, --speed and --paused,
// --help, --version, and Qt's own platform options, which pass on to the
// application object. File names stay the bytes they were given as.

#include <QString>
#include <string>
#include <vector>

namespace kullerfeld::shell {

struct Options {
    std::string recordPath;  // empty: no recording
    // When set, the program prints `message` (to standard output for
    // status 0, to standard error otherwise) and ends with `status`.
    bool exitNow = false;
    int status = 0;
    QString message;
    // The player instead of the game: the recordings, each in a window of
    // its own (--play's first), and where and how they start.
    std::vector<std::string> playPaths;  // empty: the game
    double atSeconds = 0;
    double speed = 1;
    bool paused = false;
};

Options readOptions(int argc, char** argv);

}  // namespace kullerfeld::shell
