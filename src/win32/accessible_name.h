#pragma once

#include <windows.h>

namespace kullerfeld::win32 {

// Gives a control the name that screen readers announce, through the
// accessibility framework's annotation of the window; the window text says
// the same for tools that read that instead. Loads COM for it.
void nameForAccessibility(HWND control, const wchar_t* name);

// Says what a control is, beside its name: for a label whose text, the
// name, changes as it goes (the player's time, for one).
void describeForAccessibility(HWND control, const wchar_t* description);

}  // namespace kullerfeld::win32
