/*
 * Turns keys, buttons, seeks and display frames into changes of the playback clock, whose time
 * becomes a position. goTo builds a new frame only if that position differs from the one shown,
 * and showBar then brings the bar's state and texts into line with it. Callers pass in the current
 * time as `now`.
 */
#include "player/session.h"

#include <algorithm>
#include <cmath>

namespace kullerfeld::player {

Session::Session(Player player, const PlayerStart& start, Nanoseconds now)
    : player_(std::move(player)),
      playback_(player_.duration()),
      ofDuration_(" / " + formatTime(player_.duration())),
      verdict_(player_.verdict()),
      verdictFields_(player_.verdictFields()) {
    player::start(playback_, start, now);
    // Set directly and not through goTo, which would build no frame if the start equals the
    // position_ already held.
    position_ = player_.positionAt(playback_.time(now));
    frame_ = Frame::at(player_, position_);
    showBar({});
}

Outcome Session::showBar(Outcome outcome) {
    bar_.playing = playback_.playing();
    const std::uint64_t t = position_.ticks, d = playback_.duration();
    // A recording of no length would divide 0 by 0, so the handle stays at the start.
    bar_.share = d ? static_cast<double>(t) / static_cast<double>(d) : 0;
    if (t != barTime_) {
        barTime_ = t;
        bar_.time = formatTime(t) + ofDuration_;
    }
    if (playback_.speed() != barSpeed_) {
        barSpeed_ = playback_.speed();
        bar_.speed = formatSpeed(barSpeed_);
    }
    // At 1234 ms the spoken time is that of 1000 while playing; pausing there changes it to the
    // exact 1234.
    const std::uint64_t spoken = bar_.playing ? t / 1000 * 1000 : t;
    if (spoken != spokenAt_) {
        spokenAt_ = spoken;
        bar_.spokenTime = formatTime(spoken) + ofDuration_;
    }
    return outcome;
}

Outcome Session::goTo(Position at) {
    if (at == position_) return {true, false, false};
    position_ = at;
    frame_ = Frame::at(player_, at);
    return {true, true, false};
}

Outcome Session::frame(Nanoseconds now) {
    if (!playback_.frame(now)) return {true, false, false};
    return showBar(goTo(player_.positionAt(playback_.time(now))));
}

Outcome Session::key(const KeyPress& key, Nanoseconds now) {
    const auto command = commandFor(key);
    if (!command) return {false, false, false};
    const CommandOutcome outcome = apply(*command, player_, playback_, position_, now);
    if (outcome.close) return {true, false, true};
    // The position stays as it is, so takeOver() starts from the point on show.
    if (outcome.takeOver) return showBar({true, false, false, true});
    return showBar(goTo(outcome.position));
}

Outcome Session::playButton(Nanoseconds now) {
    playback_.toggle(now);
    // From the end, play starts again at 0:00, which is then shown at once.
    return showBar(goTo(player_.positionAt(playback_.time(now))));
}

Outcome Session::takeOverButton(Nanoseconds now) {
    playback_.pause(now);
    return showBar({true, false, false, true});
}

Outcome Session::seekToShare(double share, Nanoseconds now) {
    // NaN has to be caught first: std::clamp would hand it back unchanged.
    const double within = std::isnan(share) ? 0 : std::clamp(share, 0.0, 1.0);
    // The bar's far end is the very end, whatever rounding the product has.
    if (within == 1.0) return seekTo(static_cast<double>(playback_.duration()), now);
    return seekTo(within * static_cast<double>(playback_.duration()), now);
}

Outcome Session::seekTo(double ms, Nanoseconds now) {
    playback_.seek(playback_.within(std::isnan(ms) ? 0 : ms), now);
    return showBar(goTo(player_.positionAt(playback_.time(now))));
}

std::string Session::widestTime() const {
    std::string widest = formatTime(playback_.duration());
    // Only digits change, so 0:12.000 becomes 0:00.000 with its length and punctuation kept.
    std::replace_if(widest.begin(), widest.end(), [](char c) { return c >= '1' && c <= '9'; }, '0');
    return widest + " / " + widest;
}

}  // namespace kullerfeld::player
