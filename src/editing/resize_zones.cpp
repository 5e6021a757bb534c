#include "editing/resize_zones.h"

#include "playfield/single.h"

namespace kullerfeld {

namespace {

// A bound is a point of the rectangle plus a fixed number of twips.
enum class Anchor { Left, Right, Top, Bottom };

struct Bound {
    Anchor anchor;
    double offset;
};

struct ZoneShape {
    Bound xLow, xHigh, yLow, yHigh;
    bool strictY;  // only RightEdge leaves out the two ends of its y range
    PointerShape shape;
};

constexpr double Near = design::ZoneNear;
constexpr double Far = design::ZoneFar;

// Indexed by Zone.
constexpr std::array<ZoneShape, 8> Zones{{
    // TopEdge: the full length of the top edge, 10 to each side.
    {{Anchor::Left, 0}, {Anchor::Right, 0}, {Anchor::Top, -Near}, {Anchor::Top, Near}, false,
     PointerShape::SizeNS},
    // BottomEdge: 20 to each side of the bottom edge, 20 short of each end.
    {{Anchor::Left, Far}, {Anchor::Right, -Far}, {Anchor::Bottom, -Far}, {Anchor::Bottom, Far}, false,
     PointerShape::SizeNS},
    // LeftEdge: the full length of the left edge, 10 to each side.
    {{Anchor::Left, -Near}, {Anchor::Left, Near}, {Anchor::Top, 0}, {Anchor::Bottom, 0}, false,
     PointerShape::SizeWE},
    // RightEdge: 20 to each side of the right edge, ends left out.
    {{Anchor::Right, -Far}, {Anchor::Right, Far}, {Anchor::Top, Far}, {Anchor::Bottom, -Far}, true,
     PointerShape::SizeWE},
    // The corners: squares of 40 x 40 centred on the corner points.
    {{Anchor::Left, -Far}, {Anchor::Left, Far}, {Anchor::Top, -Far}, {Anchor::Top, Far}, false,
     PointerShape::SizeNWSE},
    {{Anchor::Right, -Far}, {Anchor::Right, Far}, {Anchor::Bottom, -Far}, {Anchor::Bottom, Far}, false,
     PointerShape::SizeNWSE},
    {{Anchor::Left, -Far}, {Anchor::Left, Far}, {Anchor::Bottom, -Far}, {Anchor::Bottom, Far}, false,
     PointerShape::SizeNESW},
    {{Anchor::Right, -Far}, {Anchor::Right, Far}, {Anchor::Top, -Far}, {Anchor::Top, Far}, false,
     PointerShape::SizeNESW},
}};

const ZoneShape& zoneOf(Zone zone) { return Zones[static_cast<std::size_t>(zone)]; }

// Formed in double from the rectangle's singles and rounded once.
float bound(const Rect& r, Bound b) {
    switch (b.anchor) {
        case Anchor::Left: return single(static_cast<double>(r.Left) + b.offset);
        case Anchor::Right: return single(static_cast<double>(r.Left) + static_cast<double>(r.Width) + b.offset);
        case Anchor::Top: return single(static_cast<double>(r.Top) + b.offset);
        case Anchor::Bottom: return single(static_cast<double>(r.Top) + static_cast<double>(r.Height) + b.offset);
    }
    return 0;
}

}  // namespace

bool inZone(Zone zone, const Rect& r, float x, float y) {
    const ZoneShape& z = zoneOf(zone);
    if (!(bound(r, z.xLow) <= x && x <= bound(r, z.xHigh))) return false;
    const float yLow = bound(r, z.yLow);
    const float yHigh = bound(r, z.yHigh);
    return z.strictY ? yLow < y && y < yHigh : yLow <= y && y <= yHigh;
}

PointerShape zoneShape(Zone zone) { return zoneOf(zone).shape; }

const Zone* zoneAt(const Rect& r, float x, float y) {
    const Zone* found = nullptr;
    for (const Zone& zone : HoverOrder) {
        if (inZone(zone, r, x, y)) found = &zone;
    }
    return found;
}

void hoverStep(Playfield& pf, float X, float Y) {
    if (pf.SizeMode == 1) return;
    // Default first, so the shape depends only on where the pointer is now.
    // The loop of zoneAt() written out: the page's size budget has no room
    // for the call.
    pf.Pointer = PointerShape::Default;
    for (Zone zone : HoverOrder) {
        if (inZone(zone, pf.hind(1), X, Y)) pf.Pointer = zoneShape(zone);
    }
}

}  // namespace kullerfeld
