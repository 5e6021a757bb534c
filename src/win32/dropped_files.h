#pragma once

// Recordings dropped on the game window: each one that plays opens in a
// player window of its own, in the order the drop lists them; the messages
// of those that do not are told together, once, after the others opened.
// The game is not stopped for any of it.

#include <functional>
#include <string>
#include <vector>

namespace kullerfeld::win32 {

// Opens a player window for the file: empty when one opened, else the
// replay tool's message for the file.
using OpenFile = std::function<std::wstring(const std::wstring& path)>;
// Tells the user the messages of the files that do not play.
using Tell = std::function<void(const std::wstring& message)>;

void openDropped(const std::vector<std::wstring>& paths, const OpenFile& open, const Tell& tell);

// A message box captioned "Kullerfeld" on a thread of its own, so that the
// game's loop goes on serving its frames while the box waits for its OK.
void tellAside(const std::wstring& message);

}  // namespace kullerfeld::win32
