#pragma once

// Everything that changes the playfield, as plain records: the window turns
// its events into these, the recorder writes them as script lines, and the
// replay tool reads script lines back into them. Both run them through
// `run`, so a recording replays through the very same calls.

#include <cstdint>
#include <string>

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
    float clientWidth = 0;            // Window: the sizes the resize handler sees
    float clientHeight = 0;
    float outerWidth = 0;
    float outerHeight = 0;
    std::int32_t value = 0;           // Slider: the slider's new value

    static Event tickBatch(std::uint64_t count) { return {Kind::Ticks, count}; }
    static Event pointer(Kind kind, std::int16_t button, std::int16_t shift, float x, float y) {
        Event e{kind};
        e.button = button;
        e.shift = shift;
        e.x = x;
        e.y = y;
        return e;
    }
    static Event window(float clientWidth, float clientHeight, float outerWidth, float outerHeight) {
        Event e{Kind::Window};
        e.clientWidth = clientWidth;
        e.clientHeight = clientHeight;
        e.outerWidth = outerWidth;
        e.outerHeight = outerHeight;
        return e;
    }
    static Event dblClick() { return {Kind::DblClick}; }
    static Event slider(std::int32_t value) {
        Event e{Kind::Slider};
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

// `set Window W H OW OH` for the playfield's sizes.
void appendSetWindow(std::string& out, const Playfield& pf);

[[nodiscard]] inline bool sameSizes(const Playfield& a, const Playfield& b) {
    return a.ClientWidth == b.ClientWidth && a.ClientHeight == b.ClientHeight && a.OuterWidth == b.OuterWidth &&
           a.OuterHeight == b.OuterHeight;
}

}  // namespace kullerfeld::script
