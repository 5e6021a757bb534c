#pragma once

#include <windows.h>

namespace kullerfeld::win32 {

// Gives a control the name that screen readers announce, through the
// accessibility framework's annotation of the window; the window text says
// the same for tools that read that instead. Loads COM for it.
void nameForAccessibility(HWND control, const wchar_t* name);
// The same for a button whose words are shorter than its name (its word,
// where the name adds the keys): the window text stays the words it shows.
void nameButtonForAccessibility(HWND button, const wchar_t* name);

// Says what a control is, beside its name: for a label whose text, the
// name, changes as it goes (the player's time, for one).
void describeForAccessibility(HWND control, const wchar_t* description);

// Tells screen readers `text` once, as an alert: a note of it in `parent`
// at `at`, of no size (the window draws whatever it shows itself, and every
// press goes to the window), which they read. The note is what they find of
// it until it is destroyed, with its parent or before.
HWND alertScreenReaders(HWND parent, const wchar_t* text, POINT at = {0, 0});

}  // namespace kullerfeld::win32
