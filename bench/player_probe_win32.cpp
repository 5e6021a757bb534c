// The Windows player with the loop kullerfeld.exe --play runs, measured
// from inside, printed as one JSON line:
//
//   kullerfeld-player-probe --mode play1|play16 --seconds S
//       a ten-minute recording playing at speed 1 or 16: after a second to
//       settle, S seconds of frames, paints and CPU time;
//   kullerfeld-player-probe --mode load
//       a one-hour recording read from a file as the player reads one
//       (best of three), beside the core reading the same text from
//       memory, then 200 seeks to random times.

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "frame_loop.h"
#include "player_window.h"
#include "process_cpu_win32.h"
#include "recording_file.h"
#include "recordings.h"

namespace {

using namespace kullerfeld;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Serves the thread's messages and frames until `end`, as the players'
// own loop does.
void serveUntil(Clock::time_point end) {
    win32::FrameLoop& loop = win32::FrameLoop::ofThisThread();
    int quit = 0;
    for (auto now = Clock::now(); now < end; now = Clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
        if (!loop.pumpOnce(quit, static_cast<DWORD>(left + 1))) return;
    }
}

int play(double speed, double seconds) {
    player::Player::Loaded loaded = player::Player::load(bench::tenMinuteRecording());
    if (!loaded.player) {
        std::fprintf(stderr, "the generated recording does not load: %s\n", loaded.error.c_str());
        return 1;
    }
    win32::PlayerWindow window(std::move(*loaded.player), L"bench.replay", {0, speed, false});
    window.show(SW_SHOWNORMAL);
    serveUntil(Clock::now() + std::chrono::seconds(1));
    const win32::PlayerCounters before = window.counters();
    const std::uint64_t paintsBefore = window.view().paints();
    const double cpuBefore = kullerfeld::bench::processCpuSeconds();
    const auto start = Clock::now();
    serveUntil(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
    const double measured = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = kullerfeld::bench::processCpuSeconds() - cpuBefore;
    std::printf("{\"frames\":%llu,\"idles\":%llu,\"paints\":%llu,\"seconds\":%.3f,\"cpu_seconds\":%.4f,"
                "\"playing\":%s,\"at_ms\":%llu}\n",
                static_cast<unsigned long long>(window.counters().frames - before.frames),
                static_cast<unsigned long long>(window.counters().idles - before.idles),
                static_cast<unsigned long long>(window.view().paints() - paintsBefore), measured, cpu,
                window.playback().playing() ? "true" : "false",
                static_cast<unsigned long long>(window.position().ticks));
    std::fflush(stdout);
    return 0;
}

int load() {
    const std::string script = bench::recordedSession(3600);
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"kullerfeld-hour-" + std::to_wstring(GetCurrentProcessId()) +
                              L".replay";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    const bool wrote = file != INVALID_HANDLE_VALUE &&
                       WriteFile(file, script.data(), static_cast<DWORD>(script.size()), &written, nullptr) &&
                       written == script.size();
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (!wrote) {
        std::fprintf(stderr, "cannot write the one-hour recording\n");
        return 1;
    }
    double loadMs = 1e300;
    win32::LoadedRecording loaded;
    for (int round = 0; round < 3; ++round) {
        loaded = {};  // the last round's recording is let go of before the clock starts
        const auto start = Clock::now();
        loaded = win32::loadRecording(path);
        loadMs = std::min(loadMs, millisecondsSince(start));
        if (!loaded.player) break;
    }
    DeleteFileW(path.c_str());
    // The core's share of it: the same text read from memory.
    double coreMs = 1e300;
    for (int round = 0; round < 3; ++round) {
        const auto start = Clock::now();
        const bool read = player::Player::load(script).player.has_value();
        coreMs = std::min(coreMs, millisecondsSince(start));
        if (!read) break;
    }
    if (!loaded.player) {
        std::fprintf(stderr, "the one-hour recording does not load\n");
        return 1;
    }
    player::Player& p = *loaded.player;
    std::mt19937_64 random(20240601);
    std::vector<double> seeks;
    float sum = 0;
    for (int i = 0; i < 200; ++i) {
        const std::uint64_t t = random() % (p.duration() + 1);
        const auto start = Clock::now();
        sum += p.stateAt(t).Ball.Left;  // used, so that no seek is left out
        seeks.push_back(millisecondsSince(start));
    }
    std::sort(seeks.begin(), seeks.end());
    std::printf("{\"script_bytes\":%zu,\"load_ms\":%.2f,\"core_load_ms\":%.2f,\"seek_median_ms\":%.4f,\"seek_worst_ms\":%.4f,\"ball_sum\":%.1f}\n",
                script.size(), loadMs, coreMs, (seeks[99] + seeks[100]) / 2, seeks.back(), static_cast<double>(sum));
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode;
    double seconds = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--mode") == 0) mode = argv[i + 1];
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
    }
    if (mode == "play1" || mode == "play16") return play(mode == "play1" ? 1 : 16, seconds);
    if (mode == "load") return load();
    std::fprintf(stderr, "usage: kullerfeld-player-probe --mode play1|play16 --seconds S | --mode load\n");
    return 2;
}
