#pragma once

// A recording read whole for the player, by its UTF-16 name, and refused
// with the very message the replay tool gives for the same file.

#include <optional>
#include <string>

#include "player/player.h"

namespace kullerfeld::win32 {

struct LoadedRecording {
    std::optional<player::Player> player;
    std::wstring error;  // the replay tool's message, with its line end
};

[[nodiscard]] LoadedRecording loadRecording(const std::wstring& path);

// The name of the file without its folder, as the player's caption shows it.
[[nodiscard]] std::wstring fileNameOf(const std::wstring& path);

}  // namespace kullerfeld::win32
