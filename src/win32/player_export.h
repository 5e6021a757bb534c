#pragma once

// A player's export (Ctrl+E, Shift+Ctrl+E from the time shown): a window
// with the progress and Cancel while the player plays on. Its frames are
// drawn on the player's thread in slices short enough for the player's
// frames to keep their pace, by the player's own view (never shown), and
// are encoded on a thread of their own. It ends by itself: done, the file
// is in place; cancelled, or failed (told in a message box), there is no
// file. The player is told through `ended` either way.

#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "encoding/video_writer.h"
#include "export_frames.h"
#include "player/export_plan.h"
#include "player/player.h"
#include "window_binding.h"

namespace kullerfeld::win32 {

// The progress window's caption begins so, by which a test finds it; its
// Cancel button has IDCANCEL and its progress bar ProgressId.
inline constexpr wchar_t ExportingTitle[] = L"Exporting ";
inline constexpr int ProgressId = 101;

class PlayerExport {
public:
    // An export of `player` (a copy of the player's own recording) from
    // `at` to its end into `path`, started at once.
    PlayerExport(player::Player player, std::uint64_t at, const std::wstring& path, std::function<void()> ended);
    // Cancels what is still going, leaving no file.
    ~PlayerExport();
    PlayerExport(const PlayerExport&) = delete;
    PlayerExport& operator=(const PlayerExport&) = delete;

    [[nodiscard]] HWND hwnd() const { return hwnd_; }
    void raise() const;
    void cancel();

private:
    friend class WindowBinding<PlayerExport>;
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void drawSlice();
    // On the encoder's thread: the frames as they come, told to `window`.
    void encode(std::unique_ptr<encoding::VideoWriter> writer, HWND window);
    void showProgress(std::uint64_t done);
    void end();

    HWND hwnd_ = nullptr;
    HWND text_ = nullptr;
    HWND bar_ = nullptr;
    player::Player player_;
    player::FramePlan plan_;
    std::string name_;  // UTF-8, as messages name it
    std::function<void()> ended_;
    std::unique_ptr<ExportFrames> frames_;
    std::uint64_t drawn_ = 0;
    bool slicing_ = false;
    bool over_ = false;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point shown_{};

    // Between this thread and the encoder's.
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::vector<std::uint32_t>> queue_;
    std::size_t room_ = 1;  // frames the queue holds at most
    std::atomic<bool> cancelled_{false};
    std::optional<encoding::WriteFailure> failure_;
    std::thread encoder_;
};

}  // namespace kullerfeld::win32
