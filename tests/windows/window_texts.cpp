// What a window of another program says, read the way a test reads it:
//
//   kullerfeld-window-texts CAPTION-START [SECONDS]
//
// waits up to SECONDS (10) for a visible top-level window whose caption
// starts with CAPTION-START, then prints, in UTF-8, one line with its
// caption and one per child window that has a text, each as
// "KIND<TAB>TEXT" (KIND "caption" or the child's window class). Status 1
// when no such window showed.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>

#include "console.h"

namespace {

// Asked of the window itself, as screen readers ask: a label that keeps
// its text (the player's time) answers with what it shows now.
std::wstring textOf(HWND hwnd) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 2000,
                             &copied)) {
        return {};
    }
    text.resize(std::min<std::size_t>(copied, length));
    return text;
}

struct Search {
    std::wstring start;
    HWND found = nullptr;
};

BOOL CALLBACK lookAt(HWND hwnd, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (IsWindowVisible(hwnd) && textOf(hwnd).rfind(search->start, 0) == 0) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK printChild(HWND hwnd, LPARAM) {
    const std::wstring text = textOf(hwnd);
    if (text.empty()) return TRUE;
    wchar_t kind[64] = {};
    GetClassNameW(hwnd, kind, 64);
    std::printf("%s\t%s\n", kullerfeld::win32::toUtf8(kind).c_str(), kullerfeld::win32::toUtf8(text).c_str());
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: kullerfeld-window-texts CAPTION-START [SECONDS]\n", stderr);
        return 2;
    }
    Search search{argv[1]};
    const double seconds = argc == 3 ? std::wcstod(argv[2], nullptr) : 10;
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
    for (;;) {
        EnumWindows(lookAt, reinterpret_cast<LPARAM>(&search));
        if (search.found || GetTickCount64() >= end) break;
        Sleep(100);
    }
    if (!search.found) {
        std::fputs("kullerfeld-window-texts: no such window\n", stderr);
        return 1;
    }
    std::printf("caption\t%s\n", kullerfeld::win32::toUtf8(textOf(search.found)).c_str());
    EnumChildWindows(search.found, printChild, 0);
    return 0;
}
