// The player on a one-hour recording: the time to read it, the time of
// random seeks, and what the checkpoints take. The recording is made by the
// recorder itself: the pointer moving 60 times a second over the window,
// with a drag of an obstacle every minute. Prints a table, then one JSON line.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "command_line/recording.h"
#include "pacing/driver.h"
#include "player/player.h"
#include "player/take_over.h"
#include "recordings.h"

namespace {

using namespace kullerfeld;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
    const std::string script = bench::recordedSession(3600);

    // Reading: the best of three.
    double loadMs = 1e300;
    std::optional<player::Player> p;
    for (int round = 0; round < 3; ++round) {
        const auto start = Clock::now();
        auto loaded = player::Player::load(script);
        loadMs = std::min(loadMs, millisecondsSince(start));
        if (!loaded.player) {
            std::fprintf(stderr, "player_bench: %s\n", loaded.error.c_str());
            return 1;
        }
        p = std::move(loaded.player);
    }

    std::mt19937_64 random(20240601);
    std::vector<double> seeks;
    for (int i = 0; i < 200; ++i) {
        const std::uint64_t t = random() % (p->duration() + 1);
        const auto start = Clock::now();
        const Playfield& state = p->stateAt(t);
        seeks.push_back(millisecondsSince(start));
        if (state.ClientWidth <= 0) return 1;  // keeps the seek from being optimised away
    }
    std::sort(seeks.begin(), seeks.end());
    const double median = (seeks[99] + seeks[100]) / 2;
    const double worst = seeks.back();
    const double mib = static_cast<double>(p->checkpointBytes()) / (1024.0 * 1024.0);

    std::printf("one-hour recording: %zu bytes, %zu events, %llu ticks, closing check %s\n", script.size(),
                p->events().size(), static_cast<unsigned long long>(p->duration()), p->closingCheck().text().c_str());
    // Taking over at the end, as the key does it: the state there, the
    // script's lines up to it, the new game's recording started with them
    // and its first frame. The best of three, each from a fresh player, so
    // that no state answered before helps it.
    double takeOverMs = 1e300;
    for (int round = 0; round < 3; ++round) {
        auto fresh = player::Player::load(script);
        const auto start = Clock::now();
        const player::TakeOver t = player::takeOver(*fresh.player, fresh.player->positionAt(fresh.player->duration()));
        command_line::Recording recording(command_line::Recording::GoingOn::from(t));
        pacing::Driver driver(t.state);
        driver.setRecorder(&recording.recorder());
        for (const script::Event& release : t.releases) driver.run(release);
        driver.frame(pacing::Nanoseconds(0));
        takeOverMs = std::min(takeOverMs, millisecondsSince(start));
        if (driver.playfield() != t.state) return 1;  // no tick is due yet: the very state taken over
    }

    std::printf("%-28s %10s %10s\n", "figure", "value", "target");
    std::printf("%-28s %10.1f %10s\n", "load (ms, best of 3)", loadMs, "<= 500");
    std::printf("%-28s %10.3f %10s\n", "seek median (ms, of 200)", median, "");
    std::printf("%-28s %10.3f %10s\n", "seek worst (ms, of 200)", worst, "<= 2");
    std::printf("%-28s %10.2f %10s\n", "checkpoints (MiB)", mib, "<= 2");
    std::printf("%-28s %10.1f %10s\n", "take over at the end (ms)", takeOverMs, "<= 300");
    std::printf("{\"player.script_bytes\":%zu,\"player.events\":%zu,\"player.load_ms\":%.1f,"
                "\"player.seek_median_ms\":%.3f,\"player.seek_worst_ms\":%.3f,\"player.checkpoint_bytes\":%zu,"
                "\"player.take_over_ms\":%.1f}\n",
                script.size(), p->events().size(), loadMs, median, worst, p->checkpointBytes(), takeOverMs);
    return 0;
}
