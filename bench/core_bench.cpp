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

// One pointer move while Hind3 is dragged: the hover step over Hind1's eight
// zones, then the drag step. The pointer swings back and forth.
void BM_MoveDuringDrag(benchmark::State& state) {
    Playfield pf = startedPlayfield();
    Form_MouseMove(pf, 0, 0, 3500, 3200);
    Form_MouseDown(pf, 1, 0, 3500, 3200);
    float x = 3500;
    float step = 7;
    for (auto _ : state) {
        x += step;
        if (x > 4000 || x < 3000) step = -step;
        Form_MouseMove(pf, 1, 0, x, 3200);
        benchmark::DoNotOptimize(pf);
    }
}
BENCHMARK(BM_MoveDuringDrag);

// One pointer move while Hind1's bottom-right corner is held.
void BM_MoveDuringResize(benchmark::State& state) {
    Playfield pf = startedPlayfield();
    Form_MouseMove(pf, 0, 0, 7095, 3855);
    Form_MouseDown(pf, 1, 0, 7095, 3855);
    float x = 7095;
    float step = 7;
    for (auto _ : state) {
        x += step;
        if (x > 7600 || x < 6600) step = -step;
        Form_MouseMove(pf, 1, 0, x, 3855);
        benchmark::DoNotOptimize(pf);
    }
}
BENCHMARK(BM_MoveDuringResize);

}  // namespace
}  // namespace kullerfeld

BENCHMARK_MAIN();
