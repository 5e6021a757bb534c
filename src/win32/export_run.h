#pragma once

// kullerfeld.exe --export OUT ... FILE: the recording drawn frame by frame
// by the player's view, never shown, into OUT. Says what the Linux program
// says, with the same statuses: 2 for a FILE that does not play, an --at
// past its end or an OUT that cannot be made; 1 for one not written whole;
// 0 and nothing said once it is in place. A progress line is redrawn on
// the console only where standard error is one. Ctrl+C, or the console
// closed, stops it and leaves no file.

#include "command_line/options.h"

namespace kullerfeld::win32 {

[[nodiscard]] int runExport(const command_line::Options& options);

// The status an export stopped by Ctrl+C ends with, as a shell's 128 + SIGINT.
inline constexpr int InterruptedStatus = 130;

}  // namespace kullerfeld::win32
