#pragma once

// Taking over from a recording: a live game that goes on from any point of
// it, exactly. It starts from the very state the player shows there, and
// its recording starts with the script's own lines up to that point, so
// that the new session replays whole, across the join.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player/player.h"
#include "playfield/layout.h"
#include "playfield/playfield.h"
#include "script/event.h"

namespace kullerfeld::player {

// The lines of `script` up to the point `at`, each as written (without a
// carriage return), a `tick N` that spans the point cut at it. `expect`
// and `dump` lines are left out: they change nothing, and a check of the
// old end does not hold for the new one. `script` is one the player read.
[[nodiscard]] std::string scriptUpTo(std::string_view script, Position at);

struct TakeOver {
    std::uint64_t time = 0;         // the point's time, in milliseconds
    Playfield state;                // the playfield there
    std::string recording;          // the new session's first lines: the script up to there
    // A button held there is let go as the mouse would let it go: an `up`
    // at the pointer's place, for each button held, which the live game
    // runs (and records) before anything else, so that it never starts in
    // the middle of a drag.
    std::vector<script::Event> releases;
};

[[nodiscard]] TakeOver takeOver(Player& player, Position at);

// Where --take-over FILE --at SECONDS takes over: the time as --play's --at
// reads it (the nearest millisecond, anything past the end the end), every
// event at that time run; without --at, the end.
[[nodiscard]] Position takeOverPoint(const Player& player, std::optional<double> atSeconds);

// What screen readers are told when the live game starts.
[[nodiscard]] std::string takeOverAnnouncement(std::uint64_t time);

}  // namespace kullerfeld::player
