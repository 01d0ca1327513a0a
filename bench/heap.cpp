// Cost of a block of the program's heap (rt::ProgramHeap, behind the global operator new) against
// the C library's malloc and free in the same program: a block taken and given back at once, of 16
// to 4096 bytes, for the game's own work and for a script's (charged to the scripts' memory, the
// thread inside a script call). Each benchmark reports:
//   heap_ns    the best time of one operator new and delete
//   malloc_ns  the best time of one malloc and free of the same size
//   ratio      heap_ns / malloc_ns
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <new>
#include <optional>

#include "runtime/ScriptBudget.h"

namespace {

constexpr int kPairs = 100000;

// Nanoseconds per pair of a run of kPairs.
template <class Pair>
double perPair(Pair pair) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPairs; ++i) pair();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kPairs;
}

void measure(benchmark::State& state, bool charged) {
    const auto size = static_cast<size_t>(state.range(0));
    const rt::ScriptHost::Life noScript;
    std::optional<rt::ScriptBudget::Call> call;
    if (charged) call.emplace(noScript, nullptr);
    double heap = std::numeric_limits<double>::infinity(), reference = heap;
    for (auto _ : state) {
        heap = std::min(heap, perPair([&] {
            void* block = ::operator new(size);
            benchmark::DoNotOptimize(block);
            ::operator delete(block);
        }));
        reference = std::min(reference, perPair([&] {
            void* block = std::malloc(size);
            benchmark::DoNotOptimize(block);
            std::free(block);
        }));
    }
    state.counters["heap_ns"] = heap;
    state.counters["malloc_ns"] = reference;
    state.counters["ratio"] = heap / reference;
}

void GameBlock(benchmark::State& state) { measure(state, false); }
BENCHMARK(GameBlock)->Arg(16)->Arg(64)->Arg(256)->Arg(4096);

void ScriptBlock(benchmark::State& state) { measure(state, true); }
BENCHMARK(ScriptBlock)->Arg(16)->Arg(64)->Arg(256)->Arg(4096);

}  // namespace
