#include "window_keys.h"

#include "keyboard/key_bindings.h"

namespace kullerfeld::win32 {

namespace {

bool held(int virtualKey) { return GetKeyState(virtualKey) < 0; }

BOOL CALLBACK askToClose(HWND window, LPARAM) {
    // The game window and the players; a box one of them owns goes with it.
    if (IsWindowVisible(window) && !GetWindow(window, GW_OWNER)) PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

}  // namespace

keyboard::WindowCommand windowCommandOf(WPARAM virtualKey, keyboard::WindowKind kind) {
    const unsigned modifiers = (held(VK_SHIFT) ? keyboard::ShiftKey : 0U) | (held(VK_CONTROL) ? keyboard::ControlKey : 0U) |
                               (held(VK_MENU) ? keyboard::AltKey : 0U) |
                               (held(VK_LWIN) || held(VK_RWIN) ? keyboard::MetaKey : 0U);
    // The virtual keys of letters are their capitals, whatever the layout
    // makes of them with Ctrl held.
    const char32_t character = virtualKey >= 'A' && virtualKey <= 'Z' ? static_cast<char32_t>(virtualKey) : 0;
    return keyboard::windowCommand({character, virtualKey == VK_F1, modifiers}, kind, keyboard::KeyHost::Desktop);
}

void closeEveryWindow() { EnumThreadWindows(GetCurrentThreadId(), askToClose, 0); }

}  // namespace kullerfeld::win32
