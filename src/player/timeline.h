#pragma once

// What the player keeps of a script once it is read: each event's record,
// the checkpoints, and the runs of ticks whose motion repeats; and how a
// state is carried from one point to a later one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "player/player.h"
#include "script/event.h"

namespace kullerfeld::player::detail {

// What an event does when a state is carried past it. A `set` runs from its
// text through the script reader; `dump` and `expect` change nothing.
struct Step {
    enum class Kind : std::uint8_t { Record, Set, Inert };
    Kind kind = Kind::Inert;
    script::Event record;
};

struct Checkpoint {
    Position at;
    Playfield state;
};

// A run of ticks (before event `events`) whose motion repeats: from tick
// `from` on, the state at tick t is the state at from + (t - from) % period,
// up to the run's last tick `end`.
struct Fold {
    std::size_t events = 0;
    std::uint64_t from = 0;
    std::uint64_t period = 1;
    std::uint64_t end = 0;
};

// The pointer after an event: the last pointer line's position and buttons.
struct PointerAfter {
    float x = 0;
    float y = 0;
    std::int16_t buttons = 0;
    bool known = false;
};

[[nodiscard]] inline bool before(Position a, Position b) {
    return a.ticks < b.ticks || (a.ticks == b.ticks && a.events < b.events);
}

struct Timeline {
    std::vector<Event> events;
    std::vector<Step> steps;             // one per event
    std::vector<PointerAfter> pointers;  // one per event
    std::vector<Checkpoint> checkpoints; // in order; the first at the start
    std::vector<Fold> folds;             // in order
    std::vector<std::uint64_t> doubleClicks;  // the times of the `dblclick` lines, in order
    std::uint64_t duration = 0;
    WindowSizes largest;
    ClosingCheck closing;
    std::optional<EarlyEnd> earlyEnd;

    // A point the script reaches: the time within the duration, and the
    // count of events between those that ran before it and those at it.
    [[nodiscard]] Position normalized(Position at) const;
    // The earliest point of a repeating run that has the same state.
    [[nodiscard]] Position folded(Position at) const;
    [[nodiscard]] const Checkpoint& checkpointAtOrBefore(Position at) const;
    // Carries the state at `from` to the later point `to`.
    void advance(Playfield& pf, Position from, Position to) const;

private:
    void runTicks(Playfield& pf, std::size_t events, std::uint64_t from, std::uint64_t to) const;
    void runStep(Playfield& pf, std::size_t event) const;
};

// Reads and runs the whole script once; the replay tool's message for a
// line it refuses.
[[nodiscard]] std::variant<Timeline, std::string> loadTimeline(std::string_view script);

}  // namespace kullerfeld::player::detail
