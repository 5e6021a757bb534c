#pragma once

// A script read whole for the player, refused with the very message the
// replay tool gives for the same file.

#include <optional>
#include <string>

#include "player/player.h"

namespace kullerfeld::qt {

struct LoadedScript {
    std::optional<player::Player> player;
    std::string error;  // the replay tool's message, with its line end
};

[[nodiscard]] LoadedScript loadScriptFile(const std::string& path);

}  // namespace kullerfeld::qt
