#pragma once

// The player's keys, once for every shell: which key does what, and what
// each command does to the clock and the point shown. A shell turns its
// key events into a KeyPress, asks commandFor, applies the command and
// shows the outcome. No toolkit.

#include <optional>

#include "player/playback.h"
#include "player/player.h"

namespace kullerfeld::player {

enum class Command {
    PlayPause,
    SecondBack,
    SecondOn,
    TickBack,      // one millisecond of the script: one tick
    TickOn,
    TenSecondsBack,
    TenSecondsOn,
    PreviousEvent,  // pauses there
    NextEvent,      // pauses there
    Slower,
    Faster,
    ToStart,
    ToEnd,
    Tenths0,  // Tenths0 + k: k tenths of the way
    Tenths1,
    Tenths2,
    Tenths3,
    Tenths4,
    Tenths5,
    Tenths6,
    Tenths7,
    Tenths8,
    Tenths9,
    Close,
    TakeOver,  // pauses; the window opens a live game from the point shown
};

// Keys that type no character, by name; the rest by the character on them.
enum class NamedKey { None, Left, Right, Home, End, Escape };

struct KeyPress {
    NamedKey named = NamedKey::None;
    char32_t character = 0;  // with named None: the key's character, either case
    bool shift = false;
};

// Space or K play and pause; Left and Right a second (with Shift a tick);
// J and L ten seconds; `,` and `.` the previous and next event; `[` and `]`
// the speeds; Home and End; 0 to 9 tenths of the way; T takes over; Esc
// closes. Nothing for any other key.
[[nodiscard]] std::optional<Command> commandFor(const KeyPress& key);

struct CommandOutcome {
    Position position;   // the point to show now (the one shown, where it stays)
    bool close = false;  // the window is to close
    bool takeOver = false;  // a live game is to go on from `position`
};

// What `command` given at `now` does to `playback`, with `shown` the point
// shown until now.
[[nodiscard]] CommandOutcome apply(Command command, const Player& player, Playback& playback, Position shown,
                                   Nanoseconds now);

}  // namespace kullerfeld::player
