#pragma once

// The window's sense of time: a monotonic clock, which tests replace by one
// they move by hand.

#include "pacing/tick_clock.h"

namespace kullerfeld::qt {

using pacing::Nanoseconds;

class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    [[nodiscard]] virtual Nanoseconds now() const = 0;
};

class SteadyClock final : public MonotonicClock {
public:
    [[nodiscard]] Nanoseconds now() const override {
        return std::chrono::duration_cast<Nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
    }
};

}  // namespace kullerfeld::qt
