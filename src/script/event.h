#pragma once

// Everything that changes the playfield, as plain records: the window turns
// its events into these, the recorder writes them as script lines, and the
// replay tool reads script lines back into them. Both run them through
// `run`, so a recording replays through the very same calls.

#include <cstdint>
#include <string>

#include "playfield/layout.h"
#include "playfield/playfield.h"

namespace kullerfeld::script {

struct Event {
    enum class Kind : std::uint8_t { Ticks, Window, Down, Move, Up, DblClick, Slider };

    Kind kind = Kind::Ticks;
    std::uint64_t ticks = 0;          // Ticks: how many, one after another
    std::int16_t button = 0;          // Down, Move, Up
    std::int16_t shift = 0;
    float x = 0;                      // Down, Move, Up: twips, client coordinates
    float y = 0;
    WindowSizes sizes;                // Window: the sizes the resize handler sees
    std::int32_t value = 0;           // Slider: the slider's new value

    friend bool operator==(const Event&, const Event&) = default;

    static Event of(Kind kind) {
        Event e;
        e.kind = kind;
        return e;
    }
    static Event tickBatch(std::uint64_t count) {
        Event e = of(Kind::Ticks);
        e.ticks = count;
        return e;
    }
    static Event pointer(Kind kind, std::int16_t button, std::int16_t shift, float x, float y) {
        Event e = of(kind);
        e.button = button;
        e.shift = shift;
        e.x = x;
        e.y = y;
        return e;
    }
    static Event window(const WindowSizes& sizes) {
        Event e = of(Kind::Window);
        e.sizes = sizes;
        return e;
    }
    static Event window(float clientWidth, float clientHeight, float outerWidth, float outerHeight) {
        return window(WindowSizes{clientWidth, clientHeight, outerWidth, outerHeight});
    }
    static Event dblClick() { return of(Kind::DblClick); }
    static Event slider(std::int32_t value) {
        Event e = of(Kind::Slider);
        e.value = value;
        return e;
    }
};

// Runs the event's handler on the playfield: the ticks, the resize handler
// after storing the sizes, a pointer handler, the double-click handler, or
// (when the value differs from the slider's) the new value and the slider's
// change handler.
void run(Playfield& pf, const Event& event);

// The event as one script line, without its line end.
void appendLine(std::string& out, const Event& event);

// `set Window W H OW OH`.
void appendSetWindow(std::string& out, const WindowSizes& sizes);

}  // namespace kullerfeld::script
