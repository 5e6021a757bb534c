#include "tick_clock.h"

#include <algorithm>

namespace kullerfeld::shell {

Nanoseconds SteadyClock::now() const {
    return std::chrono::duration_cast<Nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

std::int64_t TickPacer::due(Nanoseconds now) {
    if (!started_) {
        started_ = true;
        lastTick_ = now;
        return 0;
    }
    const std::int64_t periods = (now - lastTick_) / period_;
    if (periods > MaxCatchUp) {
        lastTick_ = now;
        return MaxCatchUp;
    }
    lastTick_ += periods * period_;
    return std::max<std::int64_t>(periods, 0);
}

void FramePacer::setRefreshRate(double refreshHz) {
    // Screens that report nothing sensible are paced at 60 Hz.
    const double hz = refreshHz >= 1 && refreshHz <= 1000 ? refreshHz : 60.0;
    period_ = Nanoseconds{static_cast<std::int64_t>(1e9 / hz)};
}

bool FramePacer::ready(Nanoseconds now) {
    if (now < next_) return false;
    // Keep the frame grid while on time; after a gap start a new one.
    next_ = now - next_ < period_ ? next_ + period_ : now + period_;
    return true;
}

}  // namespace kullerfeld::shell
