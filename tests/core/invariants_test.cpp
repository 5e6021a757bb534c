// Thousands of random event sequences, with the invariants checked after
// every event. Seeded, so that a failure names a sequence that replays.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "editing/pointer.h"
#include "motion/speed.h"
#include "motion/tick.h"
#include "support/fields.h"
#include "support/invariants.h"

namespace kullerfeld {
namespace {

class Events {
public:
    explicit Events(std::uint32_t seed) : rng_(seed) {}

    // Positions gather where behaviour changes: Hind1's edges and zone
    // bounds, one float step either side, other obstacles, far outside,
    // and a short way from the last move.
    float coordinate(const Playfield& pf, bool horizontal) {
        const Rect& h = pf.hind(1);
        const float low = horizontal ? h.Left : h.Top;
        const float high = horizontal ? h.Left + h.Width : h.Top + h.Height;
        static constexpr float offsets[] = {0, 10, -10, 20, -20, 21, -21, 19, -19, 5, -5};
        switch (pick(8)) {
            case 6:
            case 7:  // a short way from the last move, as a hand drags
                return (horizontal ? pf.PointerX : pf.PointerY) + uniform(-60, 60);
            case 0: return low + offsets[pick(std::size(offsets))];
            case 1: return high + offsets[pick(std::size(offsets))];
            case 2: return std::nextafter(pick(2) ? low : high, pick(2) ? 1e30f : -1e30f);
            case 3: return uniform(-2000, 12000);
            case 4: return uniform(-1e6f, 1e6f);
            default: {
                const Rect& other = pf.hind(static_cast<int>(1 + pick(5)));
                return horizontal ? other.Left + uniform(0, other.Width) : other.Top + uniform(0, other.Height);
            }
        }
    }

    // One random event; returns whether it was a release.
    bool apply(Playfield& pf) {
        const auto button = static_cast<std::int16_t>(1 << pick(3));
        const auto shift = static_cast<std::int16_t>(pick(8));
        switch (pick(10)) {
            case 0: case 1: case 2:
                Form_MouseMove(pf, button, shift, coordinate(pf, true), coordinate(pf, false));
                return false;
            case 3: case 4:
                // A platform mostly presses where it last moved to.
                if (pick(4) != 0) {
                    Form_MouseDown(pf, button, shift, pf.PointerX, pf.PointerY);
                } else {
                    Form_MouseDown(pf, button, shift, coordinate(pf, true), coordinate(pf, false));
                }
                return false;
            case 5:
                Form_MouseUp(pf, button, shift, coordinate(pf, true), coordinate(pf, false));
                return true;
            case 6:
                Form_DblClick(pf);
                return false;
            case 7:
                for (auto n = pick(20); n > 0; --n) Timer1_Timer(pf);
                return false;
            case 8:
                pf.Value = static_cast<std::int32_t>(pick(101));
                Slid_Change(pf);
                return false;
            default:
                pf.ClientWidth = std::round(uniform(0, 20000));
                pf.ClientHeight = std::round(uniform(0, 20000));
                pf.OuterWidth = pf.ClientWidth + 120;
                pf.OuterHeight = pf.ClientHeight + 510;
                Form_Resize(pf);
                return false;
        }
    }

private:
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }

    std::mt19937 rng_;
};

TEST(Invariants, HoldAfterEveryEventOfRandomSequences) {
    constexpr std::uint32_t Sequences = 3000;
    constexpr int EventsPerSequence = 60;
    // How often the gestures really happened, so that the sequences are
    // known to reach them.
    long resized = 0, dragged = 0, resizesEnded = 0;
    for (std::uint32_t seed = 1; seed <= Sequences; ++seed) {
        Events events(seed);
        Playfield pf = startedPlayfield();
        for (int n = 0; n < EventsPerSequence; ++n) {
            const Playfield before = pf;
            const bool released = events.apply(pf);
            if (!released) {
                resized += pf.hind(1).Width != before.hind(1).Width || pf.hind(1).Height != before.hind(1).Height;
                dragged += pf.DragIndex > 0 && pf.hind(pf.DragIndex) != before.hind(pf.DragIndex);
                resizesEnded += before.SizeMode == 1 && pf.SizeMode == 0;
            }
            std::string broken = testing::brokenInvariant(pf);
            if (broken.empty() && released) broken = testing::brokenClamp(pf);
            ASSERT_TRUE(broken.empty()) << broken << " (seed " << seed << ", event " << n << ")";
        }
    }
    EXPECT_GT(resized, 1000);
    EXPECT_GT(dragged, 1000);
    EXPECT_GT(resizesEnded, 100);  // a step that would leave no width or height
    std::printf("resize steps %ld, drag steps %ld, resizes ended early %ld\n", resized, dragged, resizesEnded);
}

}  // namespace
}  // namespace kullerfeld
