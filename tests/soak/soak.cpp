// Soak: long runs of ticks at slider values 0, 10, 50 and 100, from the
// design layout and with the ball parked outside each edge, checked tick by
// tick against the exact half-twip model.
//
//   kullerfeld-soak [TICKS]     TICKS per slider value (default 2.5 x 10^6)

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "exact_model.h"
#include "motion/speed.h"
#include "motion/tick.h"
#include "playfield/layout.h"

using namespace kullerfeld;

namespace {

// Where the ball stands when a run begins: left and top in twips, the unit of pf.Ball, not the
// model's half-twips.
struct Start {
    const char* name;
    float left, top;
};

// SpeedX is left out because it is an integer and cannot become NaN or infinite.
bool finite(const Playfield& pf) {
    return std::isfinite(pf.Ball.Left) && std::isfinite(pf.Ball.Top) && std::isfinite(pf.SpeedY);
}

}  // namespace

int main(int argc, char** argv) {
    const long long ticksPerValue = argc > 1 ? std::atoll(argv[1]) : 2'500'000;
    const std::int32_t values[] = {0, 10, 50, 100};
    // The parked starts meet an edge test repeatedly: top -1000 is -2000 half-twips in the model,
    // so `ball.top <= 0` negates speedY on every tick that leaves the ball out there.
    const Start starts[] = {{"at its start", 1440, 2040},
                            {"above the top edge", 4000, -1000},
                            {"below the bottom edge", 4000, 9000},
                            {"left of the left edge", -1000, 2000},
                            {"right of the right edge", 9500, 2000}};
    // Whole division drops any remainder: the default 2,500,000 over five starts gives 500,000
    // ticks a run.
    const long long ticksPerRun = ticksPerValue / static_cast<long long>(std::size(starts));
    int passed = 0, failed = 0;
    long long ticks = 0;
    const auto began = std::chrono::steady_clock::now();
    for (std::int32_t value : values) {
        for (const Start& start : starts) {
            Playfield pf = startedPlayfield();
            pf.Value = value;
            Slid_Change(pf);
            pf.Ball.Left = start.left;
            pf.Ball.Top = start.top;
            // The model copies ball, speeds, edges and obstacles just once, so it must come after
            // Slid_Change and the new ball position; a later change to pf would not reach it.
            soak::Model model = soak::Model::of(pf);
            long long n = 0;
            for (; n < ticksPerRun; ++n) {
                Timer1_Timer(pf);
                model.tick();
                // Leaving here skips ++n, so n counts only the ticks that agreed, and a mismatch
                // even on the last tick keeps n below ticksPerRun.
                if (!model.matches(pf) || !finite(pf)) break;
            }
            ticks += n;
            const bool ok = n == ticksPerRun;
            ++(ok ? passed : failed);
            std::printf("%s: slider %3d, ball %-24s %lld ticks, ball now at %.1f, %.1f\n", ok ? "ok" : "FAILED",
                        value, start.name, n, double{pf.Ball.Left}, double{pf.Ball.Top});
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("soak: %lld ticks in %.1f s, %.0f ticks per second (with the model alongside)\n", ticks, seconds,
                double(ticks) / seconds);
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
