#include "editing/pointer.h"
#include "playfield/single.h"

namespace kullerfeld {

void Form_MouseUp(Playfield& pf, std::int16_t /*Button*/, std::int16_t /*Shift*/, float /*X*/, float /*Y*/) {
    pf.Pointer = PointerShape::Default;
    pf.SizeMode = 0;

    // Every obstacle, not only a dragged one, comes back into the area above
    // the slider. Each clamp reads what the one before it wrote, so c and d
    // win over a and b: an obstacle wider than the client area ends with its
    // right edge on the client area's and sticks out on the left.
    for (Rect& r : pf.Hind) {
        if (r.Left < 0) r.Left = 0;
        if (r.Top < 0) r.Top = 0;
        const float rightLimit = diffSingle(pf.ClientWidth, r.Width);
        if (r.Left > rightLimit) r.Left = rightLimit;
        // The bottom limit comes from the slider's height: it is the slider's
        // top because the slider lies along the bottom of the client area.
        const float bottomLimit = diffSingle(diffSingle(pf.ClientHeight, r.Height), pf.Slid.Height);
        if (r.Top > bottomLimit) r.Top = bottomLimit;
    }

    pf.DragIndex = design::NoDrag;
    // The timer runs from start-up and nothing stops it; there is nothing to
    // switch on here.
}

}  // namespace kullerfeld
