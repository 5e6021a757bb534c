#pragma once

// The help F1 shows, in the same words in every shell: sections, each a
// heading and its lines, as the host names its keys. A shell shows the
// headings as headings and each line as a paragraph of its own, wrapped
// to its width, and changes none of them.

#include <string>
#include <string_view>
#include <vector>

#include "keyboard/window_keys.h"

namespace kullerfeld::keyboard {

inline constexpr std::string_view HelpTitle = "Kullerfeld help";

struct HelpSection {
    std::string heading;
    std::vector<std::string> lines;
};

// The game, the keyboard, recording, watching, the player's keys,
// dropping, the windows' keys and the version, in that order.
[[nodiscard]] std::vector<HelpSection> helpSections(KeyHost host);

// "Kullerfeld" and the program's version, as --version has it.
[[nodiscard]] std::string helpVersion();

}  // namespace kullerfeld::keyboard
