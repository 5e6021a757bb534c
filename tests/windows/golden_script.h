#pragma once

// A golden replay script and what its run must give, read as
// tests/replay/run_golden.cmake reads it: header lines
//   # exit: N         the exit status (default 0)
//   # stderr: TEXT    text that standard error must contain (any number)
//   # args: ARGS      the arguments instead of the script's path, split as
//                     CMake's separate_arguments(UNIX_COMMAND) splits them
// and the expected standard output in the .out file beside it (none: empty).
// Standard input is the script itself.

#include <filesystem>
#include <string>
#include <vector>

namespace kullerfeld::replay::golden {

struct Script {
    std::filesystem::path path;
    std::string name;  // the file's name up to its first dot
    std::vector<std::string> args;
    std::string exitStatus = "0";  // as written, compared as text like CMake does
    std::vector<std::string> stderrTexts;
    std::string output;
};

// Reads the script at `path` and its .out file.
Script readScript(const std::filesystem::path& path);

// The .replay files of a folder, sorted by name.
std::vector<std::filesystem::path> scriptsIn(const std::filesystem::path& folder);

// Words split as separate_arguments(UNIX_COMMAND): unquoted blanks separate,
// single and double quotes group, a backslash takes the next character as it is.
std::vector<std::string> splitCommand(const std::string& text);

}  // namespace kullerfeld::replay::golden
