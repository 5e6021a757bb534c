// Answers another program's file dialog as a user would:
//
//   kullerfeld-answer-dialog CAPTION NAME [SECONDS]
//
// waits up to SECONDS (20) for a visible dialog captioned CAPTION, types
// NAME (UTF-8) into its field for the file's name and presses its OK
// button (Save or Open). Status 1 when no such dialog showed.

#include <windows.h>

#include <dlgs.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "console.h"
#include "dialog_fields.h"

namespace {

HWND dialogCaptioned(const std::wstring& caption) {
    HWND found = nullptr;
    for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, L"#32770", caption.c_str()));) {
        if (IsWindowVisible(window)) found = window;
    }
    return found;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fputs("usage: kullerfeld-answer-dialog CAPTION NAME [SECONDS]\n", stderr);
        return 2;
    }
    const std::wstring caption = argv[1];
    const std::wstring name = argv[2];
    const ULONGLONG end = GetTickCount64() + 1000ull * (argc > 3 ? std::wcstoul(argv[3], nullptr, 10) : 20);
    HWND dialog = nullptr;
    HWND field = nullptr;
    while (!(dialog = dialogCaptioned(caption)) || !(field = nameField(dialog))) {
        if (GetTickCount64() >= end) {
            std::fprintf(stderr, "no dialog captioned \"%s\" showed\n", kullerfeld::win32::toUtf8(caption).c_str());
            return 1;
        }
        Sleep(50);
    }
    SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    return 0;
}
