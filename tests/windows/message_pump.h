#pragma once

// This thread's loop served by the in-process Windows tests: until what a
// test asserts has happened, or for a stretch of time where the time
// itself is the point. A cold Wine prefix, cold font caches or a machine
// busy with other tests make a paint, a frame or a window come much later
// than on an idle machine, so a wait has a deadline far beyond the usual
// time and says what it gave up waiting for.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "frame_loop.h"

namespace kullerfeld::win32 {

// Serves this thread's messages and frames until `holds()` or until
// `deadlineMs` have gone by: whether it held, and if not, what was waited
// for. A WM_QUIT (the game window closed) ends the wait as a failure.
template <class Condition>
[[nodiscard]] ::testing::AssertionResult pumpUntil(const char* what, Condition holds, DWORD deadlineMs = 20000) {
    const ULONGLONG end = GetTickCount64() + deadlineMs;
    int quit = 0;
    while (!holds()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= end) {
            return ::testing::AssertionFailure() << "gave up after " << deadlineMs << " ms waiting for " << what;
        }
        if (!FrameLoop::ofThisThread().pumpOnce(quit, static_cast<DWORD>(std::min<ULONGLONG>(end - now, 20)))) {
            return ::testing::AssertionFailure() << "WM_QUIT came while waiting for " << what;
        }
    }
    return ::testing::AssertionSuccess();
}

// Serves this thread's messages and frames for `ms` milliseconds: only
// where the time is what a test measures, or where it asserts that
// something does not happen within it.
inline void pumpFor(DWORD ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    int quit = 0;
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        if (!FrameLoop::ofThisThread().pumpOnce(quit, static_cast<DWORD>(std::min<ULONGLONG>(end - now, 20)))) {
            ADD_FAILURE() << "WM_QUIT came while the loop was served for " << ms << " ms";
            return;
        }
    }
}

// Whether `window` and every visible window inside it have painted all
// they were asked to paint: what is on the screen is what it last drew.
inline bool paintedAll(HWND window) {
    if (GetUpdateRect(window, nullptr, FALSE)) return false;
    bool all = true;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM into) -> BOOL {
            if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) {
                *reinterpret_cast<bool*>(into) = false;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all;
}

}  // namespace kullerfeld::win32
