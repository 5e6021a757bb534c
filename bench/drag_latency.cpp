// Drag latency as a user sees it, from outside the program: the time from
// a pointer motion sent through XTest to the pixels on the X server
// showing the dragged block where the motion put it. Runs against any
// program that shows the playfield's centre block (Hind3, design::HindFill[2]
// on design::BackColor), found by its colour in the program's window, so
// that the tool knows nothing of any program's layout.
//
//   kullerfeld-drag-latency --pid PID [--samples 150] [--seed 1] [--step 8]
//       presses inside the block of PID's window, then moves the pointer
//       STEP px right and (next sample) back, at seeded random gaps of
//       30-60 ms, off any frame grid; prints one JSON line: p50_ms,
//       p90_ms, p99_ms, samples, lost (no change within 2 s)
//   kullerfeld-drag-latency --pid PID --cpu HZ --seconds N [--cpu-pid P] [--tree]
//       presses in the block and moves 1 px steps back and forth over STEP
//       px at HZ motions a second (HZ 0: no press, no input, the program
//       animating only) for N s; prints the CPU seconds per wall second of
//       P (default PID; --tree: with its descendants)
//
// Needs an X server without a compositor (Xvfb) and a window manager
// that keeps _NET_CLIENT_LIST (openbox). By hand, all six programs side by
// side: bench/drag_latency.sh (it starts its own Xvfb when there is no
// display).

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "drag_block.h"
#include "drag_cpu.h"
#include "drag_screen.h"
#include "playfield/design.h"

namespace {

using namespace std::chrono_literals;
using drag::Clock;

struct Options {
    pid_t pid = 0;
    pid_t cpuPid = 0;
    bool tree = false;
    int samples = 150;
    unsigned seed = 1;
    int step = 8;
    int cpuHz = -1;  // below 0: the latency samples
    double seconds = 3;
};

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--pid") options.pid = std::stoi(next());
        else if (arg == "--cpu-pid") options.cpuPid = std::stoi(next());
        else if (arg == "--tree") options.tree = true;
        else if (arg == "--samples") options.samples = std::stoi(next());
        else if (arg == "--seed") options.seed = static_cast<unsigned>(std::stoul(next()));
        else if (arg == "--step") options.step = std::stoi(next());
        else if (arg == "--cpu") options.cpuHz = std::stoi(next());
        else if (arg == "--seconds") options.seconds = std::stod(next());
        else throw std::runtime_error("unknown argument " + arg);
    }
    if (options.pid <= 0) throw std::runtime_error("--pid PID is needed");
    if (options.cpuPid <= 0) options.cpuPid = options.pid;
    return options;
}

