#include "editing/drag.h"

#include "playfield/single.h"

namespace kullerfeld {

void dragStep(Playfield& pf, float X, float Y) {
    const int k = pf.DragIndex;
    if (k < 1 || k > design::ObstacleCount) return;

    // The hover step before this one has set Default or a resize shape;
    // only a drag of Hind1 takes the four-way arrow back.
    if (k == 1) pf.Pointer = PointerShape::SizeAll;

    // Relative: the obstacle keeps its offset to the pointer from the press.
    // Both differences are formed before the obstacle moves.
    const float dx = diffSingle(pf.dragX(k), X);
    const float dy = diffSingle(pf.dragY(k), Y);
    Rect& r = pf.hind(k);
    r.Left = diffSingle(r.Left, dx);
    r.Top = diffSingle(r.Top, dy);
    pf.dragX(k) = X;
    pf.dragY(k) = Y;
}

}  // namespace kullerfeld
