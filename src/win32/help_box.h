#pragma once

// The help F1 shows: a message box on a thread of its own, so that the
// game behind it goes on (a box on the game's thread would run a loop of
// its own, in which the game's frames are not served), and with no owner,
// which it would disable: the mouse and the keys still play meanwhile.
// Esc or OK closes it; F1 while it is open brings it to the front.

namespace kullerfeld::win32 {

void showHelp();

}  // namespace kullerfeld::win32
