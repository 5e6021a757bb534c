#include "live_games.h"

#include <algorithm>

namespace kullerfeld::win32 {

Form1& LiveGames::open(const player::TakeOver& from) {
    // Games closed since the last one go now: not from their own window
    // procedure, where they learn they are closed.
    std::erase_if(games_, [](const Game& g) { return !g.window->isOpen(); });
    Game game;
    game.recording = std::make_unique<command_line::Recording>(
        command_line::Recording::GoingOn::from(from));
    game.window = std::make_unique<Form1>(instance_, from, *game.recording);
    Form1& window = *game.window;
    command_line::Recording& recording = *game.recording;
    window.setOnFilesDropped(onDropped_);
    window.setOnClosed([this, &window, &recording] {
        recording.finish(window.playfield());
        window.setRecording(nullptr);
        if (const auto closed = onClosed_) closed();
    });
    games_.push_back(std::move(game));
    window.show(SW_SHOWNORMAL);
    return window;
}

bool LiveGames::anyOpen() const {
    return std::any_of(games_.begin(), games_.end(), [](const Game& g) { return g.window->isOpen(); });
}

}  // namespace kullerfeld::win32
