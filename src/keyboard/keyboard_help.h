#pragma once

// The help F1 shows: the gestures, the keys of the playfield and those of
// the players, in the same words in every shell. A shell with keys of its
// own (the page saves its recording with Ctrl+S) adds a line for them.

#include <string_view>

namespace kullerfeld::keyboard {

inline constexpr std::string_view HelpTitle = "Kullerfeld help";

inline constexpr std::string_view PlayfieldHelp =
    "Mouse\n"
    "Drag an obstacle to move it; drag the yellow obstacle's edges and corners to resize it.\n"
    "Double-click to put the ball where the pointer is.\n"
    "\n"
    "Keyboard (Tab and Shift+Tab go between the speed slider and the playfield)\n"
    "Arrow keys: move the pointer 10 pixels; with Shift, 1 pixel.\n"
    "Space: press the button; Space again or Esc: release it.\n"
    "Enter: double-click.\n"
    "1 to 5: to the middle of the yellow, green, blue, white or red obstacle.\n"
    "Speed slider: arrow keys, Page Up, Page Down, Home, End.\n"
    "F1: this help; Esc closes it.\n"
    "\n"
    "Player\n"
    "Space or K: play, pause. Left, Right: a second; with Shift, a millisecond.\n"
    "J, L: ten seconds. Comma, full stop: the previous, next event.\n"
    "[, ]: slower, faster. Home, End, 0 to 9: start, end, tenths of the way.\n"
    "Esc: close.\n";

}  // namespace kullerfeld::keyboard
