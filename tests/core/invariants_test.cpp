// Thousands of random event sequences, with the invariants checked after
// every event. Seeded, so that a failure names a sequence that replays.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "support/events.h"
#include "support/fields.h"
#include "support/invariants.h"

namespace kullerfeld {
namespace {

// Random event records. Positions gather where behaviour changes: Hind1's
// edges and zone bounds, one float step either side, a short way from the
// last move (as a hand drags, and where a platform presses), anywhere in and
// around the window, and far outside.
class Events {
public:
    explicit Events(std::uint32_t seed) : rng_(seed) {}

    testing::Event next() {
        using testing::EventKind;
        testing::Event e;
        e.button = static_cast<std::int16_t>(1 << pick(3));
        e.shift = static_cast<std::int16_t>(pick(8));
        e.x = coordinate();
        e.y = coordinate();
        switch (pick(10)) {
            case 0: case 1: case 2: e.kind = EventKind::Move; break;
            case 3: case 4:
                e.kind = EventKind::Down;
                if (pick(4) != 0) e.x = e.y = {testing::Anchor::LastPointer, 0, 0};
                break;
            case 5: e.kind = EventKind::Up; break;
            case 6: e.kind = EventKind::DblClick; break;
            case 7: e.kind = EventKind::Tick; e.count = static_cast<std::uint32_t>(pick(20)); break;
            case 8: e.kind = EventKind::Slider; e.count = static_cast<std::uint32_t>(pick(101)); break;
            default:
                e.kind = EventKind::Window;
                e.width = std::round(uniform(0, 20000));
                e.height = std::round(uniform(0, 20000));
                break;
        }
        return e;
    }

private:
    testing::Coordinate coordinate() {
        using testing::Anchor;
        static constexpr float offsets[] = {0, 10, -10, 20, -20, 21, -21, 19, -19, 5, -5};
        switch (pick(8)) {
            case 0: return {Anchor::Hind1Low, offsets[pick(std::size(offsets))], 0};
            case 1: return {Anchor::Hind1High, offsets[pick(std::size(offsets))], 0};
            case 2: return {pick(2) ? Anchor::Hind1Low : Anchor::Hind1High, 0, static_cast<std::int8_t>(pick(2) ? 1 : -1)};
            case 3: return {Anchor::Absolute, uniform(-2000, 12000), 0};
            case 4: return {Anchor::Absolute, uniform(-1e6f, 1e6f), 0};
            default: return {Anchor::LastPointer, uniform(-60, 60), 0};
        }
    }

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
            const auto applied = testing::apply(pf, events.next());
            if (applied != testing::Applied::Release) {
                resized += pf.hind(1).Width != before.hind(1).Width || pf.hind(1).Height != before.hind(1).Height;
                dragged += pf.DragIndex > 0 && pf.hind(pf.DragIndex) != before.hind(pf.DragIndex);
                resizesEnded += before.SizeMode == 1 && pf.SizeMode == 0;
            }
            const std::string broken = testing::brokenAfter(pf, applied);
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
