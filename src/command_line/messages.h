#pragma once

// Every text the program says about its command line and the files named
// on it, for every shell: the help, the version, a line it cannot read,
// a recording it cannot play and one it cannot make or write whole, and a
// session it could not save. A message about a file names the file as it
// was given, in double quotes.

#include <string>
#include <string_view>

namespace kullerfeld::command_line {

// What the program says before it ends at once: on standard output with
// status 0, on standard error with any other.
struct Said {
    int status = 0;
    std::string text;  // UTF-8 (on Linux, file names in it are their own bytes), with its line end

    [[nodiscard]] bool onStandardOutput() const { return status == 0; }
};

// --help and --version, status 0.
[[nodiscard]] Said help();
[[nodiscard]] Said version();

// A command line that cannot be read: what is wrong, and where to look,
// status 2.
[[nodiscard]] Said unreadable(std::string_view what);

// A recording named to play that does not play, status 2: the replay
// tool's message for the same file (`toolMessage`), said by this program,
// and for a line of it, with the file's name.
[[nodiscard]] Said cannotPlay(std::string_view file, std::string_view toolMessage);

// --record FILE cannot be made (status 2), or was not written whole
// (status 1); `why` is the system's reason.
[[nodiscard]] Said cannotCreate(std::string_view file, std::string_view why);
[[nodiscard]] Said notWrittenWhole(std::string_view file, std::string_view why);

// A session saved so far (Ctrl+S) that could not be written to `file`,
// told in the game's window while the game goes on; `why` is the system's
// reason. No line end: a message box shows it.
[[nodiscard]] std::string cannotSave(std::string_view file, std::string_view why);

}  // namespace kullerfeld::command_line
