#pragma once

// Counts calls of the global operator new, so a benchmark can prove its hot path does not
// allocate. Include in exactly one source file of a benchmark program (it wraps the global
// allocation functions around the program's heap, rt::ProgramHeap, which they call as the game's
// do).
//
// To find where a watched loop allocates, run the program with BENCH_ALLOCATION_TRACE=1 in the
// environment: each allocation inside an `AllocationWatch` then writes its call stack to
// standard error, as `program(+offset)` lines that `addr2line -f -C -i -e program offset` names.
#include <benchmark/benchmark.h>

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "runtime/ProgramHeap.h"

namespace bench {
inline size_t allocations = 0;
// Whether allocations now write their call stacks (set by an `AllocationWatch` when asked for).
inline std::atomic<bool> tracing = false;

inline void writeCallStack() {
    thread_local bool writing = false;  // the unwinder may allocate on its first use
    if (writing) return;
    writing = true;
    void* frames[40];
    backtrace_symbols_fd(frames, backtrace(frames, 40), STDERR_FILENO);
    write(STDERR_FILENO, "--\n", 3);
    writing = false;
}

// Counts the allocations made while it lives, and traces them when the environment asks.
class AllocationWatch {
public:
    AllocationWatch() : before_(allocations) { tracing = std::getenv("BENCH_ALLOCATION_TRACE") != nullptr; }
    ~AllocationWatch() { tracing = false; }
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;
    size_t made() const { return allocations - before_; }

private:
    size_t before_;
};

// Warms up once, then times `body`, failing the benchmark on any allocation in the timed loop.
template <class Body>
void measureWithoutAllocation(benchmark::State& state, Body body) {
    body();
    const AllocationWatch watch;
    for (auto _ : state) body();
    const size_t made = watch.made();
    state.counters["allocations"] = static_cast<double>(made);
    if (made != 0) state.SkipWithError("the hot path allocated");
}
}  // namespace bench

void* operator new(size_t size) {
    ++bench::allocations;
    if (bench::tracing.load(std::memory_order_relaxed)) bench::writeCallStack();
    return rt::ProgramHeap::allocate(size);
}
void operator delete(void* p) noexcept { rt::ProgramHeap::deallocate(p); }
void operator delete(void* p, size_t) noexcept { rt::ProgramHeap::deallocate(p); }
