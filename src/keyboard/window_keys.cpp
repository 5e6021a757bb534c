/*
 * Maps a key and its modifiers to a window command through a chain of early returns, so the order
 * of the tests is part of the rule. Small helpers beside it build a saved session's file name,
 * pick the start hint that fits and tell how long it shows. None of them keeps state.
 */
#include "keyboard/window_keys.h"

#include "keyboard/key_bindings.h"

namespace kullerfeld::keyboard {

namespace {

// Keeps the last two digits, so 7 gives 07 and 123 gives 23; n must not be negative.
std::string twoDigits(int n) { return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)}; }

}  // namespace

WindowCommand windowCommand(const WindowKey& key, WindowKind kind, KeyHost host) {
    const bool page = host != KeyHost::Desktop;
    if (key.modifiers & AltKey) return WindowCommand::None;
    const unsigned chord = host == KeyHost::PageOnMac ? MetaKey : ControlKey;
    const bool plain = (key.modifiers & (ControlKey | MetaKey)) == 0;
    if (key.f1) return plain ? WindowCommand::Help : WindowCommand::None;
    char32_t c = key.character;
    // `?` needs Shift on most keyboards; it is a character, not a chord.
    if (c == U'?') return page && plain ? WindowCommand::Help : WindowCommand::None;
    // Exactly the host's chord must be held: on a Mac page Ctrl+S, or S with both Ctrl and
    // Command, gives none.
    if ((key.modifiers & (ControlKey | MetaKey)) != chord) return WindowCommand::None;
    if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
    // The one chord that Shift makes another: the export from here on.
    if (c == U'e' && kind == WindowKind::Player) {
        return key.modifiers & ShiftKey ? WindowCommand::ExportToEnd : WindowCommand::Export;
    }
    // Must follow the export test, or Shift+Ctrl+E would end here.
    if (key.modifiers & ShiftKey) return WindowCommand::None;
    switch (c) {
        case U's': return kind == WindowKind::Game ? WindowCommand::Save : WindowCommand::None;
        case U'o': return WindowCommand::Open;
        case U'w': return page ? WindowCommand::None : WindowCommand::Close;
        case U'q': return page ? WindowCommand::None : WindowCommand::Quit;
        default: return WindowCommand::None;
    }
}

std::string recordingFileName(int year, int month, int day, int hour, int minute, int second) {
    return "kullerfeld-" + std::to_string(year) + '-' + twoDigits(month) + '-' + twoDigits(day) + '-' +
           twoDigits(hour) + twoDigits(minute) + twoDigits(second) + ".replay";
}

const std::array<std::string_view, 3>& hintTexts(KeyHost host) {
    return host == KeyHost::PageOnMac ? MacPageHints : DesktopHints;
}

std::optional<std::size_t> hintChoice(const std::array<int, 3>& widths, int room) {
    for (std::size_t i = 0; i < widths.size(); ++i) {
        // The first fit is the longest only because widths run longest first: 300, 180, 50 in a
        // room of 200 gives 1.
        if (widths[i] <= room) return i;
    }
    return std::nullopt;
}

bool hintShows(std::chrono::nanoseconds sinceStart, bool pressed) {
    return !pressed && sinceStart >= std::chrono::nanoseconds::zero() && sinceStart < HintLongest;
}

}  // namespace kullerfeld::keyboard
