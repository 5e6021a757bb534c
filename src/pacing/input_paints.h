#pragma once

// When a pointer event's change to the scene goes on the screen. A frame
// shows it at the latest, but that is half a frame late on average and a
// whole one at worst, which a drag shows plainly as the obstacle trailing
// the pointer: the change is painted at once, in the event's own handler,
// with the scene of that moment.
//
// A fast mouse sends far more moves than a display shows frames (1000 a
// second, against 60). Painting each would cost a paint and a transfer to
// the screen per move, most of them never seen whole, so paints at moves
// keep a least gap between them (a quarter frame: at most four a frame, and
// a drag stays within that of the pointer). A move inside the gap is left
// to whatever paints next: the next move's paint or the frame. Presses,
// releases and double-clicks come at a hand's pace and each is painted: a
// double-click's ball comes a moment after its press, a drag's first move
// a moment after its press.
// Nothing here wakes the window; the events themselves and the frames do.

#include "pacing/tick_clock.h"
#include "script/event.h"

namespace kullerfeld::pacing {

class InputPaints {
public:
    // The least gap as a share of the frame period.
    static constexpr int PerFrame = 4;

    // Whether a pointer event of `kind` at `now` that changed the scene
    // paints it now, on a display of `framePeriod`; a move that does counts
    // as the last.
    [[nodiscard]] bool paintAt(script::Event::Kind kind, Nanoseconds now, Nanoseconds framePeriod);

private:
    Nanoseconds last_{};
    bool painted_ = false;
};

}  // namespace kullerfeld::pacing
