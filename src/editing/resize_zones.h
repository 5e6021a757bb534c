#pragma once

// The eight resize zones along the edges and around the corners of Hind1,
// and the hover step that shows the resize shape of the zone under the
// pointer.

#include <array>

#include "playfield/playfield.h"

namespace kullerfeld {

enum class Zone {
    TopEdge,
    BottomEdge,
    LeftEdge,
    RightEdge,
    TopLeftCorner,
    BottomRightCorner,
    BottomLeftCorner,
    TopRightCorner,
};

// Whether the point (x, y) lies in the zone of the rectangle.
[[nodiscard]] bool inZone(Zone zone, const Rect& r, float x, float y);

// The resize shape that the zone shows.
[[nodiscard]] PointerShape zoneShape(Zone zone);

// The order in which the hover step tests the zones: the last that holds
// wins, so a corner wins over the edges that meet there.
inline constexpr std::array<Zone, 8> HoverOrder{
    Zone::TopEdge,       Zone::BottomEdge,        Zone::LeftEdge,         Zone::RightEdge,
    Zone::TopLeftCorner, Zone::BottomRightCorner, Zone::BottomLeftCorner, Zone::TopRightCorner,
};

// The zone of the rectangle that holds (x, y) in the hover order (a corner
// over the edges that meet there), or null.
[[nodiscard]] const Zone* zoneAt(const Rect& r, float x, float y);

// The hover step of a pointer move while no resize is under way: Default,
// or the shape of the zone of Hind1 that holds (X, Y).
void hoverStep(Playfield& pf, float X, float Y);

}  // namespace kullerfeld
