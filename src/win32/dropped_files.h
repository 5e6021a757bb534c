#pragma once

// Recordings dropped on the game window, as player::openDropped decides:
// each one that plays opens in a player window of its own beside the game,
// from its start at speed 1; those that do not are told together, once, in
// a message box. The game is not stopped for any of it.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player_window.h"

namespace kullerfeld::win32 {

// Tells the user of the files that do not play.
using Tell = std::function<void(const std::wstring& message)>;

// A message box captioned "Kullerfeld" on a thread of its own, so that the
// game's loop goes on serving its frames while the box waits for its OK.
void tellAside(const std::wstring& message);

// The players a game window opened from drops and Ctrl+O (or, given
// recordings to play, the players opened from theirs, beside the first).
// They close with it: a PlayerWindow destroyed closes its window.
class DroppedPlayers {
public:
    explicit DroppedPlayers(HWND game, Tell tell = tellAside) : game_(game), tell_(std::move(tell)) {}

    void open(const std::vector<std::wstring>& paths);

    // Given to each player opened from now on: what its Ctrl+O opens, and
    // what runs when it closes (from inside its window procedure).
    void setOnOpen(PlayerWindow::Open onOpen) { onOpen_ = std::move(onOpen); }
    void setOnClosed(std::function<void()> onClosed) { onClosed_ = std::move(onClosed); }
    // And what its T and take-over button open.
    void setOnTakeOver(PlayerWindow::TakeOver onTakeOver) { onTakeOver_ = std::move(onTakeOver); }

    // Those still open.
    [[nodiscard]] const std::vector<std::unique_ptr<PlayerWindow>>& players() const { return players_; }

private:
    std::wstring openOne(const std::wstring& path);

    HWND game_;
    Tell tell_;
    PlayerWindow::Open onOpen_;
    std::function<void()> onClosed_;
    PlayerWindow::TakeOver onTakeOver_;
    std::vector<std::unique_ptr<PlayerWindow>> players_;
};

}  // namespace kullerfeld::win32
