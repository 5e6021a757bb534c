#pragma once

// The help F1 opens on Windows, found among the program's windows, and
// what it must be from whichever window: every section's heading in bold,
// paragraphs wrapped to some 65 average characters of their font (never a
// column of single words), the same margin left and right, nothing cut,
// and Esc closing it.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "console.h"
#include "keyboard/keyboard_help.h"
#include "message_pump.h"

namespace kullerfeld::win32 {

// The help windows open, and one of them.
struct HelpWindows {
    int count = 0;
    HWND one = nullptr;
};

inline HelpWindows helpWindows() {
    HelpWindows found;
    EnumWindows(
        [](HWND window, LPARAM into) -> BOOL {
            wchar_t title[64] = {};
            GetWindowTextW(window, title, 64);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
                std::wstring(title) == L"Kullerfeld help") {
                auto* windows = reinterpret_cast<HelpWindows*>(into);
                ++windows->count;
                windows->one = window;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

inline HWND helpWindow() { return helpWindows().one; }

struct HelpLabel {
    HWND hwnd;
    std::wstring text;
    bool bold;
};

inline std::vector<HelpLabel> helpLabels(HWND help) {
    std::vector<HelpLabel> labels;
    EnumChildWindows(
        help,
        [](HWND child, LPARAM into) -> BOOL {
            wchar_t text[1024] = {};
            GetWindowTextW(child, text, 1024);
            LOGFONTW font{};
            const auto handle = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
            if (handle) GetObjectW(handle, sizeof font, &font);
            reinterpret_cast<std::vector<HelpLabel>*>(into)->push_back({child, text, font.lfWeight >= FW_BOLD});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&labels));
    return labels;
}

inline void checkHelp(HWND help) {
    ASSERT_NE(help, nullptr);
    std::vector<std::wstring> headings, want;
    for (const keyboard::HelpSection& s : keyboard::helpSections(keyboard::KeyHost::Desktop)) {
        want.push_back(fromUtf8(s.heading));
    }
    RECT client{};
    GetClientRect(help, &client);
    bool sawDigits = false;
    for (const HelpLabel& label : helpLabels(help)) {
        if (label.bold) {
            headings.push_back(label.text);
            continue;
        }
        sawDigits = sawDigits || label.text.find(L"1 to 5: to the middle of the yellow") != std::wstring::npos;
        RECT place{};
        GetWindowRect(label.hwnd, &place);
        MapWindowPoints(nullptr, help, reinterpret_cast<POINT*>(&place), 2);
        HDC dc = GetDC(label.hwnd);
        const HGDIOBJ was = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label.hwnd, WM_GETFONT, 0, 0)));
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        RECT wants{0, 0, place.right - place.left, 0};
        DrawTextW(dc, label.text.c_str(), -1, &wants, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, was);
        ReleaseDC(label.hwnd, dc);
        const std::string said = toUtf8(label.text);
        // Some 65 average characters a line: a column of single words
        // would be far fewer.
        const double characters = double(place.right - place.left) / tm.tmAveCharWidth;
        EXPECT_GE(characters, 45) << said;
        EXPECT_LE(characters, 80) << said;
        EXPECT_GT(place.left, 0) << said;
        EXPECT_LE(std::abs(place.left - (client.right - place.right)), 1) << said << ": the margins left and right";
        EXPECT_GE(place.bottom - place.top, wants.bottom - wants.top) << said << ": cut";
    }
    EXPECT_TRUE(sawDigits);
    EXPECT_EQ(headings, want);
}

// Esc, where the help's focus is, closes it.
inline void escapeClosesHelp(HWND help) {
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(help, nullptr), &thread));
    PostMessageW(thread.hwndFocus ? thread.hwndFocus : help, WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_TRUE(pumpUntil("Esc to close the help", [&] { return !IsWindow(help); }));
}

}  // namespace kullerfeld::win32
