#pragma once

// The one loop of a window thread: a single wait for messages and for the
// next wake-up any of the thread's windows asked for (the game's, the
// players'), which then serves every window that is due. One timer (or the
// display's blank) wakes the thread once per frame however many windows
// play on it.
//
// Every window thread has one, made on first use and kept until the
// process ends (its blank-waiting thread is never joined at exit, where
// joining would wait on the loader). A window joins it with the function
// that serves its wake-ups and leaves it when it is destroyed; whoever
// runs the thread's messages calls pumpOnce.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>

#include "frame_waker.h"
#include "pacing/wake_schedule.h"

namespace kullerfeld::win32 {

class FrameLoop {
public:
    using Client = pacing::WakeSchedule::Client;
    using Serve = std::function<void()>;

    static FrameLoop& ofThisThread();

    Client join(Serve serve);
    void leave(Client client);

    void setRefreshRate(Client client, double refreshHz) { schedule_.setRefreshRate(client, refreshHz); }
    [[nodiscard]] Nanoseconds period() const { return schedule_.period(); }
    // The client's next display frame, on the grid every client shares.
    void requestFrame(Client client, Nanoseconds now) { schedule_.requestFrame(client, now); }
    // A wake-up at `at` on the steady clock.
    void requestAt(Client client, Nanoseconds at) { schedule_.requestAt(client, at); }
    void cancel(Client client) { schedule_.cancel(client); }

    // Frames from the display's blank where the compositor paces them.
    void startBlankPacing() { waker_.startBlankPacing(); }
    [[nodiscard]] bool pacedByBlank() const { return waker_.pacedByBlank(); }

    // Waits up to `timeoutMs` for a message or the next wake-up, serves
    // the windows that are due and then the messages. False once WM_QUIT
    // came; `quitCode` holds its code then.
    bool pumpOnce(int& quitCode, DWORD timeoutMs = INFINITE);
    // Returns from the wait so far.
    [[nodiscard]] std::uint64_t wakeups() const { return wakeups_; }

private:
    FrameLoop() = default;
    void arm(Nanoseconds now);
    void serveDue(bool blank);

    FrameWaker waker_;
    pacing::WakeSchedule schedule_;
    std::map<Client, Serve> clients_;
    Nanoseconds armedAt_{-1};
    bool armedForFrame_ = false;
    std::uint64_t wakeups_ = 0;
};

// The steady clock in the schedule's terms.
[[nodiscard]] Nanoseconds steadyNow();

}  // namespace kullerfeld::win32
