#pragma once

// Recordings dropped on the game window: each one that plays opens in a
// player window of its own beside the game, from its start at speed 1, in
// the order the drop lists them; the messages of those that do not are told
// together, once, after the others opened. The game is not stopped for any
// of it.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player_window.h"

namespace kullerfeld::win32 {

// Opens a player window for the file: empty when one opened, else the
// replay tool's message for the file.
using OpenFile = std::function<std::wstring(const std::wstring& path)>;
// Tells the user the messages of the files that do not play.
using Tell = std::function<void(const std::wstring& message)>;

void openDropped(const std::vector<std::wstring>& paths, const OpenFile& open, const Tell& tell);

// Where a player opened from a drop goes: its outer rectangle of `size`
// right of the game's outer rectangle, tops level, else left of it, else
// at the right edge of the monitor's work area; the `index`-th player
// opened beside the same game a step lower and further out, so that none
// hides another.
[[nodiscard]] POINT besideGame(const RECT& game, SIZE size, const RECT& work, int index);

// A message box captioned "Kullerfeld" on a thread of its own, so that the
// game's loop goes on serving its frames while the box waits for its OK.
void tellAside(const std::wstring& message);

// The players a game window opened from drops. They close with it: a
// PlayerWindow destroyed closes its window.
class DroppedPlayers {
public:
    explicit DroppedPlayers(HWND game, Tell tell = tellAside) : game_(game), tell_(std::move(tell)) {}

    void open(const std::vector<std::wstring>& paths);

    // Those still open.
    [[nodiscard]] const std::vector<std::unique_ptr<PlayerWindow>>& players() const { return players_; }

private:
    std::wstring openOne(const std::wstring& path);

    HWND game_;
    Tell tell_;
    std::vector<std::unique_ptr<PlayerWindow>> players_;
};

}  // namespace kullerfeld::win32
