#pragma once

// The modifiers held with the key now being handled, as the core's key
// tables take them (keyboard::KeyModifier).

#include <windows.h>

#include "keyboard/key_bindings.h"

namespace kullerfeld::win32 {

[[nodiscard]] inline unsigned heldModifiers() {
    const auto held = [](int key) { return GetKeyState(key) < 0; };
    return (held(VK_SHIFT) ? keyboard::ShiftKey : 0U) | (held(VK_CONTROL) ? keyboard::ControlKey : 0U) |
           (held(VK_MENU) ? keyboard::AltKey : 0U) | (held(VK_LWIN) || held(VK_RWIN) ? keyboard::MetaKey : 0U);
}

}  // namespace kullerfeld::win32