// 0x00BBGGRR, as the design writes colours, to the screen's 0xRRGGBB.
constexpr std::uint32_t screenColour(std::uint32_t colour) {
    return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

// The program's window once it shows the block; a program still starting
// (Wine's first window, a browser loading the page) is waited for.
drag::Block findBlock(drag::Screen& screen, const Options& options) {
    const auto deadline = Clock::now() + 60s;
    bool first = true;
    while (Clock::now() < deadline) {
        for (const drag::Area& window : screen.windowsOf(options.pid)) {
            const auto block = drag::locateBlock(screen.image(window), screenColour(kullerfeld::design::HindFill[2]),
                                                 screenColour(kullerfeld::design::BackColor), options.step);
            if (!block) continue;
            // A window that has only just appeared is given a second:
            // a program may show itself before it reads the pointer (the
            // game's load sets the pointer's shape that decides what a
            // press does only after its first paint).
            if (!first) {
                std::this_thread::sleep_for(1s);
                return findBlock(screen, options);
            }
            return *block;
        }
        first = false;
        std::this_thread::sleep_for(100ms);
    }
    throw std::runtime_error("no window of process " + std::to_string(options.pid) + " shows the block");
}

// Back to where the press was, a moment for the program to follow, and
// only then the release: the block ends each run where it began, as the
// next run (another mode, the same window) finds it anew.
void settleAndRelease(drag::Screen& screen, const drag::Block& block) {
    screen.moveTo(block.press);
    std::this_thread::sleep_for(200ms);
    screen.release(block.press);
}

double percentile(std::vector<double> sorted, double share) {
    if (sorted.empty()) return 0;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest sample at or above that share of them.
    const auto rank = static_cast<std::size_t>(std::max(1.0, std::ceil(share * static_cast<double>(sorted.size()))));
    return sorted[std::min(rank, sorted.size()) - 1];
}

int latency(drag::Screen& screen, const drag::Block& block, const Options& options) {
    const std::uint32_t blue = screenColour(kullerfeld::design::HindFill[2]);
    const std::uint32_t back = screenColour(kullerfeld::design::BackColor);
    std::mt19937 random(options.seed);
    std::uniform_int_distribution<int> gapMicroseconds(30000, 60000);

    screen.watchDamage();
    screen.press(block.press);
    // The press itself redraws (a first-start hint goes, the pointer's
    // shape changes): counted in no sample.
    std::this_thread::sleep_for(300ms);

    std::vector<double> milliseconds;
    int lost = 0;
    int unnoticed = 0;
    for (int i = 0; i < options.samples; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(gapMicroseconds(random)));
        const bool right = i % 2 == 0;
        const std::uint32_t expected = right ? blue : back;
        // Showing already what the motion is to show: the one before was
        // lost and the block never went; this one measures nothing.
        const bool already = screen.pixel(block.probe) == expected;
        screen.dropDamage();
        screen.moveTo({block.press.x + (right ? options.step : 0), block.press.y});
        const auto sent = Clock::now();
        const auto deadline = sent + 2s;
        // Only the exact colour counts: the ball (its fill or its black
        // outline) crossing the probe pixel is neither. What that leaves:
        // a sample taken while the ball lies on the probe waits until the
        // ball has moved off it, a rare long sample in the tail.
        if (already) {
            ++lost;
            continue;
        }
        bool arrived = screen.pixel(block.probe) == expected;
        while (!arrived && screen.waitDamage(deadline)) arrived = screen.pixel(block.probe) == expected;
        if (arrived) {
            milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
            continue;
        }
        ++lost;
        // Drawn without a notify: damage on the root window does not see
        // this program's drawing, and the figures would be meaningless.
        if (screen.pixel(block.probe) == expected) ++unnoticed;
        // A program that does not follow the drag (half the samples or
        // more lost) would keep the run waiting 2 s a sample: the rest
        // count as lost.
        if (lost >= 10 && 2 * lost >= i + 1) {
            lost = options.samples - static_cast<int>(milliseconds.size());
            break;
        }
    }
    settleAndRelease(screen, block);

    // No sample, no figure: null rather than a latency of nothing.
    auto figure = [&](double value) {
        return milliseconds.empty() ? std::string("null") : std::to_string(value);
    };
    double sum = 0;
    for (double m : milliseconds) sum += m;
    std::printf("{\"samples\":%zu,\"lost\":%d,\"unnoticed\":%d,\"p50_ms\":%s,\"p90_ms\":%s,\"p99_ms\":%s,"
                "\"mean_ms\":%s}\n",
                milliseconds.size(), lost, unnoticed, figure(percentile(milliseconds, 0.50)).c_str(),
                figure(percentile(milliseconds, 0.90)).c_str(), figure(percentile(milliseconds, 0.99)).c_str(),
                figure(sum / static_cast<double>(std::max<std::size_t>(milliseconds.size(), 1))).c_str());
    return unnoticed == 0 ? 0 : 1;
}

int cpu(drag::Screen& screen, const drag::Block& block, const Options& options) {
    if (options.cpuHz > 0) {
        screen.press(block.press);
        std::this_thread::sleep_for(300ms);
    }
    const double cpuBefore = drag::cpuSeconds(options.cpuPid, options.tree);
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.seconds));
    if (options.cpuHz > 0) {
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / options.cpuHz));
        auto next = start;
        for (long k = 1; Clock::now() < end; ++k) {
            // 1, 2, .. STEP, STEP - 1, .. 0, 1, ..: the block never far
            // from its place.
            const long phase = k % (2 * options.step);
            const int offset = static_cast<int>(phase <= options.step ? phase : 2 * options.step - phase);
            screen.moveTo({block.press.x + offset, block.press.y});
            next += period;
            std::this_thread::sleep_until(next);
        }
    } else {
        std::this_thread::sleep_until(end);
    }
    const double cpuAfter = drag::cpuSeconds(options.cpuPid, options.tree);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    if (options.cpuHz > 0) settleAndRelease(screen, block);
    std::printf("{\"hz\":%d,\"seconds\":%.3f,\"cpu_seconds\":%.3f,\"cpu_per_wall\":%.4f}\n", options.cpuHz, wall,
                cpuAfter - cpuBefore, (cpuAfter - cpuBefore) / wall);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options options = parse(argc, argv);
        drag::Screen screen;
        const drag::Block block = findBlock(screen, options);
        std::fprintf(stderr, "block at %d,%d-%d,%d; press at %d,%d; probe at %d,%d\n", block.left, block.top,
                     block.right, block.bottom, block.press.x, block.press.y, block.probe.x, block.probe.y);
        return options.cpuHz < 0 ? latency(screen, block, options) : cpu(screen, block, options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kullerfeld-drag-latency: %s\n", error.what());
        return 2;
    }
}
