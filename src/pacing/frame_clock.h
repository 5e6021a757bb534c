#pragma once

// When to wake for the next picture. While the playfield is shown the shell
// wakes once per display frame, on a grid of the refresh period so that a
// late wake-up does not push every later frame back; while nothing is shown
// it wakes once a second, only to keep the ticks from piling up.

#include "pacing/tick_clock.h"

namespace kullerfeld::pacing {

class FrameClock {
public:
    static constexpr double FallbackHz = 60;
    static constexpr Nanoseconds IdlePeriod = std::chrono::seconds(1);

    explicit FrameClock(double refreshHz = FallbackHz) { setRefreshRate(refreshHz); }

    // A screen that reports no sensible rate is paced at 60 Hz.
    void setRefreshRate(double refreshHz);
    [[nodiscard]] Nanoseconds period() const { return period_; }

    // The next frame after one shown at `now`: the next point of the grid,
    // or a new grid from `now` after a gap of more than a frame.
    [[nodiscard]] Nanoseconds nextFrame(Nanoseconds now);

    // The next wake-up while nothing is shown; the frame grid starts anew
    // when frames resume.
    [[nodiscard]] Nanoseconds nextIdle(Nanoseconds now);

private:
    Nanoseconds period_{};
    Nanoseconds next_{};
    bool onGrid_ = false;
};

}  // namespace kullerfeld::pacing
