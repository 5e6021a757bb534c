/*
 * Keeps frames coming during a drag: a window timer runs from entering the move or size loop until
 * leaving it, and each tick calls the frame callback.
 */
#include "size_move_frames.h"

#include "display.h"

namespace kullerfeld::win32 {

namespace {

constexpr UINT_PTR SizeMoveTimer = 1;

}  // namespace

void sizeMoveFrames(HWND hwnd, UINT message, WPARAM wParam, FrameLoop& loop, FrameLoop::Client client,
                    const std::function<void()>& frame) {
    switch (message) {
        case WM_ENTERSIZEMOVE:
            SetTimer(hwnd, SizeMoveTimer, USER_TIMER_MINIMUM, nullptr);
            break;
        case WM_EXITSIZEMOVE:
            KillTimer(hwnd, SizeMoveTimer);
            loop.setRefreshRate(client, refreshRateOf(hwnd));  // perhaps on another monitor now
            break;
        case WM_TIMER:
            // WM_TIMER comes for any timer of the window, so the id picks out this one.
            if (wParam == SizeMoveTimer) frame();
            break;
        default:
            break;
    }
}

void stopSizeMoveFrames(HWND hwnd) {
    KillTimer(hwnd, SizeMoveTimer);
}

}  // namespace kullerfeld::win32
