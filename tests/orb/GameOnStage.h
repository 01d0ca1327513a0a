#pragma once

// A game on the stage of a window, stepping 60 times a second on a timer that reads `now`
// (milliseconds), a clock its caller moves and keeps alive as long as the game.

#include "orb/OrbGame.h"
#include "platform/app/Application.h"
#include "runtime/Function.h"

inline rt::Ref<OrbGame> gameOnStage(platform::Application& app, int32_t width, int32_t height, const double& now) {
    auto game = rt::make<OrbGame>(width, height, rt::Value(), 60, 60, true);
    game->getTimer = rt::Value(rt::makeFunction("now", 0, [&now](std::span<const rt::Value>) { return rt::Value(now); }));
    app.root().addChild(game);
    return game;
}
