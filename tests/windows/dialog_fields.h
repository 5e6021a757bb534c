#pragma once

// The file dialog's field for the name, as a test types into it: an edit of
// its own (the classic dialog, Wine's), or the edit inside the combo box a
// newer dialog keeps it in. And for the in-process tests: a dialog of this
// process found by its caption, and answered through its controls.

#include <windows.h>

#include <dlgs.h>

#include <string>

inline HWND nameField(HWND dialog) {
    if (HWND edit = GetDlgItem(dialog, edt1)) return edit;
    HWND combo = GetDlgItem(dialog, cmb13);
    if (!combo) return nullptr;
    if (HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr)) return edit;
    HWND inner = FindWindowExW(combo, nullptr, L"ComboBox", nullptr);
    return inner ? FindWindowExW(inner, nullptr, L"Edit", nullptr) : nullptr;
}

// A dialog of this process with the caption `title`, shown; null while none is.
inline HWND dialogTitled(const std::wstring& title) {
    struct Search {
        const std::wstring& title;
        HWND found = nullptr;
    } search{title};
    EnumWindows(
        [](HWND window, LPARAM into) -> BOOL {
            auto* s = reinterpret_cast<Search*>(into);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            wchar_t caption[128] = {}, kind[32] = {};
            GetWindowTextW(window, caption, 128);
            GetClassNameW(window, kind, 32);
            if (process == GetCurrentProcessId() && IsWindowVisible(window) && std::wstring(kind) == L"#32770" &&
                caption == s->title) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Types `name` into the dialog's field and presses its OK button (Save or
// Open), or Cancel.
inline void answer(HWND dialog, const std::wstring& name, int button = IDOK) {
    SendMessageW(nameField(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

