#include "help_box.h"

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "console.h"
#include "keyboard/keyboard_help.h"

namespace kullerfeld::win32 {

namespace {

// The thread of the box that is open, 0 while none is.
std::atomic<DWORD> helpThread{0};

BOOL CALLBACK raise(HWND window, LPARAM) {
    SetForegroundWindow(window);
    return FALSE;  // the box is the thread's one top-level window
}

}  // namespace

void showHelp() {
    if (const DWORD open = helpThread.load()) {
        EnumThreadWindows(open, raise, 0);
        return;
    }
    const std::wstring title = fromUtf8(std::string(keyboard::HelpTitle));
    const std::wstring text = fromUtf8(std::string(keyboard::PlayfieldHelp));
    std::thread([title, text] {
        DWORD none = 0;
        // A second F1 before this thread got here opens nothing more.
        if (!helpThread.compare_exchange_strong(none, GetCurrentThreadId())) return;
        MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
        helpThread.store(0);
    }).detach();
}

}  // namespace kullerfeld::win32
