// Micro-benchmarks of the core: one full tick on the design layout, with a
// count of heap allocations per tick (it must be 0).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "editing/pointer.h"
#include "motion/tick.h"
#include "playfield/layout.h"

namespace {
std::atomic<long long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc{};
}
// operator new above takes its memory from malloc, so free is the match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace kullerfeld {
namespace {

void BM_Tick(benchmark::State& state) {
    Playfield pf = startedPlayfield();
    const long long before = allocations.load();
    for (auto _ : state) {
        Timer1_Timer(pf);
        benchmark::DoNotOptimize(pf);
    }
    state.counters["allocs/tick"] = benchmark::Counter(
        static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Tick);

// Pointer moves with the button held after a press at (x, y): the pointer
// swings back and forth along the row, 7 twips a move.
void swingAfterPress(benchmark::State& state, float x, float y) {
    Playfield pf = startedPlayfield();
    Form_MouseMove(pf, 0, 0, x, y);
    Form_MouseDown(pf, 1, 0, x, y);
    float at = x;
    float step = 7;
    for (auto _ : state) {
        at += step;
        if (at > x + 500 || at < x - 500) step = -step;
        Form_MouseMove(pf, 1, 0, at, y);
        benchmark::DoNotOptimize(pf);
    }
}

// While Hind3 is dragged: the hover step over Hind1's eight zones, then the
// drag step.
void BM_MoveDuringDrag(benchmark::State& state) { swingAfterPress(state, 3500, 3200); }
BENCHMARK(BM_MoveDuringDrag);

// While Hind1's bottom-right corner is held.
void BM_MoveDuringResize(benchmark::State& state) { swingAfterPress(state, 7095, 3855); }
BENCHMARK(BM_MoveDuringResize);

}  // namespace
}  // namespace kullerfeld

BENCHMARK_MAIN();
