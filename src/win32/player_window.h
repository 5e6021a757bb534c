#pragma once

// The player window on Windows: a recording shown as it happened (the
// view), the transport bar below it, and the keys every player has
// (player/keys.h). It wakes once per display frame while playing, once a
// second while paused or minimised, and paints nothing while minimised.
//
// How it is meant to be used: create it on the thread that runs the
// program's message loop, with a Player already read, then show() it. Its
// frames come from the thread's FrameLoop, which the thread's loop must
// pump (Form1::run does; so does the players' own loop): the game and any
// number of players run side by side on one thread, which wakes once per
// frame for all of them. The close button and Esc destroy the
// window; `onClosed` runs then (from inside its window procedure: do not
// destroy the PlayerWindow there, but post yourself a message to do it, or
// keep it until the loop ends). Destroying a PlayerWindow whose window is
// still open closes that window without calling `onClosed`.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame_loop.h"
#include "player/session.h"
#include "player_export.h"
#include "player_view.h"
#include "transport_bar.h"
#include "window_binding.h"

namespace kullerfeld::win32 {

// What the window has done, for tests and benchmarks.
struct PlayerCounters {
    std::uint64_t frames = 0;  // frame wake-ups while showing
    std::uint64_t idles = 0;   // wake-ups while nothing shows
};

class PlayerWindow {
public:
    using Clock = std::function<Nanoseconds()>;

    // The window, not yet shown. `fileName` is the recording's name without
    // its folder; `clock` (for tests) stands in for the steady clock.
    PlayerWindow(player::Player player, const std::wstring& fileName, const player::PlayerStart& start = {},
                 Clock clock = nullptr);
    ~PlayerWindow();
    PlayerWindow(const PlayerWindow&) = delete;
    PlayerWindow& operator=(const PlayerWindow&) = delete;

    void show(int showCommand = SW_SHOWNORMAL);
    void setOnClosed(std::function<void()> onClosed) { onClosed_ = std::move(onClosed); }
    // The recordings chosen with Ctrl+O in this window, by their full names;
    // with none set, Ctrl+O does nothing.
    using Open = std::function<void(std::vector<std::wstring> paths)>;
    void setOnOpen(Open onOpen) { onOpen_ = std::move(onOpen); }
    // A live game to go on from the point shown, asked for with T or the
    // bar's button (the player pauses there and stays open); with none set,
    // they only pause.
    using TakeOver = std::function<void(player::TakeOver from)>;
    void setOnTakeOver(TakeOver onTakeOver) { onTakeOver_ = std::move(onTakeOver); }

    [[nodiscard]] HWND hwnd() const { return hwnd_; }
    [[nodiscard]] bool isOpen() const { return hwnd_ != nullptr; }
    [[nodiscard]] const player::Session& session() const { return session_; }
    [[nodiscard]] player::Player& player() { return session_.player(); }
    [[nodiscard]] const player::Playback& playback() const { return session_.playback(); }
    [[nodiscard]] player::Position position() const { return session_.position(); }
    [[nodiscard]] const PlayerView& view() const { return *view_; }
    [[nodiscard]] const TransportBar& bar() const { return *bar_; }
    [[nodiscard]] const PlayerCounters& counters() const { return counters_; }
    [[nodiscard]] UINT dpi() const { return dpi_; }

    [[nodiscard]] bool isShowing() const;
    // The export running from this window (Ctrl+E), none when none is.
    [[nodiscard]] const PlayerExport* exporting() const { return export_.get(); }

private:
    friend class WindowBinding<PlayerWindow>;
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void windowDestroyed();

    void key(const player::KeyPress& press);
    // Ctrl+E: where to export the recording, asked; with Shift from the
    // time shown rather than from its start.
    void askExport(bool fromShown);
    void frame();
    void wakeSoon();
    // Shows what a call of the session did; false where it closes the window.
    bool showOutcome(const player::Outcome& outcome);
    // Shows it, and opens the live game where it asks for one.
    void follow(const player::Outcome& outcome);
    void showBar();
    void layOut();
    void fitToScreen();
    // The least client height at a client width: the view and the whole bar.
    [[nodiscard]] int leastHeightAt(int clientWidth) const;
    void settleIn();
    [[nodiscard]] Nanoseconds now() const;

    HWND hwnd_ = nullptr;
    Clock clock_;
    player::Session session_;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    std::unique_ptr<PlayerView> view_;
    std::unique_ptr<TransportBar> bar_;
    FrameLoop& loop_ = FrameLoop::ofThisThread();
    FrameLoop::Client client_;
    PlayerCounters counters_;
    std::function<void()> onClosed_;
    Open onOpen_;
    TakeOver onTakeOver_;
    bool settledIn_ = false;
    bool painted_ = false;
    std::wstring exportName_;
    bool askingExport_ = false;
    std::uint64_t exportFrom_ = 0;  // the time the last Ctrl+E asked to export from
    std::unique_ptr<PlayerExport> export_;
};

}  // namespace kullerfeld::win32
