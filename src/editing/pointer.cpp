#include "editing/drag.h"
#include "editing/pointer.h"
#include "editing/resize.h"
#include "editing/resize_zones.h"
#include "playfield/single.h"

namespace kullerfeld {

namespace {

// All four edges count as inside.
bool hits(const Rect& r, float X, float Y) {
    return X >= r.Left && X <= sumSingle(r.Left, r.Width) && Y >= r.Top && Y <= sumSingle(r.Top, r.Height);
}

}  // namespace

void Form_MouseDown(Playfield& pf, std::int16_t /*Button*/, std::int16_t /*Shift*/, float X, float Y) {
    // The shape is what the hover step left: a resize shape means the press
    // is in a zone of Hind1, whatever obstacle lies under the pointer. The
    // start shape is one too, so a press before any move resizes.
    if (isResizeShape(pf.Pointer)) {
        pf.SizeX = X;
        pf.SizeY = Y;
        pf.SizeMode = 1;
        return;
    }
    if (const int k = obstacleUnder(pf, X, Y)) {
        pf.Pointer = PointerShape::SizeAll;
        pf.dragY(k) = Y;
        pf.dragX(k) = X;
        pf.DragIndex = static_cast<std::int16_t>(k);
    }
}

int obstacleUnder(const Playfield& pf, float X, float Y) {
    for (int k = 1; k <= design::ObstacleCount; ++k) {
        if (hits(pf.hind(k), X, Y)) return k;
    }
    return 0;
}

void Form_MouseMove(Playfield& pf, std::int16_t /*Button*/, std::int16_t /*Shift*/, float X, float Y) {
    pf.PointerX = X;
    pf.PointerY = Y;
    if (pf.SizeMode == 1) {
        if (resizeStep(pf, X, Y)) return;
    } else {
        hoverStep(pf, X, Y);
    }
    dragStep(pf, X, Y);
}

void Form_DblClick(Playfield& pf) {
    // Nothing keeps the ball out of an obstacle, the slider or the outside;
    // the next tick meets it where it lands.
    pf.Ball.Left = pf.PointerX;
    pf.Ball.Top = pf.PointerY;
}

}  // namespace kullerfeld
