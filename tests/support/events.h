#pragma once

// Pointer, slider, window and timer events as plain records, applied to a
// Playfield the way the window applies them. Positions can be given relative
// to Hind1's edges or to the last pointer position, so that generated
// sequences keep landing where behaviour changes even after Hind1 moved.

#include <cmath>
#include <cstdint>

#include "editing/pointer.h"
#include "motion/speed.h"
#include "motion/tick.h"
#include "playfield/layout.h"
#include "playfield/single.h"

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

inline Applied apply(Playfield& pf, const Event& e) {
    switch (e.kind) {
        case EventKind::Tick:
            for (std::uint32_t n = 0; n < e.count; ++n) Timer1_Timer(pf);
            return Applied::Other;
        case EventKind::Down:
            Form_MouseDown(pf, e.button, e.shift, resolve(pf, e.x, true), resolve(pf, e.y, false));
            return Applied::Other;
        case EventKind::Move:
            Form_MouseMove(pf, e.button, e.shift, resolve(pf, e.x, true), resolve(pf, e.y, false));
            return Applied::Other;
        case EventKind::Up:
            Form_MouseUp(pf, e.button, e.shift, resolve(pf, e.x, true), resolve(pf, e.y, false));
            return Applied::Release;
        case EventKind::DblClick:
            Form_DblClick(pf);
            return Applied::Other;
        case EventKind::Slider: {
            const auto value = static_cast<std::int32_t>(e.count % 101);
            if (value == pf.Value) return Applied::Other;
            pf.Value = value;
            Slid_Change(pf);
            return Applied::SliderChange;
        }
        case EventKind::Window:
            pf.ClientWidth = std::fabs(e.width);
            pf.ClientHeight = std::fabs(e.height);
            withDesignFrame(pf.ClientWidth, pf.ClientHeight).storeIn(pf);
            Form_Resize(pf);
            return Applied::Resize;
    }
    return Applied::Other;
}

}  // namespace kullerfeld::testing
