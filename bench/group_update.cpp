#include <benchmark/benchmark.h>

#include "orb/group/OrbTypedGroup.h"

namespace {

// A member whose update does a little work, so the walk itself is what is measured.
class Mover : public OrbBasic {
public:
    double x = 0;
    void update(double elapsed) override { x += elapsed; }
};

void GroupUpdate10k(benchmark::State& state) {
    auto group = rt::make<OrbTypedGroup<Mover>>();
    for (int i = 0; i < 10000; ++i) group->add(rt::make<Mover>().get());
    // Every tenth member is killed, as in a group with recycled members.
    for (int i = 0; i < 10000; i += 10) group->member(i)->kill();
    for (auto _ : state) {
        group->update(1.0 / 60);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(GroupUpdate10k);

}  // namespace
