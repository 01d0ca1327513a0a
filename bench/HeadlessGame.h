#pragma once

#include <memory>

#include "orb/OrbGame.h"
#include "orb/util/typeLimit/InitialState.h"
#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "runtime/Function.h"

namespace bench {

// A window on a manual clock with a game on its stage; every frame advances the game's timer by
// one step. Without `hardware` the window has no GL context.
struct HeadlessGame {
    explicit HeadlessGame(int32_t width = 64, int32_t height = 48, bool hardware = true) {
        platform::WindowAttributes attributes;
        attributes.title = "bench";
        attributes.width = width;
        attributes.height = height;
        attributes.context.hardware = hardware;
        app = std::make_unique<platform::Application>(attributes, std::make_unique<platform::ManualClock>());
        game = rt::make<OrbGame>(width, height, InitialState(), 60, 60, true);
        game->getTimer = rt::Value(rt::makeFunction("now", 0, [this](std::span<const rt::Value>) { return rt::Value(now); }));
        app->root().addChild(game);
    }
    void frame() {
        now += 1000.0 / 60;
        app->runFrame();
    }
    // One game step and draw on the clock, without the window's presenting: what an editor's
    // own work costs in a frame.
    void stepAndDraw() {
        now += 1000.0 / 60;
        game->step();
        game->draw();
    }
    OrbState& state() { return *game->_state; }

    std::unique_ptr<platform::Application> app;
    rt::Ref<OrbGame> game;
    double now = 0;
};

}  // namespace bench
