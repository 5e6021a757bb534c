#pragma once

// The windows' own keys, the same in every shell: saving the session so
// far, opening recordings, the help, closing a window and ending the
// program. A shell only turns its toolkit's key into a WindowKey; which
// command that is, if any, is decided here. And what goes with them: the
// name a saved session is offered under, and the first-start hint that
// says where to begin.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kullerfeld::keyboard {

enum class WindowCommand : std::uint8_t {
    None = 0,
    Save = 1,   // the session so far, as a recording (the game window)
    Open = 2,   // recordings, each in a player
    Help = 3,
    Close = 4,  // the window the key is pressed in
    Quit = 5,   // every window
    Export = 6,       // the recording a player shows, as a picture file or a video
    ExportToEnd = 7,  // the same from the time it shows to the end
};

enum class WindowKind : std::uint8_t { Game, Player };

// Where the keys arrive: a desktop window, or the page, where Ctrl+W and
// Ctrl+Q belong to the browser and Command stands for Ctrl on a Mac.
enum class KeyHost : std::uint8_t { Desktop, Page, PageOnMac };

struct WindowKey {
    char32_t character = 0;  // the character on the key, either case; 0 for none
    bool f1 = false;
    unsigned modifiers = 0;  // KeyModifier bits (key_bindings.h)
};

// Ctrl+S saves (in the game window), Ctrl+O opens, F1 (and ? on the page)
// shows the help, Ctrl+W closes the window and Ctrl+Q ends the program
// (on the desktops); in a player Ctrl+E exports the recording, and
// Shift+Ctrl+E the rest of it from the time shown. With Alt held, or with a modifier a key does not take,
// none: those belong to the system.
[[nodiscard]] WindowCommand windowCommand(const WindowKey& key, WindowKind kind, KeyHost host);

// The name a saved session is offered under, for a local time:
// kullerfeld-YYYY-MM-DD-HHMMSS.replay.
[[nodiscard]] std::string recordingFileName(int year, int month, int day, int hour, int minute, int second);

// The first-start hint: shown from the start until the first key or
// pointer press, and at most this long.
inline constexpr std::chrono::seconds HintLongest{8};

// Its texts, longest first, as each host names its keys; a shell shows
// the longest that fits its room.
inline constexpr std::array<std::string_view, 3> DesktopHints{
    "F1 help \u00b7 Ctrl+O watch a recording \u00b7 Ctrl+S save this session",
    "F1 help \u00b7 Ctrl+O watch \u00b7 Ctrl+S save", "F1 help"};
inline constexpr std::array<std::string_view, 3> MacPageHints{
    "F1 help \u00b7 \u2318O watch a recording \u00b7 \u2318S save this session",
    "F1 help \u00b7 \u2318O watch \u00b7 \u2318S save", "F1 help"};

[[nodiscard]] const std::array<std::string_view, 3>& hintTexts(KeyHost host);

// Which of the texts to show, given each one's measured width and the
// room: the longest that fits, none where not even the shortest does.
[[nodiscard]] std::optional<std::size_t> hintChoice(const std::array<int, 3>& widths, int room);

// Whether the hint shows `sinceStart` after the window started, with or
// without a press since.
[[nodiscard]] bool hintShows(std::chrono::nanoseconds sinceStart, bool pressed);

}  // namespace kullerfeld::keyboard
