#pragma once

// Frames while a window's frame is dragged or sized. Windows runs a loop
// of its own meanwhile, in which the frame loop's wait does not return:
// frames come from a timer of the window's until the drag ends, and then
// the refresh rate is asked again, of the monitor the window may now be on.
// The game window and the players handle it alike, here.

#include <windows.h>

#include <functional>

#include "frame_loop.h"

namespace kullerfeld::win32 {

// Handles one of the drag's messages (WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE,
// and WM_TIMER, at whose ticks `frame` runs).
void sizeMoveFrames(HWND hwnd, UINT message, WPARAM wParam, FrameLoop& loop, FrameLoop::Client client,
                    const std::function<void()>& frame);

// The window is destroyed in the middle of a drag: no more ticks.
void stopSizeMoveFrames(HWND hwnd);

}  // namespace kullerfeld::win32
