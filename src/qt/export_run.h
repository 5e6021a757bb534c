#pragma once

#include "command_line/options.h"

namespace kullerfeld::qt {

// kullerfeld --export OUT ... FILE: the recording drawn frame by frame by
// the player's view and written to OUT, with no window and no display.
// `toolkitArgc` of `argv` are the toolkit's to read (those before a --).
// Returns the program's status, having said whatever there was to say.
[[nodiscard]] int runExport(int toolkitArgc, char** argv, const command_line::Options& options);

}  // namespace kullerfeld::qt
