#pragma once

#include <windows.h>

namespace kullerfeld::win32 {

// The refresh rate of the monitor that shows most of the window, in Hz, or
// 0 where the system reports none (Windows' "default" rates 0 and 1, and
// Wine, which reports 0).
inline double refreshRateOf(HWND hwnd) {
    MONITORINFOEXW monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor)) return 0;
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    if (!EnumDisplaySettingsW(monitor.szDevice, ENUM_CURRENT_SETTINGS, &mode)) return 0;
    return mode.dmDisplayFrequency > 1 ? mode.dmDisplayFrequency : 0;
}

}  // namespace kullerfeld::win32
