// A sprite group of 1,000 sprites moved, faded and scaled as one, and updated with motion; the
// propagation walks each change over every member and must not allocate.
#include "AllocationCounter.h"

#include "orb/group/OrbTypedSpriteGroup.h"

namespace {

rt::Ref<OrbTypedSpriteGroup> makeGroup() {
    auto group = rt::make<OrbTypedSpriteGroup>();
    for (int i = 0; i < 1000; ++i) group->add(rt::make<OrbSprite>(i % 40 * 10.0, i / 40 * 10.0).get());
    return group;
}

void SpriteGroupPropagate1k(benchmark::State& state) {
    auto group = makeGroup();
    double t = 0;
    bench::measureWithoutAllocation(state, [&] {
        t += 1;
        group->set_x(t);
        group->set_alpha(0.5 + 0.25 * (static_cast<int>(t) % 2));
        group->scale->set(1 + 0.01 * t, 1);
        benchmark::ClobberMemory();
    });
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(SpriteGroupPropagate1k);

void SpriteGroupUpdate1k(benchmark::State& state) {
    auto group = makeGroup();
    group->velocity->set(30, 0);
    bench::measureWithoutAllocation(state, [&] {
        group->update(1.0 / 60);
        benchmark::ClobberMemory();
    });
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(SpriteGroupUpdate1k);

}  // namespace
