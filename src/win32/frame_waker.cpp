#include "frame_waker.h"

#include <algorithm>

namespace kullerfeld::win32 {

namespace {

// Not in every SDK's headers yet; Windows 10 1803 and Wine know it.
constexpr DWORD HighResolutionTimer = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

HANDLE makeTimer() {
    if (HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, HighResolutionTimer, TIMER_ALL_ACCESS)) return timer;
    // An older system: a plain timer, served at the system's timer period.
    return CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
}

template <typename F>
F procOf(HMODULE module, const char* name) {
    return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace

FrameWaker::FrameWaker() {
    handles_[0] = makeTimer();
}

void FrameWaker::startBlankPacing() {
    if (blankThread_.joinable() || dwmapi_) return;
    dwmapi_ = LoadLibraryW(L"dwmapi.dll");
    const auto compositionEnabled = procOf<HRESULT(WINAPI*)(BOOL*)>(dwmapi_, "DwmIsCompositionEnabled");
    flush_ = procOf<HRESULT(WINAPI*)()>(dwmapi_, "DwmFlush");
    BOOL enabled = FALSE;
    if (!compositionEnabled || !flush_ || FAILED(compositionEnabled(&enabled)) || !enabled) return;
    handles_[1] = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    blankWanted_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!handles_[1] || !blankWanted_) return;
    blankPaces_ = true;
    blankThread_ = std::thread([this] { waitForBlanks(); });
}

FrameWaker::~FrameWaker() {
    if (blankThread_.joinable()) {
        stopping_ = true;
        SetEvent(blankWanted_);
        blankThread_.join();
    }
    for (HANDLE h : {handles_[0], handles_[1], blankWanted_}) {
        if (h) CloseHandle(h);
    }
    if (dwmapi_) FreeLibrary(dwmapi_);
}

void FrameWaker::waitForBlanks() {
    BlankJudge judge;
    while (WaitForSingleObject(blankWanted_, INFINITE) == WAIT_OBJECT_0 && !stopping_) {
        const auto start = std::chrono::steady_clock::now();
        const bool flushed = SUCCEEDED(flush_());
        const auto took = std::chrono::steady_clock::now() - start;
        if (!flushed || !judge.took(std::chrono::duration_cast<Nanoseconds>(took))) {
            // The loop is waiting for this frame: it comes now, and every
            // later one from the timer.
            blankPaces_ = false;
            SetEvent(handles_[1]);
            return;
        }
        SetEvent(handles_[1]);
    }
}

void FrameWaker::requestFrame(Nanoseconds at, Nanoseconds now) {
    if (blankPaces_) {
        cancelTimer();
        SetEvent(blankWanted_);
        return;
    }
    setTimer(at, now);
}

void FrameWaker::requestIdle(Nanoseconds at, Nanoseconds now) {
    setTimer(at, now);
}

void FrameWaker::setTimer(Nanoseconds at, Nanoseconds now) {
    // Relative due times are in units of 100 ns, negative; a time already
    // past fires at once.
    const auto wait = std::max<std::int64_t>((at - now).count() / 100, 0);
    LARGE_INTEGER due;
    due.QuadPart = wait > 0 ? -wait : -1;
    SetWaitableTimer(handles_[0], &due, 0, nullptr, nullptr, FALSE);
}

void FrameWaker::cancelTimer() {
    CancelWaitableTimer(handles_[0]);
}

}  // namespace kullerfeld::win32
