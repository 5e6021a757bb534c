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
};

// `arguments` without the program's name.
[[nodiscard]] Options readOptions(const std::vector<std::wstring>& arguments);

}  // namespace kullerfeld::win32
