#pragma once

#include <string>

namespace kullerfeld::replay {

// What is wrong with a line; thrown out of a command, reported with its number.
struct LineError {
    std::string what;
};

// An `expect` that does not hold: the key and both values.
struct ExpectationFailed {
    std::string what;
};

}  // namespace kullerfeld::replay
