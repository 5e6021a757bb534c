#pragma once

// What the bar's items tell of themselves, in every shell: their names for
// screen readers and their tooltips, each with the keys that do what the
// item does. The keys are found in the player's own key bindings
// (commandFor), so that a key bound anew is named anew. No toolkit.

#include <string>
#include <vector>

#include "keyboard/window_keys.h"
#include "player/bar_layout.h"
#include "player/keys.h"

namespace kullerfeld::player {

// A key as the help names it, and how a shell hands it to the player.
struct NamedPress {
    std::string name;  // "Space", "K", "Left", "Comma", "["
    KeyPress press;
};

// The keys that do what `item` does, unshifted, in the order of what they
// do: for the play button Space and K; for the position Left, Right, J, L,
// Home, End; for the time the previous and next event (comma, full stop);
// for the speed [ and ]. None for the closing check, nor for the export,
// whose keys are the window's chords (barItemName names them).
[[nodiscard]] std::vector<NamedPress> barItemKeys(BarItem item);

// The item's name with its keys: "Position (Left, Right, J, L, Home, End)";
// the name alone for an item without keys. The window's chords are named
// as `host` names them (on a Mac's page, Command for Ctrl).
[[nodiscard]] std::string barItemName(BarItem item, keyboard::KeyHost host = keyboard::KeyHost::Desktop);

// The item's tooltip: as its name, but for the play button what a press
// does now: "Play (Space, K)" or "Pause (Space, K)".
[[nodiscard]] std::string barItemTip(BarItem item, bool playing,
                                     keyboard::KeyHost host = keyboard::KeyHost::Desktop);

}  // namespace kullerfeld::player
