#pragma once

// The program's command line, read once for every shell before any window
// shows: --record FILE, --play FILE and recordings to play as FILE
// arguments, with --at, --speed and --paused, --take-over FILE with --at,
// --export OUT FILE with --fps, --at, --until, --speed and --scale, --help
// and --version. Words
// are UTF-8 (on Linux, a file name's own bytes, whatever they are, and
// kept so); a long option takes one dash or two, and its value after "=" or
// as the next word; "--" ends the options.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "messages.h"
#include "player/export_plan.h"
#include "player/start.h"

namespace kullerfeld::command_line {

// A toolkit's own options (Qt's -platform NAME, -reverse, ...): accepted
// here and left for the toolkit to act on.
struct ToolkitOptions {
    std::vector<std::string_view> withValue;
    std::vector<std::string_view> flags;
};

struct Options {
    // Set for --help, --version and a line that cannot be read: the program
    // says it and ends, before any window shows and any file is touched.
    std::optional<Said> exit;
    std::string recordPath;  // empty: no recording
    // Recordings to play, each in a player window of its own, in the order
    // given (--play FILE and every FILE alike); none: the game.
    std::vector<std::string> playPaths;
    player::PlayerStart start;
    // --take-over FILE: a live game that goes on from the recording FILE,
    // at --at's seconds into it, or, with none, at its end.
    std::string takeOverPath;  // empty: none
    std::optional<double> takeOverAtSeconds;
    // --export OUT: the one recording to play (playPaths) drawn into OUT,
    // in the format its name asks for, at `exportRate` frames a second,
    // from start.atSeconds to --until (none: the end) at start.speed, each
    // frame `exportScale` times the recording's pixels; no window.
    std::string exportPath;  // empty: none
    player::ExportFormat exportFormat = player::ExportFormat::Gif;
    int exportRate = 0;
    std::optional<double> exportUntilSeconds;
    double exportScale = 1;
};

// `arguments` without the program's name.
[[nodiscard]] Options readOptions(const std::vector<std::string>& arguments, const ToolkitOptions& toolkit = {});

}  // namespace kullerfeld::command_line
