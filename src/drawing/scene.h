#pragma once

// What the screen shows: the ball and the obstacles as they were when a
// frame was taken. A shell paints only a Scene, never the live playfield,
// so that every pixel on the screen belongs to one moment and the region
// it repaints between two scenes covers everything that changed.

#include <array>

#include "playfield/playfield.h"

namespace kullerfeld::drawing {

struct Scene {
    Rect Ball;
    std::array<Rect, 5> Hind;  // Hind1 .. Hind5

    [[nodiscard]] static Scene of(const Playfield& pf) { return {pf.Ball, pf.Hind}; }

    friend bool operator==(const Scene&, const Scene&) = default;
};

}  // namespace kullerfeld::drawing
