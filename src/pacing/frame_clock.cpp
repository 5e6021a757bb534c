#include "pacing/frame_clock.h"

namespace kullerfeld::pacing {

void FrameClock::setRefreshRate(double refreshHz) {
    const double hz = refreshHz >= 1 && refreshHz <= 1000 ? refreshHz : FallbackHz;
    period_ = Nanoseconds{static_cast<std::int64_t>(1e9 / hz)};
}

Nanoseconds FrameClock::nextFrame(Nanoseconds now) {
    if (onGrid_ && now > next_ - period_ / 2 && now < next_ + period_) {
        // The frame due at next_, served a little early or late (a timer
        // counts whole milliseconds): the next one keeps to the grid.
        next_ += period_;
    } else {
        next_ = now + period_;
        onGrid_ = true;
    }
    return next_;
}

Nanoseconds FrameClock::nextIdle(Nanoseconds now) {
    onGrid_ = false;
    return now + IdlePeriod;
}

}  // namespace kullerfeld::pacing
