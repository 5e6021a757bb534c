#pragma once

// Reads replay scripts: a line at a time into what it runs (an event record,
// a fixture, a dump or a check), and runs it against a Playfield started as
// the window starts it: load, then the first resize at the design size.
// The replay tool, the tests and the player all read scripts through here.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "playfield/playfield.h"
#include "script/event.h"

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

// One line as read. Ticks, window sizes, pointer gestures, double-clicks
// and slider moves become the program's event records; `set` is read as it
// runs, since what it takes depends on its name.
struct Line {
    enum class Kind : std::uint8_t { Blank, Event, Set, Dump, Expect };
    Kind kind = Kind::Blank;
    script::Event event;      // Event
    std::string_view json;    // Expect: the object's text, a view into the line
};

// The line without the carriage return that may stand before its line end.
[[nodiscard]] std::string_view withoutCarriageReturn(std::string_view text);

// Reads one line (without its line end or carriage return). Blank lines and
// comments are Blank. Throws LineError for a line that cannot be read.
[[nodiscard]] Line readLine(std::string_view text, const Options& options = {});

// Runs a line read from `text` on the playfield: the event's handler, the
// fixture, the dump (one line on `out`) or the check. Throws LineError for a
// `set` or `expect` that cannot be read, ExpectationFailed for an `expect`
// that does not hold, SingleOverflow for a sum that leaves single precision.
void runLine(Playfield& pf, const Line& line, std::string_view text, std::ostream& out);

// `set NAME VALUE...`: stores the values and runs no handler. Throws LineError.
void runSet(Playfield& pf, std::string_view text);

// The replay tool's messages for a line that ends a run, without a line end.
[[nodiscard]] std::string badLineMessage(std::uint64_t number, std::string_view what);
[[nodiscard]] std::string failedExpectMessage(std::uint64_t number, std::string_view what);
[[nodiscard]] std::string overflowMessage(std::uint64_t number);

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
