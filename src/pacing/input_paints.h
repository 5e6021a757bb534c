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
// keep a least gap between them: half a frame, so at most two a frame, and
// a drag stays within half a frame of the pointer. A move inside the gap is
// left to whatever paints next: the next move's paint or the frame.
// Presses, releases and double-clicks come at a hand's pace and each is
// painted: a double-click's ball comes a moment after its press, a drag's
// first move a moment after its press.
//
// While moves paint, a frame that comes within a frame of one of their
// paints leaves its picture to the next: the screen then shows a scene less
// than a frame old, as it would between frames, and a drag costs about the
// paints the frames alone made, rather than those and its moves' besides.
// Nothing here wakes the window; the events themselves and the frames do.

#include "pacing/tick_clock.h"
#include "script/event.h"

namespace kullerfeld::pacing {

class InputPaints {
public:
    // The least gap as a share of the frame period.
    static constexpr int PerFrame = 2;

    // Whether a pointer event of `kind` at `now` that changed the scene
    // paints it now, on a display of `framePeriod`; a move that does counts
    // as the last.
    [[nodiscard]] bool paintAt(script::Event::Kind kind, Nanoseconds now, Nanoseconds framePeriod);

    // Whether a frame at `now` may leave the scene's changes to the next
    // paint: a move painted less than a frame before.
    [[nodiscard]] bool frameMayWait(Nanoseconds now, Nanoseconds framePeriod) const;

private:
    Nanoseconds last_{};
    bool painted_ = false;
};

}  // namespace kullerfeld::pacing
