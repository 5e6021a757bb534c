#pragma once

// The windows' own keys on Windows (keyboard/window_keys.h says which key
// does what): a key as WM_KEYDOWN names it, with the modifiers held, and
// the one thing every window does for Ctrl+Q.

#include <windows.h>

#include "keyboard/window_keys.h"

namespace kullerfeld::win32 {

// The command a key is, for this kind of window, with the modifiers the
// keyboard holds now.
[[nodiscard]] keyboard::WindowCommand windowCommandOf(WPARAM virtualKey, keyboard::WindowKind kind);

// Asks every window of the program on this thread (or on `thread`, from
// the help's) to close, as its close button does (the game closes its
// recording with its check, a player window ends, and the program with its
// last window).
void closeEveryWindow(DWORD thread = GetCurrentThreadId());

}  // namespace kullerfeld::win32
