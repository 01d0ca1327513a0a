// The debugger overlay's cost per frame. `Frame/0` is a game frame with one sprite and no
// overlay, `Frame/1` the same frame with an open tracker window over the sprite: their
// difference is what the window costs (target under 0.1 ms). `InteractionStep500` is the
// interaction window's own work in a frame with 500 sprites in the state, the pointer tool
// active and all of them selected: its update, its after-draw step and the rectangle search a
// selection drag makes over the state (target under 1 ms).
#include <benchmark/benchmark.h>

#include "HeadlessGame.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/OrbState.h"
#include "orb/system/debug/Tooltip.h"
#include "orb/system/debug/interaction/Interaction.h"
#include "orb/system/debug/watch/Tracker.h"
#include "orb/system/frontEnds/DebuggerFrontEnd.h"
namespace {

void Frame(benchmark::State& state) {
    bench::HeadlessGame game(320, 240);
    game.frame();
    auto sprite = rt::make<OrbSprite>(100, 80);
    sprite->makeGraphic(40, 40);
    game.state().add(sprite.get());
    rt::Ref<Tracker> tracker;
    if (state.range(0)) {
        tracker = rt::make<Tracker>("sprite", nullptr, 120, 60);
        tracker->reposition(sprite->x, sprite->y);
        game.app->root().addChild(tracker);
    }
    for (int i = 0; i < 10; ++i) game.frame();
    for (auto _ : state) game.frame();
    if (tracker) tracker->destroy();
}
BENCHMARK(Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void InteractionStep500(benchmark::State& state) {
    bench::HeadlessGame game(320, 240);
    game.frame();
    for (int i = 0; i < 500; ++i) {
        auto sprite = rt::make<OrbSprite>(i % 25 * 12.0, i / 25 * 12.0);
        sprite->makeGraphic(10, 10);
        game.state().add(sprite.get());
    }
    auto layer = rt::make<platform::Sprite>();
    game.app->root().addChild(layer);
    Tooltip::init(layer);
    auto window = rt::make<Interaction>(layer);
    layer->addChild(window);
    OrbG::debugger->set_visible(true);
    window->setActiveTool(rt::Ref<Tool>(window->_tools->get(0).as<Tool>()));
    const auto everything = rt::make<OrbRect>(0, 0, 320, 240);
    const rt::Ref<rt::Array> all = window->getItemsWithinState(OrbG::get_state(), everything);
    for (const rt::Value& v : all->items) window->selectedItems->add(v.as<OrbObject>());
    game.frame();
    for (auto _ : state) {
        window->update();
        window->postDraw();
        benchmark::DoNotOptimize(window->getItemsWithinState(OrbG::get_state(), everything));
    }
    OrbG::debugger->set_visible(false);
    window->destroy();
    Tooltip::_container = nullptr;
    Tooltip::_tooltips->items.clear();
}
BENCHMARK(InteractionStep500)->Unit(benchmark::kMicrosecond);

}  // namespace
