#pragma once

#include <memory>

#include "../tests/orb/GameOnStage.h"
#include "../tests/orb/ManualWindow.h"

namespace bench {

// A window on a manual clock with a game on its stage; every frame advances the game's timer by
// one step. Without `hardware` the window has no GL context.
struct HeadlessGame {
    explicit HeadlessGame(int32_t width = 64, int32_t height = 48, bool hardware = true)
        : app(manualWindow(width, height, nullptr, hardware)), game(gameOnStage(*app, width, height, now)) {}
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

    double now = 0;
    std::unique_ptr<platform::Application> app;
    rt::Ref<OrbGame> game;
};

}  // namespace bench
