// What keeping a session in memory costs: an hour of the pointer moving all
// the time, at 60 moves a second (one a display frame) and at 100 (a hand
// as fast as the record-size section's), recorded as the game window does:
// each event recorded before it runs, the lines handed over once a second.
// Prints the bytes kept, what the blocks hold, the growth of the process's
// peak memory while recording, and the time a save of the whole hour takes
// (a save copies the text once, for as long as it writes); then one JSON
// line.

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "command_line/recording.h"
#include "playfield/layout.h"
#include "script/script.h"

namespace {

using namespace kullerfeld;
using Clock = std::chrono::steady_clock;

long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Figures {
    std::size_t bytes = 0;
    std::size_t reserved = 0;
    long peakGrowthKiB = 0;
    double saveMs = 0;
    int replayStatus = -1;
};

Figures hourAt(int movesPerSecond) {
    const long peakBefore = peakKiB();
    command_line::Recording recording;
    script::Recorder& recorder = recording.recorder();
    Playfield pf = startedPlayfield();
    const auto feed = [&](const script::Event& e) {
        recorder.record(pf, e);
        script::run(pf, e);
    };
    feed(script::Event::window(WindowSizes::of(pf)));
    const long moves = 3600L * movesPerSecond;
    std::int64_t ms = 0;
    for (long m = 0; m < moves; ++m) {
        const std::int64_t next = (m + 1) * 1000 / movesPerSecond;
        feed(script::Event::tickBatch(static_cast<std::uint64_t>(next - ms)));
        ms = next;
        // Whole pixels, as a mouse gives them: 15 twips each.
        const double angle = static_cast<double>(m) / 30.0;
        const auto pixel = [](double twips) { return static_cast<float>(15 * std::lround(twips / 15)); };
        feed(script::Event::pointer(script::Event::Kind::Move, 0, 0, pixel(4000 + 3000 * std::cos(angle)),
                                    pixel(3200 + 2500 * std::sin(angle))));
        recorder.flushIfDue(std::chrono::milliseconds(ms));
    }
    Figures f;
    f.peakGrowthKiB = peakKiB() - peakBefore;
    const auto start = Clock::now();
    const std::string saved = recording.sessionSoFar(pf);
    f.saveMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    f.bytes = recording.kept().size();
    f.reserved = recording.kept().reserved();
    std::istringstream in(saved);
    std::ostringstream out, err;
    f.replayStatus = replay::run(in, out, err);
    return f;
}

double mib(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

}  // namespace

int main() {
    // The faster first: its peak's growth is what the recording took. The
    // slower one's would read only what it adds beyond that peak, so its
    // blocks stand for its cost.
    const Figures fast = hourAt(100);
    const Figures frames = hourAt(60);
    for (const auto& [rate, f] : {std::pair{100, fast}, std::pair{60, frames}}) {
        std::printf("an hour at %d moves a second: %.2f MB kept (%.1f KB a minute), %.2f MB of blocks "
                    "(target: at most 10 MB); a save of it %.1f ms, replays with status %d\n",
                    rate, static_cast<double>(f.bytes) / 1e6, static_cast<double>(f.bytes) / 60e3,
                    static_cast<double>(f.reserved) / 1e6, f.saveMs, f.replayStatus);
    }
    std::printf("held as the script's own text, in blocks of %zu KiB that are never moved or grown\n",
                script::KeptLines::BlockSize / 1024);
    std::printf("peak memory grew by %.2f MiB recording the hour at 100 moves a second\n",
                static_cast<double>(fast.peakGrowthKiB) / 1024.0);
    std::printf("{\"kept.hour_100_bytes\":%zu,\"kept.hour_100_block_mib\":%.2f,\"kept.hour_100_peak_growth_mib\":%.2f,"
                "\"kept.hour_100_save_ms\":%.1f,\"kept.hour_60_bytes\":%zu,\"kept.hour_60_block_mib\":%.2f}\n",
                fast.bytes, mib(fast.reserved), static_cast<double>(fast.peakGrowthKiB) / 1024.0, fast.saveMs,
                frames.bytes, mib(frames.reserved));
    return fast.replayStatus == 0 && frames.replayStatus == 0 ? 0 : 1;
}
