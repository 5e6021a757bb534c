#pragma once

// The program's command line, read before the toolkit starts so that
// --help and --version need no display: --record FILE, --play FILE with
// --at, --speed and --paused, --help, --version,
// and Qt's own platform options, which pass on to the application object.

#include <QString>

namespace kullerfeld::shell {

struct Options {
    QString recordPath;  // empty: no recording
    // When set, the program prints `message` (to standard output for
    // status 0, to standard error otherwise) and ends with `status`.
    bool exitNow = false;
    int status = 0;
    QString message;
    // The player instead of the game: the recording, where and how it starts.
    QString playPath;  // empty: the game
    double atSeconds = 0;
    double speed = 1;
    bool paused = false;
};

Options readOptions(int argc, char** argv);

}  // namespace kullerfeld::shell
