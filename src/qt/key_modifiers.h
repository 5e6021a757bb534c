#pragma once

// Qt's modifiers as the core's key tables take them (keyboard::KeyModifier).

#include <Qt>

#include "keyboard/key_bindings.h"

namespace kullerfeld::qt {

[[nodiscard]] inline unsigned keyModifiers(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? keyboard::ShiftKey : 0U) |
           (modifiers & Qt::ControlModifier ? keyboard::ControlKey : 0U) |
           (modifiers & Qt::AltModifier ? keyboard::AltKey : 0U) | (modifiers & Qt::MetaModifier ? keyboard::MetaKey : 0U);
}

}  // namespace kullerfeld::qt
