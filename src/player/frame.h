#pragma once

// What a player shows of a recording at one point: the scene, the window's
// sizes, the slider's place and value, the pointer, and whether a
// double-click is marked there. A view compares two of them to repaint only
// what changed. No toolkit.

#include <cstdint>

#include "drawing/scene.h"
#include "player/player.h"

namespace kullerfeld::player {

struct Frame {
    drawing::Scene scene;
    WindowSizes sizes;
    Rect slider;
    std::int32_t value = 0;
    Pointer pointer;
    bool doubleClick = false;  // a double-click just happened at the pointer

    [[nodiscard]] static Frame at(Player& player, Position position);
    friend bool operator==(const Frame&, const Frame&) = default;
};

}  // namespace kullerfeld::player
