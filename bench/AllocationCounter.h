#pragma once

// Counts calls of the global operator new, so a benchmark can prove its hot path does not
// allocate. Include in exactly one source file of a benchmark program (it replaces the global
// allocation functions).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

namespace bench {
inline size_t allocations = 0;

// Warms up once, then times `body`, failing the benchmark on any allocation in the timed loop.
template <class Body>
void measureWithoutAllocation(benchmark::State& state, Body body) {
    body();
    const size_t before = allocations;
    for (auto _ : state) body();
    const size_t made = allocations - before;
    state.counters["allocations"] = static_cast<double>(made);
    if (made != 0) state.SkipWithError("the hot path allocated");
}
}  // namespace bench

// GCC cannot see that these pair malloc with free and warns about a mismatch in the replaced
// delete; the pairing is right.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    ++bench::allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
