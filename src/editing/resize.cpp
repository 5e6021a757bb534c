#include "editing/resize.h"

#include <array>

#include "editing/resize_zones.h"
#include "playfield/single.h"

namespace kullerfeld {

namespace {

// Which edge of each axis a zone drags; None leaves that axis alone.
enum class Side { None, Low, High };  // Low: left or top; High: right or bottom

struct Held {
    Zone zone;
    Side x, y;
};

// The order of the search for the held zone: the first that holds wins, so
// of two zones with one shape the one listed first takes over where both
// hold (BottomEdge before TopEdge, LeftEdge before RightEdge, ...).
constexpr std::array<Held, 8> ResizeOrder{{
    {Zone::BottomEdge, Side::None, Side::High},
    {Zone::TopEdge, Side::None, Side::Low},
    {Zone::TopLeftCorner, Side::Low, Side::Low},
    {Zone::BottomRightCorner, Side::High, Side::High},
    {Zone::LeftEdge, Side::Low, Side::None},
    {Zone::RightEdge, Side::High, Side::None},
    {Zone::BottomLeftCorner, Side::Low, Side::High},
    {Zone::TopRightCorner, Side::High, Side::Low},
}};

// The new extent and start of one axis when its low or high side moves by d.
struct Axis {
    float extent, start;
};

Axis moved(Side side, float extent, float start, float d) {
    if (side == Side::Low) return {diffSingle(extent, d), sumSingle(start, d)};
    return {sumSingle(extent, d), start};
}

}  // namespace

bool resizeStep(Playfield& pf, float X, float Y) {
    // The zone is found at the remembered position, not the present one:
    // it keeps its distance to the held edge, so the hold lasts however far
    // the pointer travels in one move.
    const Held* held = nullptr;
    for (const Held& h : ResizeOrder) {
        if (zoneShape(h.zone) == pf.Pointer && inZone(h.zone, pf.hind(1), pf.SizeX, pf.SizeY)) {
            held = &h;
            break;
        }
    }
    if (held == nullptr) return false;

    const float dX = diffSingle(X, pf.SizeX);
    const float dY = diffSingle(Y, pf.SizeY);
    Rect& r = pf.hind(1);
    const bool usesX = held->x != Side::None;
    const bool usesY = held->y != Side::None;
    // Every new value is formed from the rectangle as it was before the step.
    const Axis h = usesX ? moved(held->x, r.Width, r.Left, dX) : Axis{r.Width, r.Left};
    const Axis v = usesY ? moved(held->y, r.Height, r.Top, dY) : Axis{r.Height, r.Top};

    // A width or height that would not stay above 0 is never written: the
    // resize ends instead, and the button may still be held.
    if ((!usesX || h.extent > 0) && (!usesY || v.extent > 0)) {
        if (usesX) {
            r.Width = h.extent;
            r.Left = h.start;
        }
        if (usesY) {
            r.Height = v.extent;
            r.Top = v.start;
        }
    } else {
        pf.Pointer = PointerShape::Default;
        pf.SizeMode = 0;
    }

    if (usesX) pf.SizeX = X;
    if (usesY) pf.SizeY = Y;
    return true;
}

}  // namespace kullerfeld
