#pragma once

// The help F1 shows, from the game window and from every player: a window
// of its own on a thread of its own, so that the game behind it goes on
// (a window on the game's thread with a loop of its own would hold up the
// game's frames), and with no owner, which it would disable: the mouse and
// the keys still play meanwhile. Its sections' headings in bold, each line
// a paragraph wrapped to some 65 average characters of the font at the
// window's DPI (never narrower than the longest word), the same margin on
// every side; it scrolls where the screen is too small for it. Esc or
// Ctrl+W closes it, Ctrl+Q asks every window to close; F1 while it is open
// brings it to the front.

namespace kullerfeld::win32 {

void showHelp();

}  // namespace kullerfeld::win32
