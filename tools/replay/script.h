#pragma once

// Runs a replay script against a Playfield started as the window starts it:
// load, then the first resize at the design size.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "playfield/playfield.h"

namespace kullerfeld::replay {

enum ExitStatus : int {
    Completed = 0,
    BadInput = 2,       // a line that cannot be read, or a file that cannot be opened
    OutOfRange = 3,     // a sum left the range of single precision
    ExpectFailed = 4,   // an `expect` line did not hold
};

struct Options {
    // Largest count one `tick` line may run; larger counts are bad input.
    // Only the fuzzer lowers it, so that no input runs for long.
    std::uint64_t maxTicks = 1'000'000'000'000;
};

// One script, a line at a time.
class Session {
public:
    explicit Session(const Options& options = {});

    // Runs one line (without its line end) as line `number`: Completed, or
    // the status that ends the run, with its message written to `err`.
    ExitStatus line(std::string_view text, std::uint64_t number, std::ostream& out, std::ostream& err);

    [[nodiscard]] const Playfield& state() const { return pf_; }

private:
    Playfield pf_;
    Options options_;
};

ExitStatus run(std::istream& script, std::ostream& out, std::ostream& err, const Options& options = {});

}  // namespace kullerfeld::replay
