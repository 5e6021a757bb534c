#pragma once

// Ticks as a function of time: the playfield at any moment is the playfield
// after one tick of Timer1 for every whole millisecond that has come due
// since the clock started. A shell asks how many are due whenever it is
// about to show the playfield or hand it an event, and runs exactly those.
//
// Time is a count of nanoseconds on a monotonic clock; whose clock it is
// (steady_clock, performance.now(), a test's hand) is the shell's business.

#include <chrono>
#include <cstdint>

namespace kullerfeld::pacing {

using Nanoseconds = std::chrono::nanoseconds;

class TickClock {
public:
    static constexpr Nanoseconds Period = std::chrono::milliseconds(1);
    // Any gap up to this is caught up in full. A longer one (a process
    // stopped in a debugger, a suspended machine) runs this much and counts
    // on from then, rather than spending seconds on ticks nobody saw.
    static constexpr Nanoseconds LongestCatchUp = std::chrono::seconds(60);
    static constexpr std::int64_t MaxDue = LongestCatchUp / Period;

    [[nodiscard]] bool started() const { return started_; }

    // Starts counting at `now`; later calls change nothing.
    void start(Nanoseconds now);

    // The ticks come due since the last call (none before start). A clock
    // that steps back runs none and keeps counting from where it was.
    [[nodiscard]] std::int64_t due(Nanoseconds now);

private:
    Nanoseconds lastTick_{};
    bool started_ = false;
};

}  // namespace kullerfeld::pacing
