#pragma once

// The file dialog's field for the name, as a test types into it: an edit of
// its own (the classic dialog, Wine's), or the edit inside the combo box a
// newer dialog keeps it in.

#include <windows.h>

#include <dlgs.h>

inline HWND nameField(HWND dialog) {
    if (HWND edit = GetDlgItem(dialog, edt1)) return edit;
    HWND combo = GetDlgItem(dialog, cmb13);
    if (!combo) return nullptr;
    if (HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr)) return edit;
    HWND inner = FindWindowExW(combo, nullptr, L"ComboBox", nullptr);
    return inner ? FindWindowExW(inner, nullptr, L"Edit", nullptr) : nullptr;
}
