/*
 * Looks a key up in a fixed table, once the modifiers that rule it out are refused, and passes
 * Shift on as the fine flag.
 */
#include "keyboard/key_bindings.h"

#include <array>
#include <utility>

namespace kullerfeld::keyboard {

namespace {

// The count is part of the type: with a row fewer and 12 left standing, the last pair would be all
// zeros and bind KeyCode::Other.
constexpr std::array<std::pair<KeyCode, PlayfieldKey>, 12> Bindings{{
    {KeyCode::Left, PlayfieldKey::Left},
    {KeyCode::Right, PlayfieldKey::Right},
    {KeyCode::Up, PlayfieldKey::Up},
    {KeyCode::Down, PlayfieldKey::Down},
    {KeyCode::Space, PlayfieldKey::Press},
    {KeyCode::Escape, PlayfieldKey::Release},
    {KeyCode::Enter, PlayfieldKey::DoubleClick},
    {KeyCode::Digit1, PlayfieldKey::Hind1},
    {KeyCode::Digit2, PlayfieldKey::Hind2},
    {KeyCode::Digit3, PlayfieldKey::Hind3},
    {KeyCode::Digit4, PlayfieldKey::Hind4},
    {KeyCode::Digit5, PlayfieldKey::Hind5},
}};

constexpr unsigned NotThePlayfields = ControlKey | AltKey | MetaKey;

}  // namespace

std::optional<PlayfieldBinding> playfieldBinding(KeyCode code, unsigned modifiers) {
    if ((modifiers & NotThePlayfields) != 0) return std::nullopt;
    for (const auto& [bound, key] : Bindings) {
        if (bound == code) return PlayfieldBinding{key, (modifiers & ShiftKey) != 0};
    }
    // KeyCode::Other has no row, so it ends here.
    return std::nullopt;
}

}  // namespace kullerfeld::keyboard
