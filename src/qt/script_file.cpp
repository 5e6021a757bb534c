/*
 * Reads a script's bytes and returns either a player ready to run or the message that says why
 * there is none.
 */
#include "script_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "script/line_error.h"

namespace kullerfeld::qt {

LoadedScript loadScriptFile(const std::string& path) {
    // With an error code the check does not throw; a missing path gives false and is refused at
    // opening below.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return {std::nullopt, replay::isADirectory(path)};
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return {std::nullopt, replay::cannotOpen(path)};
    std::ostringstream text;
    text << file.rdbuf();
    player::Player::Loaded loaded = player::Player::load(text.str());
    if (!loaded.player) {
        std::string message = loaded.error;
        // Even an empty error becomes a line end, since RecordingDrops::open passes it on and
        // empty means success there.
        if (message.empty() || message.back() != '\n') message += '\n';
        return {std::nullopt, message};
    }
    return {std::move(loaded.player), {}};
}

}  // namespace kullerfeld::qt
