#pragma once

// Watching a script: the state at any moment of it, forwards or backwards,
// exactly. A script is read whole; time is ticks, and T milliseconds is the
// point after the T-th tick and after every line that follows it before the
// next tick. Seeking starts from the nearest checkpoint (a copy of the
// playfield taken as the script was read), so that no seek runs more than a
// bounded number of ticks. No toolkit.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "playfield/layout.h"
#include "playfield/playfield.h"

namespace kullerfeld::player {

// A point of the script: `ticks` run, and the first `events` events (lines
// other than `tick`) run. The state at time T is the point {T, every event
// at T or before}; the point right after event k is {its time, k + 1}. A
// point no script reaches (more events than have run by its time, or fewer)
// is taken as the nearest one at its time, and a time past the end as the end.
struct Position {
    std::uint64_t ticks = 0;
    std::size_t events = 0;
    friend bool operator==(const Position&, const Position&) = default;
};

// A line other than `tick`, blank or comment: what it is and when it runs.
struct Event {
    std::uint64_t time = 0;     // ticks before it
    std::uint64_t line = 0;     // its line number in the script, from 1
    std::string text;           // the line as written, without its line end
};

// Where the pointer was at a point: the last pointer line's position and
// buttons, and the shape the state shows.
struct Pointer {
    bool known = false;         // a pointer line has run
    float x = 0;                // twips, client coordinates
    float y = 0;
    std::int16_t buttons = 0;   // held: 1 left, 2 right, 4 middle (0 after an `up`)
    PointerShape shape = PointerShape::Default;

    friend bool operator==(const Pointer&, const Pointer&) = default;
};

// The last `expect` of the script against the state at its end.
struct ClosingCheck {
    enum class Kind { Matches, Differs, Absent };
    Kind kind = Kind::Absent;
    std::vector<std::string> fields;  // Differs: every differing key, in the dump's order

    // In words, as a player's bar says it: "matches the recorded end",
    // "differs from the recorded end in the ball, the speed", or "no
    // closing check". The fields are named as the keyboard's descriptions
    // name what they hold, each thing once, in the dump's order.
    [[nodiscard]] std::string text() const;
    // By the dump's own names, for those who read dumps: "matches",
    // "differs: Ball, SpeedX", or "no closing check".
    [[nodiscard]] std::string fieldsText() const;
};

// What a player's closing check calls the thing a field of the dump holds:
// "the yellow obstacle" for Hind1, "the speed" for SpeedX and SpeedY alike.
[[nodiscard]] std::string_view fieldWords(std::string_view field);

// A script whose replay stops before its end (a sum leaves single
// precision): it plays up to that line, and says so.
struct EarlyEnd {
    std::uint64_t line = 0;
    std::string message;        // the replay tool's message for it
};

// How long a player marks a double-click after it, in milliseconds.
inline constexpr std::uint64_t DoubleClickMarkMs = 300;

class Player {
public:
    // Reads the whole script. A script the replay tool would refuse (its
    // status 2) gives no player and the replay tool's very message, with
    // its line number, in `error`. Every line is read, those after an
    // `expect` that does not hold too, since playing goes on past it.
    struct Loaded;
    [[nodiscard]] static Loaded load(std::string_view script);

    ~Player();
    Player(Player&&) noexcept;
    Player& operator=(Player&&) noexcept;

    // All ticks of the script (up to an early end).
    [[nodiscard]] std::uint64_t duration() const;
    [[nodiscard]] const std::vector<Event>& events() const;
    // The script as it was read.
    [[nodiscard]] const std::string& script() const;

    // The point at time T (clamped to the duration), and the state there.
    [[nodiscard]] Position positionAt(std::uint64_t time) const;
    [[nodiscard]] const Playfield& state(Position at);
    [[nodiscard]] const Playfield& stateAt(std::uint64_t time) { return state(positionAt(time)); }
    [[nodiscard]] Pointer pointer(Position at);
    // Whether a double-click ran less than DoubleClickMarkMs before `at`'s
    // time (at that very time too), so that a player marks it.
    [[nodiscard]] bool doubleClickMarked(Position at) const;

    // Stepping by events: the point right after the first event not yet run
    // at `from`, or right after the last one already run at an earlier time
    // than `from` shows; none at either end.
    [[nodiscard]] std::optional<Position> nextEvent(Position from) const;
    [[nodiscard]] std::optional<Position> previousEvent(Position from) const;

    // The largest client width and height that any point of the script has
    // (and the largest outer width and height, each on its own).
    [[nodiscard]] WindowSizes largestClient() const;

    [[nodiscard]] const ClosingCheck& closingCheck() const;
    [[nodiscard]] const std::optional<EarlyEnd>& earlyEnd() const;

    // What a player's bar says of the end: the closing check in words,
    // after the line of an early end where there is one; and the same with
    // the differing fields by their names in the dump.
    [[nodiscard]] std::string verdict() const;
    [[nodiscard]] std::string verdictFields() const;

    // What the checkpoints take, in bytes.
    [[nodiscard]] std::size_t checkpointBytes() const;

private:
    struct Impl;
    explicit Player(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

struct Player::Loaded {
    std::optional<Player> player;
    std::string error;  // when there is no player
};

}  // namespace kullerfeld::player
