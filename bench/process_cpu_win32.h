#pragma once

// The CPU time this process has used so far, kernel and user, in seconds:
// what the Windows probes set beside the wall time they ran.

#include <windows.h>

#include <cstdint>

namespace kullerfeld::bench {

inline double processCpuSeconds() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto seconds = [](FILETIME t) {
        return static_cast<double>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

}  // namespace kullerfeld::bench
