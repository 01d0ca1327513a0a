// One game step of the tween manager with 10,000 active tweens: number tweens through a named
// ease, and field tweens writing a property by name. After the first step (which takes the field
// tweens' start values) a step must not allocate; each benchmark counts calls of operator new in
// its timed loop and fails when there are any.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "orb/tweens/OrbEase.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/OrbTweenManager.h"
#include "orb/tweens/misc/NumTween.h"
#include "orb/tweens/misc/VarTween.h"
#include "runtime/Record.h"

namespace {

constexpr int kTweens = 10000;
constexpr double kStep = 1.0 / 60;
constexpr double kLongRun = 1e9;  // seconds: every tween stays active for the whole benchmark

class Sprite : public rt::Object {
    RT_CLASS(Sprite);

public:
    double set_alpha(double v) { return alpha = v; }
    double alpha = 0;
};

RT_REFLECT(Sprite, "bench.Sprite", rt::Object) {
    r.property("alpha", &Sprite::alpha, nullptr, &Sprite::set_alpha);
}

rt::Value easeOptions() {
    return rt::Value(rt::make<rt::Record>(
        std::initializer_list<std::pair<rt::Name, rt::Value>>{{"ease", OrbEase::byName("quadOut")}}));
}

// Steps the manager once to warm up, then times steps, failing on any allocation.
void measure(benchmark::State& state, OrbTweenManager& manager) {
    bench::measureWithoutAllocation(state, [&] { manager.update(kStep); });
    state.SetItemsProcessed(state.iterations() * kTweens);
}

void NumTweensPerStep(benchmark::State& state) {
    auto manager = rt::make<OrbTweenManager>();
    for (int i = 0; i < kTweens; ++i) manager->num(0, 1, kLongRun, easeOptions());
    measure(state, *manager);
}
BENCHMARK(NumTweensPerStep);

void FieldTweensPerStep(benchmark::State& state) {
    auto manager = rt::make<OrbTweenManager>();
    std::vector<rt::Ref<Sprite>> sprites;
    for (int i = 0; i < kTweens; ++i) {
        sprites.push_back(rt::make<Sprite>());
        const rt::Value values(rt::make<rt::Record>(
            std::initializer_list<std::pair<rt::Name, rt::Value>>{{"alpha", rt::Value(1.0)}}));
        manager->tween(rt::Value(sprites.back()), values, kLongRun, easeOptions());
    }
    measure(state, *manager);
}
BENCHMARK(FieldTweensPerStep);

}  // namespace
