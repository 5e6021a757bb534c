#include "dropped_files.h"

#include <windows.h>

#include <thread>

namespace kullerfeld::win32 {

void openDropped(const std::vector<std::wstring>& paths, const OpenFile& open, const Tell& tell) {
    std::wstring refused;
    for (const std::wstring& path : paths) {
        std::wstring message = open(path);
        if (message.empty()) continue;
        // The replay tool's messages end with a line end; one box lists
        // them one a line.
        if (message.back() != L'\n') message += L'\n';
        refused += message;
    }
    if (refused.empty()) return;
    refused.pop_back();
    tell(refused);
}

void tellAside(const std::wstring& message) {
    // A box on the game's own thread would run a loop of its own, in which
    // the game's frames are not served until the box is closed.
    std::thread([message] {
        MessageBoxW(nullptr, message.c_str(), L"Kullerfeld", MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
    }).detach();
}

}  // namespace kullerfeld::win32
