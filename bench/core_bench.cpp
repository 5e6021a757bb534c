// Micro-benchmarks of the core: one full tick on the design layout, with a
// count of heap allocations per tick (it must be 0).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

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

}  // namespace
}  // namespace kullerfeld

BENCHMARK_MAIN();
