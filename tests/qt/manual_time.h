#pragma once

// Time for window tests: a clock that stands still until the test moves it,
// and a frame source that wakes the window only when the test fires it.

#include <optional>

#include "clock.h"
#include "frame_source.h"

namespace kullerfeld::testing {

class ManualClock final : public qt::MonotonicClock {
public:
    [[nodiscard]] qt::Nanoseconds now() const override { return now_; }
    void advance(qt::Nanoseconds by) { now_ += by; }

private:
    qt::Nanoseconds now_{std::chrono::seconds(1)};
};

class ManualFrames final : public qt::FrameSource {
public:
    void requestAt(qt::Nanoseconds at) override {
        requested_ = at;
        ++requests_;
    }

    // The wake-up the window asked for last, if not served yet.
    [[nodiscard]] std::optional<qt::Nanoseconds> requested() const { return requested_; }
    [[nodiscard]] int requests() const { return requests_; }

    // Wakes the window as its frame timer would.
    void fire() {
        requested_.reset();
        wake();
    }

    // Moves the clock to the wake-up asked for and fires it.
    void fireWhenDue(ManualClock& clock) {
        if (requested_ && *requested_ > clock.now()) clock.advance(*requested_ - clock.now());
        fire();
    }

private:
    std::optional<qt::Nanoseconds> requested_;
    int requests_ = 0;
};

}  // namespace kullerfeld::testing
