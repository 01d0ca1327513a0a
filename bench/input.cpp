// The keyboard's per-frame work: a key-down and a key-up resolved through the code
// corrections, the update of its 99 inputs and a query by code, by array and through a key
// list. None of it may allocate once warm; the benchmark fails when it does.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"

namespace {

void KeyboardFrame(benchmark::State& state) {
    auto keys = rt::make<OrbKeyboard>();
    auto down = rt::make<platform::KeyboardEvent>(platform::KeyboardEvent::KEY_DOWN, true, false, 0, 65);
    auto up = rt::make<platform::KeyboardEvent>(platform::KeyboardEvent::KEY_UP, true, false, 0, 65);
    auto bindings = rt::make<rt::Array>();
    bindings->push(rt::Value(OrbKey::LEFT));
    bindings->push(rt::Value(OrbKey::END));
    bench::measureWithoutAllocation(state, [&] {
        keys->onKeyDown(down.get());
        keys->update();
        benchmark::DoNotOptimize(keys->anyJustPressed(bindings));
        benchmark::DoNotOptimize(keys->justPressed->get_ANY());
        keys->onKeyUp(up.get());
        keys->update();
        benchmark::DoNotOptimize(keys->checkStatus(OrbKey::END, 0));
    });
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(KeyboardFrame);

}  // namespace
