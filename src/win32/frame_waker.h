#pragma once

// What wakes the window's message loop besides messages: the next display
// frame, or the once-a-second wake-up while nothing shows.
//
// Where the desktop compositor paces DwmFlush to the vertical blank, a
// thread waits for the blank and signals the loop; elsewhere (and under
// Wine, where DwmFlush returns at once) a high-resolution waitable timer is
// set for the frame's time on the frame grid.

#include <windows.h>

#include <atomic>
#include <thread>

#include "pacing/tick_clock.h"

namespace kullerfeld::win32 {

using pacing::Nanoseconds;

// Whether DwmFlush paces frames, judged from how long its calls took: a
// compositor that waits for the blank takes most of a frame each time.
class BlankJudge {
public:
    static constexpr int Calls = 3;
    static constexpr Nanoseconds Shortest = std::chrono::milliseconds(2);

    // Takes one call's duration; false once the calls have shown that the
    // flush does not wait.
    bool took(Nanoseconds duration) {
        quick_ = duration < Shortest ? quick_ + 1 : 0;
        return quick_ < Calls;
    }

private:
    int quick_ = 0;
};

class FrameWaker {
public:
    FrameWaker();
    ~FrameWaker();

    // Frames from the vertical blank from now on, where the compositor
    // paces DwmFlush; the timer until then, and where it does not.
    void startBlankPacing();
    FrameWaker(const FrameWaker&) = delete;
    FrameWaker& operator=(const FrameWaker&) = delete;

    // The next frame: at the vertical blank where the compositor paces
    // frames, otherwise at `at` on the steady clock.
    void requestFrame(Nanoseconds at, Nanoseconds now);
    // A wake-up at `at` while nothing shows.
    void requestIdle(Nanoseconds at, Nanoseconds now);

    // The handles the message loop waits for besides messages.
    [[nodiscard]] const HANDLE* handles() const { return handles_; }
    [[nodiscard]] DWORD handleCount() const { return blankThread_.joinable() ? 2 : 1; }

    [[nodiscard]] bool pacedByBlank() const { return blankPaces_.load(); }

private:
    void setTimer(Nanoseconds at, Nanoseconds now);
    void cancelTimer();
    void waitForBlanks();

    HANDLE handles_[2] = {nullptr, nullptr};  // the timer, the blank's event
    HANDLE blankWanted_ = nullptr;
    HMODULE dwmapi_ = nullptr;
    HRESULT(WINAPI* flush_)() = nullptr;
    std::thread blankThread_;
    std::atomic<bool> blankPaces_{false};
    std::atomic<bool> stopping_{false};
};

}  // namespace kullerfeld::win32
