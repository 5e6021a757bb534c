#pragma once

// The playfield's keys, bound once for every shell. A shell only turns its
// toolkit's key (Qt::Key_*, VK_*, a browser's KeyboardEvent.key) into one
// of the KeyCodes below and its modifiers into KeyModifiers bits; which
// PlayfieldKey that is, if any, is decided here.

#include <cstdint>
#include <optional>

#include "keyboard/keyboard_pointer.h"

namespace kullerfeld::keyboard {

// The keys the playfield knows, numbered for shells that pass them as
// plain numbers. A digit on the number pad is the same digit.
enum class KeyCode : std::uint8_t {
    Other = 0,  // any key the playfield does not know
    Left = 1,
    Right = 2,
    Up = 3,
    Down = 4,
    Space = 5,
    Escape = 6,
    Enter = 7,  // Return and the number pad's Enter alike
    Digit1 = 8,
    Digit2 = 9,
    Digit3 = 10,
    Digit4 = 11,
    Digit5 = 12,
};

// The modifiers held with a key, as bits.
enum KeyModifier : unsigned {
    ShiftKey = 1,
    ControlKey = 2,
    AltKey = 4,
    MetaKey = 8,  // the Windows or Command key
};

struct PlayfieldBinding {
    PlayfieldKey key{};
    bool fine = false;  // Shift: an arrow steps one pixel rather than ten
    friend bool operator==(const PlayfieldBinding&, const PlayfieldBinding&) = default;
};

// What `code` held with `modifiers` does on the playfield; none for a key
// it does not know, or one held with Ctrl, Alt or Meta: those belong to
// the window, the system and the browser (Ctrl+S saves on the page).
// Shift is allowed with every key, for keyboards whose digits need it.
[[nodiscard]] std::optional<PlayfieldBinding> playfieldBinding(KeyCode code, unsigned modifiers);

}  // namespace kullerfeld::keyboard
