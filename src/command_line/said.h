#pragma once

// What the program says before it ends at once: on standard output with
// status 0, on standard error with any other.

#include <string>

namespace kullerfeld::command_line {

struct Said {
    int status = 0;
    std::string text;  // UTF-8 (on Linux, file names in it are their own bytes), with its line end

    [[nodiscard]] bool onStandardOutput() const { return status == 0; }
};

}  // namespace kullerfeld::command_line
