#include "dropped_files.h"

#include <windows.h>

#include <thread>

#include "console.h"
#include "player/dropped_recordings.h"
#include "recording_file.h"

namespace kullerfeld::win32 {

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
    std::vector<std::string> names;
    for (const std::wstring& path : paths) names.push_back(toUtf8(fileNameOf(path)));
    const std::string told = player::openDropped(names, [&](std::size_t i) { return toUtf8(openOne(paths[i])); });
    if (!told.empty()) tell_(fromUtf8(told));
}

std::wstring DroppedPlayers::openOne(const std::wstring& path) {
    LoadedRecording loaded = loadRecording(path);
    if (!loaded.player) return loaded.error;
    auto window = std::make_unique<PlayerWindow>(std::move(*loaded.player), fileNameOf(path));
    window->setOnOpen(onOpen_);
    window->setOnClosed(onClosed_);
    window->setOnTakeOver(onTakeOver_);
    RECT game{}, outer{};
    GetWindowRect(game_, &game);
    GetWindowRect(window->hwnd(), &outer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // Beside the window they are opened for, while it is open.
    if (IsWindow(game_) && GetMonitorInfoW(MonitorFromWindow(game_, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        const player::ScreenPoint at =
            player::besideGame({game.left, game.top, game.right, game.bottom}, outer.right - outer.left,
                               outer.bottom - outer.top, {work.left, work.top, work.right, work.bottom},
                               static_cast<int>(players_.size()), GetDpiForWindow(game_) / 96.0);
        SetWindowPos(window->hwnd(), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    window->show(SW_SHOWNORMAL);
    players_.push_back(std::move(window));
    return {};
}

}  // namespace kullerfeld::win32
