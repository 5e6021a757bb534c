#pragma once

// Pointer, slider, window and timer events for generated sequences. Positions
// can be given relative to Hind1's edges or to the last pointer position, so
// that sequences keep landing where behaviour changes even after Hind1
// moved; each resolves to the program's own event record and runs through
// the very dispatch the window and the replay tool use.

#include <cmath>
#include <cstdint>

#include "playfield/layout.h"
#include "playfield/single.h"
#include "script/event.h"

namespace kullerfeld::testing {

enum class Anchor : std::uint8_t { Absolute, Hind1Low, Hind1High, LastPointer };

struct Coordinate {
    Anchor anchor = Anchor::Absolute;
    float offset = 0;
    std::int8_t nudge = 0;  // whole float steps away from the resolved value
};

enum class EventKind : std::uint8_t { Tick, Down, Move, Up, DblClick, Slider, Window };

struct Event {
    EventKind kind = EventKind::Tick;
    Coordinate x, y;           // Down, Move, Up
    std::int16_t button = 1;   // Down, Move, Up
    std::int16_t shift = 0;
    std::uint32_t count = 1;   // Tick: ticks; Slider: value (taken modulo 101)
    float width = 0, height = 0;  // Window: client size in twips
};

inline float resolve(const Playfield& pf, const Coordinate& c, bool horizontal) {
    const Rect& h = pf.hind(1);
    float base = 0;
    switch (c.anchor) {
        case Anchor::Absolute: base = 0; break;
        case Anchor::Hind1Low: base = horizontal ? h.Left : h.Top; break;
        case Anchor::Hind1High:
            base = horizontal ? sumSingle(h.Left, h.Width) : sumSingle(h.Top, h.Height);
            break;
        case Anchor::LastPointer: base = horizontal ? pf.PointerX : pf.PointerY; break;
    }
    float v = static_cast<float>(double{base} + double{c.offset});
    for (int n = 0; n < std::abs(c.nudge); ++n) v = std::nextafter(v, c.nudge > 0 ? 1e30f : -1e30f);
    return v;
}

// What happened, for the checks that hold only after some events.
enum class Applied { Other, Release, SliderChange, Resize };

// The program's event for a generated one, positions resolved against the
// playfield as it is now.
inline script::Event resolved(const Playfield& pf, const Event& e) {
    using Kind = script::Event::Kind;
    const auto pointer = [&](Kind kind) {
        return script::Event::pointer(kind, e.button, e.shift, resolve(pf, e.x, true), resolve(pf, e.y, false));
    };
    switch (e.kind) {
        case EventKind::Tick: return script::Event::tickBatch(e.count);
        case EventKind::Down: return pointer(Kind::Down);
        case EventKind::Move: return pointer(Kind::Move);
        case EventKind::Up: return pointer(Kind::Up);
        case EventKind::DblClick: return script::Event::dblClick();
        case EventKind::Slider: return script::Event::slider(static_cast<std::int32_t>(e.count % 101));
        case EventKind::Window: return script::Event::window(withDesignFrame(std::fabs(e.width), std::fabs(e.height)));
    }
    return script::Event::tickBatch(0);
}

inline Applied apply(Playfield& pf, const Event& e) {
    const std::int32_t value = pf.Value;
    script::run(pf, resolved(pf, e));
    switch (e.kind) {
        case EventKind::Up: return Applied::Release;
        case EventKind::Slider: return pf.Value != value ? Applied::SliderChange : Applied::Other;
        case EventKind::Window: return Applied::Resize;
        default: return Applied::Other;
    }
}

}  // namespace kullerfeld::testing
