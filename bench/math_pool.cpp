// The per-sprite, per-frame math of the engine: taking and returning pooled points, passing a
// weak point to an operation, and intersecting rectangles. Once the pools are warm none of these
// may allocate; every benchmark counts calls of operator new in its timed loop and fails when
// there are any.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRect.h"


namespace {

// Runs `body` once to warm the pools, then times it, failing on any allocation in the loop.
template <class Body>
void measure(benchmark::State& state, Body body) {
    bench::measureWithoutAllocation(state, body);
    state.SetItemsProcessed(state.iterations());
}

void PointGetPut(benchmark::State& state) {
    measure(state, [] {
        OrbPoint::Ref p = OrbPoint::get(1, 2);
        benchmark::DoNotOptimize(p->x);
        p->put();
    });
}
BENCHMARK(PointGetPut);

void WeakPointArgument(benchmark::State& state) {
    OrbPoint::Ref velocity = OrbPoint::get(3, 4);
    measure(state, [&] { benchmark::DoNotOptimize(OrbPoint::addPoint(velocity, OrbPoint::weak(0.5, 0.25))); });
}
BENCHMARK(WeakPointArgument);

void RectIntersectionIntoResult(benchmark::State& state) {
    const rt::Ref<OrbRect> a = OrbRect::get(0, 0, 10, 10), b = OrbRect::get(5, 5, 10, 10), result = OrbRect::get();
    measure(state, [&] { benchmark::DoNotOptimize(a->intersection(b, result)); });
}
BENCHMARK(RectIntersectionIntoResult);

void RectIntersectionPooled(benchmark::State& state) {
    const rt::Ref<OrbRect> a = OrbRect::get(0, 0, 10, 10);
    measure(state, [&] {
        rt::Ref<OrbRect> overlap = a->intersection(OrbRect::weak(5, 5, 10, 10));
        benchmark::DoNotOptimize(overlap->width);
        overlap->put();
    });
}
BENCHMARK(RectIntersectionPooled);

}  // namespace
