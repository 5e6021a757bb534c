#include "dropped_files.h"

#include <windows.h>

#include <algorithm>
#include <thread>

#include "recording_file.h"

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

POINT besideGame(const RECT& game, SIZE size, const RECT& work, int index) {
    const LONG step = 30 * (index % 8);
    const LONG right = game.right + step;
    const LONG left = game.left - size.cx - step;
    LONG x = right + size.cx <= work.right ? right : left >= work.left ? left : work.right - size.cx;
    LONG y = game.top + step;
    // Its top left corner stays on the work area, the caption reachable.
    x = std::max(work.left, std::min(x, work.right - size.cx));
    y = std::max(work.top, std::min(y, work.bottom - size.cy));
    return {x, y};
}

void tellAside(const std::wstring& message) {
    // A box on the game's own thread would run a loop of its own, in which
    // the game's frames are not served until the box is closed.
    std::thread([message] {
        MessageBoxW(nullptr, message.c_str(), L"Kullerfeld", MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
    }).detach();
}

void DroppedPlayers::open(const std::vector<std::wstring>& paths) {
    // Players closed since the last drop go now: not from their own
    // window procedure, where they learn they are closed.
    std::erase_if(players_, [](const auto& p) { return !p->isOpen(); });
    openDropped(paths, [this](const std::wstring& path) { return openOne(path); }, tell_);
}

std::wstring DroppedPlayers::openOne(const std::wstring& path) {
    LoadedRecording loaded = loadRecording(path);
    if (!loaded.player) return loaded.error;
    auto window = std::make_unique<PlayerWindow>(std::move(*loaded.player), fileNameOf(path));
    RECT game{}, outer{};
    GetWindowRect(game_, &game);
    GetWindowRect(window->hwnd(), &outer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(game_, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const POINT at = besideGame(game, {outer.right - outer.left, outer.bottom - outer.top}, monitor.rcWork,
                                    static_cast<int>(players_.size()));
        SetWindowPos(window->hwnd(), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    window->show(SW_SHOWNORMAL);
    players_.push_back(std::move(window));
    return {};
}

}  // namespace kullerfeld::win32
