#pragma once

// Runs a replay script against a Playfield started as the window starts it:
// load, then the first resize at the design size.

#include <cstdint>
#include <iosfwd>
#include <limits>

namespace kullerfeld::replay {

enum ExitStatus : int {
    Completed = 0,
    BadInput = 2,       // a line that cannot be read, or a file that cannot be opened
    OutOfRange = 3,     // a sum left the range of single precision
};

struct Options {
    // Largest count one `tick` line may run; larger counts are bad input.
    // Only the fuzzer lowers it, so that no input runs for long.
    std::uint64_t maxTicks = 1'000'000'000'000;
};

ExitStatus run(std::istream& script, std::ostream& out, std::ostream& err, const Options& options = {});

}  // namespace kullerfeld::replay
