#pragma once

// One player window's decisions, whichever shell shows it: the recording,
// its clock and the point shown; what the play button, the position bar,
// a key and a display frame do; and what the bar says. A shell turns its
// events into these calls, then shows the frame and the bar the session
// holds (a view repaints only what differs from the frame it shows). No
// toolkit.

#include <cstdint>
#include <string>

#include "player/frame.h"
#include "player/keys.h"
#include "player/playback.h"
#include "player/player.h"
#include "player/start.h"
#include "player/take_over.h"

namespace kullerfeld::player {

// What a call did: whether it was the player's at all (a key it does not
// take is left to the window), whether the point shown moved, whether the
// window is to close, and whether a live game is to go on from the point
// shown (takeOver() gives it).
struct Outcome {
    bool handled = true;
    bool moved = false;
    bool close = false;
    bool takeOver = false;
};

// The transport bar's state.
struct BarState {
    bool playing = false;
    double share = 0;     // where the position bar's handle stands, 0 to 1
    std::string time;     // "0:01.234 / 0:12.000"
    std::string speed;    // "1×"
    // The time as screen readers are told it: while playing it changes once
    // a second (every frame would drown everything else they say), and
    // once the time stands still it is the exact time shown.
    std::string spokenTime;
    friend bool operator==(const BarState&, const BarState&) = default;
};

class Session {
public:
    Session(Player player, const PlayerStart& start, Nanoseconds now);

    // A display frame at `now`: while playing, the time moves on (and stops
    // at the end).
    Outcome frame(Nanoseconds now);
    // A key of the player (keys.h); one it does not take is not handled.
    Outcome key(const KeyPress& key, Nanoseconds now);
    // The play button: plays, or pauses where it is.
    Outcome playButton(Nanoseconds now);
    // The position bar's handle dragged to a share of its way (0 to 1, any
    // other number taken to the nearer end).
    Outcome seekToShare(double share, Nanoseconds now);
    // A time of the script, in milliseconds (none or past the end: the end
    // nearest it), playing on if it was.
    Outcome seekTo(double ms, Nanoseconds now);
    // The take-over button, as the key T: pauses where it is.
    Outcome takeOverButton(Nanoseconds now);
    // The live game to go on from the point shown.
    [[nodiscard]] TakeOver takeOver() { return player::takeOver(player_, position_); }

    // Whether the window wants every display frame (playing) or only an
    // idle wake-up now and then.
    [[nodiscard]] bool playing() const { return playback_.playing(); }

    [[nodiscard]] const Frame& shown() const { return frame_; }
    [[nodiscard]] Position position() const { return position_; }
    [[nodiscard]] Player& player() { return player_; }
    [[nodiscard]] const Player& player() const { return player_; }
    [[nodiscard]] const Playback& playback() const { return playback_; }

    // Kept as the calls leave it: a frame while playing formats only the
    // time, the speed and the spoken time only when they change.
    [[nodiscard]] const BarState& bar() const { return bar_; }
    // The closing check as the bar says it, and as its tooltip names the
    // differing fields (Player::verdict, verdictFields).
    [[nodiscard]] const std::string& verdict() const { return verdict_; }
    [[nodiscard]] const std::string& verdictFields() const { return verdictFields_; }
    // The widest time the bar will show, every digit a 0, for a time field
    // that keeps still: "0:00.000 / 0:00.000".
    [[nodiscard]] std::string widestTime() const;

private:
    Outcome goTo(Position at);
    // The bar after a call; `outcome` passed through.
    Outcome showBar(Outcome outcome);

    Player player_;
    Playback playback_;
    Position position_;
    Frame frame_;
    std::string ofDuration_;  // " / m:ss.mmm"
    std::string verdict_;
    std::string verdictFields_;
    BarState bar_;
    // What the bar's texts were formatted for.
    std::uint64_t barTime_ = ~std::uint64_t{0};
    std::uint64_t spokenAt_ = ~std::uint64_t{0};
    double barSpeed_ = 0;
};

}  // namespace kullerfeld::player
