#pragma once

#include <string>
#include <string_view>

namespace kullerfeld::replay {

// What is wrong with a line; thrown out of a command, reported with its number.
struct LineError {
    std::string what;
};

// An `expect` that does not hold: the key and both values.
struct ExpectationFailed {
    std::string what;
};

// A word of a line as a message quotes it. A line may be as long as its
// file (a picture opened by mistake is one), and a message quoting all of
// it would be as large: a long word is quoted by its start, cut between
// two characters, and its length in bytes.
std::string quoted(std::string_view word);

// How every message of the replay tool begins.
inline constexpr std::string_view ToolName = "kullerfeld-replay: ";

// What the replay tool says of a file it cannot read, named as it was
// given; the players say the very same of a recording they cannot open.
std::string cannotOpen(std::string_view name);
std::string isADirectory(std::string_view name);

}  // namespace kullerfeld::replay
