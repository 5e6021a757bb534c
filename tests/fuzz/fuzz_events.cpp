// Fuzz target: the fuzzer's bytes become fixed-width event records (16 bytes
// each) applied to a started playfield; every invariant is checked after
// every event, and a broken one aborts with what broke.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/events.h"
#include "support/invariants.h"

namespace {

using namespace kullerfeld;
using namespace kullerfeld::testing;

std::uint64_t eventsApplied = 0;

// Offsets that matter around Hind1's edges and zone bounds.
constexpr float EdgeOffsets[16] = {0, 10, -10, 20, -20, 21, -21, 19, -19, 40, -40, 5, -5, 0.5f, -0.5f, 1};

Coordinate coordinate(const std::uint8_t* b) {
    Coordinate c;
    c.anchor = static_cast<Anchor>(b[0] & 3);
    std::int16_t raw;
    std::memcpy(&raw, b + 1, sizeof raw);
    switch ((b[0] >> 2) & 3) {
        case 0: c.offset = EdgeOffsets[raw & 15]; break;
        case 1: c.offset = float(raw) / 4; break;       // within about 8000 twips
        case 2: c.offset = float(raw) * 64; break;      // up to about 2 x 10^6
        default: c.offset = float(raw) * 305.2f; break;  // up to 10^7
    }
    c.nudge = static_cast<std::int8_t>(static_cast<std::int8_t>(b[0]) >> 5);  // -4 .. 3 float steps
    return c;
}

Event decode(const std::uint8_t* r) {
    Event e;
    switch (r[0] % 8) {
        case 0: e.kind = EventKind::Tick; break;
        case 1: e.kind = EventKind::Down; break;
        case 2: case 3: e.kind = EventKind::Move; break;
        case 4: e.kind = EventKind::Up; break;
        case 5: e.kind = EventKind::DblClick; break;
        case 6: e.kind = EventKind::Slider; break;
        default: e.kind = EventKind::Window; break;
    }
    e.x = coordinate(r + 1);
    e.y = coordinate(r + 4);
    std::memcpy(&e.button, r + 7, 2);
    std::memcpy(&e.shift, r + 9, 2);
    e.count = r[11] % 64u;  // ticks a record, or the slider's value
    if (e.kind == EventKind::Slider) e.count = r[11];
    std::uint16_t w, h;
    std::memcpy(&w, r + 12, 2);
    std::memcpy(&h, r + 14, 2);
    // Window sizes from 0 up to 10^7 twips, with 0 and the slider's height common.
    e.width = (w & 0x8000) ? float(w & 0x7fff) * 305.2f : float(w & 0x7fff) / 2;
    e.height = (h & 0x8000) ? float(h & 0x7fff) * 305.2f : float(h & 0x7fff) / 2;
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Playfield pf = startedPlayfield();
    for (std::size_t at = 0; at + 16 <= size; at += 16) {
        const Event e = decode(data + at);
        const auto applied = apply(pf, e);
        ++eventsApplied;
        const std::string broken = brokenAfter(pf, applied);
        if (!broken.empty()) {
            std::fprintf(stderr, "invariant broken after event %zu: %s\n", at / 16, broken.c_str());
            std::abort();
        }
    }
    return 0;
}

// Under libFuzzer: the number of events applied, printed at exit for the
// events-per-second figure of make fuzz.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit([] { std::fprintf(stderr, "kullerfeld: events applied: %llu\n", static_cast<unsigned long long>(eventsApplied)); });
    return 0;
}
