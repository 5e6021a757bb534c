#pragma once

// The player's clock: which millisecond of a script shows at a moment of
// real time, playing at a speed or paused, and what seeking, stepping and
// the speed keys do to it. No toolkit; the shells give it their monotonic
// time in nanoseconds.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace kullerfeld::player {

using Nanoseconds = std::chrono::nanoseconds;

class Playback {
public:
    static constexpr std::array<double, 7> Speeds{0.25, 0.5, 1, 2, 4, 8, 16};
    static constexpr std::size_t NormalSpeed = 2;

    explicit Playback(std::uint64_t duration) : duration_(duration) {}

    [[nodiscard]] std::uint64_t duration() const { return duration_; }
    [[nodiscard]] bool playing() const { return playing_; }
    [[nodiscard]] double speed() const { return Speeds[speed_]; }

    // The millisecond shown at `now`: whole ticks of script time, up to the
    // end, where playing stops.
    [[nodiscard]] std::uint64_t time(Nanoseconds now) const {
        if (!playing_) return at_;
        const double elapsed = std::chrono::duration<double, std::milli>(now - since_).count() * speed();
        return within(static_cast<double>(at_) + std::max(elapsed, 0.0));
    }

    // Milliseconds as a time of the script, whole: none or below 0 is the
    // start, and anything past the end (however far) the end.
    [[nodiscard]] std::uint64_t within(double ms) const {
        return ms >= static_cast<double>(duration_) ? duration_ : ms > 0 ? static_cast<std::uint64_t>(ms) : 0;
    }

    // Whether a frame at `now` moves the view to time(now), stopping at the
    // end: only while playing. Paused, the view stays where a seek or a step
    // put it (a step may stop between two events of one tick, which the
    // time alone cannot tell apart).
    bool frame(Nanoseconds now) {
        if (!playing_) return false;
        if (time(now) >= duration_) pause(now);
        return true;
    }

    void play(Nanoseconds now) {
        if (playing_) return;
        if (at_ >= duration_) at_ = 0;  // from the end, play starts again
        since_ = now;
        playing_ = duration_ > 0;
    }
    void pause(Nanoseconds now) {
        at_ = time(now);
        playing_ = false;
    }
    void toggle(Nanoseconds now) { playing_ ? pause(now) : play(now); }

    // To `time` (clamped), playing on if it was.
    void seek(std::uint64_t time, Nanoseconds now) {
        at_ = std::min(time, duration_);
        since_ = now;
    }
    void seekBy(std::int64_t delta, Nanoseconds now) {
        const auto t = static_cast<std::int64_t>(time(now)) + delta;
        seek(t <= 0 ? 0 : static_cast<std::uint64_t>(t), now);
    }

    // One step through the speeds; false at either end.
    bool faster(Nanoseconds now) { return stepSpeed(+1, now); }
    bool slower(Nanoseconds now) { return stepSpeed(-1, now); }
    // One of Speeds; false for any other.
    bool setSpeed(double speed, Nanoseconds now) {
        const auto* found = std::find(Speeds.begin(), Speeds.end(), speed);
        if (found == Speeds.end()) return false;
        seek(time(now), now);
        speed_ = static_cast<std::size_t>(found - Speeds.begin());
        return true;
    }

private:
    bool stepSpeed(int step, Nanoseconds now) {
        const auto next = static_cast<std::ptrdiff_t>(speed_) + step;
        if (next < 0 || next >= static_cast<std::ptrdiff_t>(Speeds.size())) return false;
        seek(time(now), now);  // the time so far at the old speed
        speed_ = static_cast<std::size_t>(next);
        return true;
    }

    std::uint64_t duration_;
    std::uint64_t at_ = 0;     // the time shown when paused, or when playing began
    Nanoseconds since_{};      // when playing from at_ began
    std::size_t speed_ = NormalSpeed;
    bool playing_ = false;
};

// A time of the script as the player shows it: m:ss.mmm.
// Written out by hand: printf would bring its whole formatting machinery
// into the page for this one line.
[[nodiscard]] inline std::string formatTime(std::uint64_t ms) {
    const auto digit = [](std::uint64_t value) { return static_cast<char>('0' + value % 10); };
    const std::uint64_t seconds = ms / 1000 % 60;
    return std::to_string(ms / 60000) + ':' + digit(seconds / 10) + digit(seconds) + '.' + digit(ms / 100) +
           digit(ms / 10) + digit(ms);
}

// A speed as the player shows it: ¼×, ½×, 1×, 2× ...
[[nodiscard]] inline std::string formatSpeed(double speed) {
    if (speed == 0.25) return "\u00bc\u00d7";
    if (speed == 0.5) return "\u00bd\u00d7";
    return std::to_string(static_cast<int>(speed)) + "\u00d7";
}

}  // namespace kullerfeld::player
