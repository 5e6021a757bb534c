#include "window_keys.h"

#include "key_modifiers.h"

namespace kullerfeld::win32 {

namespace {

BOOL CALLBACK askToClose(HWND window, LPARAM) {
    // The game window and the players; a box one of them owns goes with it.
    if (IsWindowVisible(window) && !GetWindow(window, GW_OWNER)) PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

}  // namespace

keyboard::WindowCommand windowCommandOf(WPARAM virtualKey, keyboard::WindowKind kind) {
    // The virtual keys of letters are their capitals, whatever the layout
    // makes of them with Ctrl held.
    const char32_t character = virtualKey >= 'A' && virtualKey <= 'Z' ? static_cast<char32_t>(virtualKey) : 0;
    return keyboard::windowCommand({character, virtualKey == VK_F1, heldModifiers()}, kind, keyboard::KeyHost::Desktop);
}

void closeEveryWindow(DWORD thread) { EnumThreadWindows(thread, askToClose, 0); }

}  // namespace kullerfeld::win32
