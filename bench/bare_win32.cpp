// The floor for a Win32 window's start: registers a class, creates a
// window with the program's client size, fills it in its one WM_PAINT,
// prints the system time at the end of that paint (Unix epoch,
// nanoseconds) on standard output, and exits. Nothing else: no timer, no
// recording.
//
//   bare_win32.exe            no common controls at all
//   bare_win32_trackbar.exe   (built with BARE_WIN32_TRACKBAR) the same
//                             with what the game cannot do without: the
//                             common controls of version 6 (its manifest,
//                             bare_win32_trackbar.manifest) and one
//                             trackbar where the game's slider lies (the
//                             window clips its children, as the game's
//                             does); timed at the end of the window's own
//                             first paint, as the game's is
//
// windows_bench.sh starts them beside kullerfeld-window-probe.exe, whose
// first_paint_unix_ns is taken at the same point of its first paint.

#include <windows.h>
#ifdef BARE_WIN32_TRACKBAR
#include <commctrl.h>
#endif

#include <cstdio>
#include <cstring>

namespace {

long long unixNanoseconds() {
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    ULARGE_INTEGER ticks;  // 100 ns since 1601-01-01
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    constexpr unsigned long long unixEpoch = 116444736000000000ULL;
    return static_cast<long long>(ticks.QuadPart - unixEpoch) * 100;
}

// Standard output as the program that started us gave it: under Wine a
// GUI program inherits the terminal's; on Windows a console's after
// attaching to it.
void printLine(const char* text) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) {
        if (AttachConsole(ATTACH_PARENT_PROCESS)) out = GetStdHandle(STD_OUTPUT_HANDLE);
    }
    if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(out, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH background = CreateSolidBrush(RGB(255, 192, 128));
        FillRect(dc, &paint.rcPaint, background);
        DeleteObject(background);
        EndPaint(window, &paint);
        const long long at = unixNanoseconds();
        char line[64];
        std::snprintf(line, sizeof line, "%lld\n", at);
        printLine(line);
        DestroyWindow(window);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
#ifdef BARE_WIN32_TRACKBAR
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    if (!InitCommonControlsEx(&controls)) return 1;
#endif
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.lpszClassName = L"BareWin32";
    if (!RegisterClassW(&windowClass)) return 1;

#ifdef BARE_WIN32_TRACKBAR
    constexpr DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
#else
    constexpr DWORD style = WS_OVERLAPPEDWINDOW;
#endif
    RECT frame{0, 0, 554, 486};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    HWND window = CreateWindowExW(0, L"BareWin32", L"Bare", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance,
                                  nullptr);
    if (!window) return 1;
#ifdef BARE_WIN32_TRACKBAR
    // The game's slider at 96 DPI: along the bottom of the client area.
    CreateWindowExW(0, TRACKBAR_CLASSW, L"Speed", WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_AUTOTICKS | TBS_BOTTOM,
                    0, 456, 553, 25, window, nullptr, instance, nullptr);
#endif
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
