#pragma once

// The obstacles by the colours they are drawn in, Hind1 first: what the
// keyboard's descriptions and the player's closing check call them.

#include <array>
#include <string_view>

namespace kullerfeld::keyboard {

inline constexpr std::array<std::string_view, 5> ObstacleColours{"yellow", "green", "blue", "white", "red"};

}  // namespace kullerfeld::keyboard
