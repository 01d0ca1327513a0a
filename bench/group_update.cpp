// One update, and one draw, of a group holding 10,000 members (both fail when they allocate), and
// 50,000 adds to an empty group.
#include "AllocationCounter.h"

#include <vector>

#include "orb/group/OrbTypedGroup.h"

namespace {

// A member whose update does a little work, so the walk itself is what is measured.
class Mover : public OrbBasic {
public:
    double x = 0;
    void update(double elapsed) override { x += elapsed; }
};

// 10,000 movers; every tenth is killed, as in a group with recycled members.
rt::Ref<OrbTypedGroup<Mover>> makeGroup() {
    auto group = rt::make<OrbTypedGroup<Mover>>();
    for (int i = 0; i < 10000; ++i) group->add(rt::make<Mover>().get());
    for (int i = 0; i < 10000; i += 10) group->member(i)->kill();
    return group;
}

void GroupUpdate10k(benchmark::State& state) {
    auto group = makeGroup();
    bench::measureWithoutAllocation(state, [&] {
        group->update(1.0 / 60);
        benchmark::ClobberMemory();
    });
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(GroupUpdate10k);

void GroupDraw10k(benchmark::State& state) {
    auto group = makeGroup();
    bench::measureWithoutAllocation(state, [&] {
        group->draw();
        benchmark::ClobberMemory();
    });
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(GroupDraw10k);

// 50,000 members added one by one to a new group: each add checks that the object is not yet a
// member and looks for a free slot, which must not walk the members added before it.
void GroupAdd50k(benchmark::State& state) {
    std::vector<rt::Ref<Mover>> movers;
    for (int i = 0; i < 50000; ++i) movers.push_back(rt::make<Mover>());
    for (auto _ : state) {
        auto group = rt::make<OrbTypedGroup<Mover>>();
        for (const auto& mover : movers) group->add(mover.get());
        benchmark::DoNotOptimize(group->length);
    }
    state.SetItemsProcessed(state.iterations() * 50000);
}
BENCHMARK(GroupAdd50k)->Unit(benchmark::kMillisecond);

}  // namespace
