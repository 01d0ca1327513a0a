// Cost of one frame of the game object (one update step and one draw) on a headless window:
// with an empty state, and with a state holding 10,000 inactive members.
#include <benchmark/benchmark.h>

#include <memory>

#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "runtime/Function.h"

namespace {

// A window on a manual clock with a game on its stage; every frame advances the game's timer by
// one step.
struct Headless {
    Headless() {
        platform::WindowAttributes attributes;
        attributes.title = "bench";
        attributes.width = 64;
        attributes.height = 48;
        app = std::make_unique<platform::Application>(attributes, std::make_unique<platform::ManualClock>());
        game = rt::make<OrbGame>(64, 48, InitialState(), 60, 60, true);
        game->getTimer = rt::Value(rt::makeFunction("now", 0, [this](std::span<const rt::Value>) { return rt::Value(now); }));
        app->root().addChild(game);
    }
    void frame() {
        now += 1000.0 / 60;
        game->onEnterFrame();
    }

    std::unique_ptr<platform::Application> app;
    rt::Ref<OrbGame> game;
    double now = 0;
};

void runFrames(benchmark::State& state, int32_t members) {
    Headless headless;
    OrbState& current = *headless.game->_state;
    for (int32_t i = 0; i < members; ++i) {
        auto member = rt::make<OrbBasic>();
        member->active = false;
        current.add(member.get());
    }
    for (auto _ : state) headless.frame();
    state.SetItemsProcessed(state.iterations());
}

void BM_EmptyFrame(benchmark::State& state) { runFrames(state, 0); }
void BM_FrameWith10000InactiveMembers(benchmark::State& state) { runFrames(state, 10000); }

}  // namespace

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_FrameWith10000InactiveMembers);
