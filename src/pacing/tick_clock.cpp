#include "pacing/tick_clock.h"

namespace kullerfeld::pacing {

void TickClock::start(Nanoseconds now) {
    if (started_) return;
    started_ = true;
    lastTick_ = now;
}

std::int64_t TickClock::due(Nanoseconds now) {
    if (!started_ || now <= lastTick_) return 0;
    const std::int64_t periods = (now - lastTick_) / Period;
    if (periods > MaxDue) {
        lastTick_ = now;
        return MaxDue;
    }
    // The remainder of a period stays due for the next call.
    lastTick_ += periods * Period;
    return periods;
}

}  // namespace kullerfeld::pacing
