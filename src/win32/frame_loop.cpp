#include "frame_loop.h"

#include <vector>

namespace kullerfeld::win32 {

Nanoseconds steadyNow() {
    return std::chrono::duration_cast<Nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

FrameLoop& FrameLoop::ofThisThread() {
    thread_local FrameLoop* loop = new FrameLoop;
    return *loop;
}

FrameLoop::Client FrameLoop::join(Serve serve) {
    const Client client = schedule_.add();
    clients_.emplace(client, std::move(serve));
    return client;
}

void FrameLoop::leave(Client client) {
    schedule_.remove(client);
    clients_.erase(client);
}

void FrameLoop::arm(Nanoseconds now) {
    const auto next = schedule_.next();
    if (!next) {
        armedAt_ = Nanoseconds{-1};
        return;
    }
    // Each setting of the timer is a call into the system: only a new time sets it.
    if (next->at == armedAt_ && next->frame == armedForFrame_) return;
    armedAt_ = next->at;
    armedForFrame_ = next->frame;
    if (next->frame) {
        waker_.requestFrame(next->at, now);
    } else {
        waker_.requestIdle(next->at, now);
    }
}

void FrameLoop::serveDue(bool blank) {
    // Served in turn; a window may join or leave while it is served.
    const std::vector<Client> due = schedule_.takeDue(steadyNow(), blank);
    for (Client client : due) {
        const auto it = clients_.find(client);
        if (it == clients_.end()) continue;
        const Serve serve = it->second;
        serve();
    }
}

bool FrameLoop::pumpOnce(int& quitCode, DWORD timeoutMs) {
    arm(steadyNow());
    const DWORD count = waker_.handleCount();
    const DWORD woke = MsgWaitForMultipleObjectsEx(count, waker_.handles(), timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    ++wakeups_;
    if (woke < WAIT_OBJECT_0 + count) {
        // The timer (or the blank's event) is spent: the next arming sets it anew.
        armedAt_ = Nanoseconds{-1};
        serveDue(woke == WAIT_OBJECT_0 + 1);
    } else {
        // Messages first came: a wake-up that is due meanwhile is served too.
        serveDue(false);
    }
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quitCode = static_cast<int>(msg.wParam);
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

}  // namespace kullerfeld::win32
