// The Windows window with the same message loop as kullerfeld.exe, measured
// from inside: after a second to settle, S seconds of ticks, frames, paints
// and wake-ups, printed as one JSON line.
//
//   kullerfeld-window-probe --mode form1|drag|minimised --seconds S
//
// drag: Hind3 is pressed and swung back and forth by a move every frame;
// minimised: the window is minimised before the measuring starts.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "command_line/recording.h"
#include "form1.h"
#include "process_cpu_win32.h"

namespace {

using Clock = std::chrono::steady_clock;

LPARAM at(int x, int y) { return MAKELPARAM(x, y); }

}  // namespace

int main(int argc, char** argv) {
    std::string mode = "form1";
    double seconds = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--mode") == 0) mode = argv[i + 1];
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
    }
    if (mode != "form1" && mode != "drag" && mode != "minimised") {
        std::fprintf(stderr, "usage: kullerfeld-window-probe --mode form1|drag|minimised --seconds S\n");
        return 2;
    }

    // Recorded in memory as the program always is; without the first-start
    // hint, which shows only for the first seconds.
    kullerfeld::command_line::Recording recording;
    kullerfeld::win32::Form1 form(GetModuleHandleW(nullptr), kullerfeld::win32::Form1::Hint::None);
    form.setRecording(&recording);
    form.show(SW_SHOWNORMAL);
    if (mode == "minimised") ShowWindow(form.hwnd(), SW_MINIMIZE);
    if (mode == "drag") {
        // Onto Hind3, clear of Hind1's resize zones: a move first shows
        // the normal pointer there, then the press grabs.
        PostMessageW(form.hwnd(), WM_MOUSEMOVE, 0, at(240, 220));
        PostMessageW(form.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at(240, 220));
    }

    int quit = 0;
    const auto settle = Clock::now() + std::chrono::seconds(1);
    while (Clock::now() < settle && form.pumpOnce(quit)) {
    }
    const kullerfeld::win32::Counters before = form.counters();
    const std::uint64_t ticksBefore = form.ticksRun();
    const double cpuBefore = kullerfeld::bench::processCpuSeconds();
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::uint64_t lastFrame = before.frames;
    int step = 0;
    while (Clock::now() < end && form.pumpOnce(quit)) {
        if (mode == "drag" && form.counters().frames != lastFrame) {
            lastFrame = form.counters().frames;
            const int swing = (step++ % 40) < 20 ? step % 20 : 20 - step % 20;
            PostMessageW(form.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, at(240 + 3 * swing, 220 + 2 * swing));
        }
    }
    const double measured = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = kullerfeld::bench::processCpuSeconds() - cpuBefore;
    const kullerfeld::win32::Counters& after = form.counters();
    std::printf(
        "{\"ticks\":%llu,\"paints\":%llu,\"frames\":%llu,\"idles\":%llu,\"wakeups\":%llu,\"seconds\":%.3f,"
        "\"refresh_hz\":%.3f,\"paced_by_blank\":%s,\"first_paint_unix_ns\":%lld,\"cpu_seconds\":%.4f}\n",
        static_cast<unsigned long long>(form.ticksRun() - ticksBefore),
        static_cast<unsigned long long>(after.paints - before.paints),
        static_cast<unsigned long long>(after.frames - before.frames),
        static_cast<unsigned long long>(after.idles - before.idles),
        static_cast<unsigned long long>(after.wakeups - before.wakeups), measured, form.refreshHz(),
        form.pacedByBlank() ? "true" : "false", static_cast<long long>(after.firstPaintUnixNs), cpu);
    std::fflush(stdout);
    return 0;
}
