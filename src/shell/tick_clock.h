#pragma once

// Time for the window: a monotonic clock that tests can step by hand, the
// pacing of Timer1's ticks (one per whole millisecond that has come due) and
// of repaints (at most one per display frame).

#include <chrono>
#include <cstdint>

namespace kullerfeld::shell {

using Nanoseconds = std::chrono::nanoseconds;

class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    [[nodiscard]] virtual Nanoseconds now() const = 0;
};

class SteadyClock final : public MonotonicClock {
public:
    [[nodiscard]] Nanoseconds now() const override;
};

// A 1 ms timer wakes the program about 900 times a second, each late by its
// own jitter; stepping the ball once per wake-up would make its speed depend
// on the machine's load. The pacer runs one tick for every whole period that
// has come due since the last tick and keeps the remainder. After a stall
// longer than MaxCatchUp periods (a suspended machine, a debugger) it runs
// MaxCatchUp ticks and starts counting again from now.
class TickPacer {
public:
    static constexpr std::int64_t MaxCatchUp = 50;

    explicit TickPacer(Nanoseconds period) : period_(period) {}

    // How many ticks to run at a wake-up at `now`. The first call starts the
    // clock and runs none.
    [[nodiscard]] std::int64_t due(Nanoseconds now);

private:
    Nanoseconds period_;
    Nanoseconds lastTick_{};
    bool started_ = false;
};

// Paces repaints to the display's refresh rate: `ready(now)` is true at most
// once per frame period, from the clock, not from a whole-millisecond timer.
class FramePacer {
public:
    explicit FramePacer(double refreshHz) { setRefreshRate(refreshHz); }

    void setRefreshRate(double refreshHz);
    [[nodiscard]] bool ready(Nanoseconds now);

private:
    Nanoseconds period_{};
    Nanoseconds next_{};
};

}  // namespace kullerfeld::shell
