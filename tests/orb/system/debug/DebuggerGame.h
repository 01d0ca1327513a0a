#pragma once

// A running game of 320 × 240 in a window of the same size with a layer for the debugger
// overlay above it, driven through SDL's own event queue: each mouse or key event is followed
// by one frame of the application on the test's clock. The tooltip registry keeps its overlays
// in the layer.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../../GameTeardown.h"
#include "../../ManualWindow.h"
#include "../../SdlInput.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbSprite.h"
#include "orb/OrbState.h"
#include "orb/system/debug/Tooltip.h"
#include "orb/system/debug/Window.h"
#include "orb/system/frontEnds/DebuggerFrontEnd.h"
#include "platform/display/Stage.h"
#include "runtime/Function.h"

class DebuggerGame : public ::testing::Test, public SdlInput<DebuggerGame> {
    friend class SdlInput<DebuggerGame>;

protected:
    void SetUp() override {
        // Windows that cannot be closed write their visibility into the engine save, in a folder
        // of this process's own: the test runner runs other debugger tests at the same time.
        userData = std::filesystem::path(::testing::TempDir()) / ("debugger-userdata-" + std::to_string(::getpid()));
        std::filesystem::remove_all(userData);
        setenv("XDG_DATA_HOME", userData.c_str(), 1);
        app = manualWindow(320, 240);
        game = rt::make<OrbGame>(320, 240, rt::Value(), 60, 60, true);
        game->getTimer = rt::Value(rt::makeFunction("now", 0, [this](std::span<const rt::Value>) { return rt::Value(now); }));
        app->root().addChild(game);
        frame();
        overlay = rt::make<platform::Sprite>();
        app->root().addChild(overlay);
        Tooltip::init(overlay);
    }
    void TearDown() override {
        for (const rt::Value& v : Tooltip::_tooltips->items)
            if (auto* tooltip = v.as<TooltipOverlay>()) tooltip->destroy();
        Tooltip::_tooltips->items.clear();
        Tooltip::_container = nullptr;
        OrbG::debugger->set_visible(false);
        app->root().removeChild(overlay.get());
        endGame();
        std::filesystem::remove_all(userData);
    }

    // One frame: the queued events, one game step, then the hook a debugger host would run.
    void frame() {
        now += 17;
        game->_accumulator = 0;
        app->runFrame();
        if (afterFrame) afterFrame();
    }
    // A sprite of the given size filled white, in the current state.
    rt::Ref<OrbSprite> sprite(double x, double y, int32_t width, int32_t height) {
        auto s = rt::make<OrbSprite>(x, y);
        s->makeGraphic(width, height);
        OrbG::get_state()->add(s.get());
        return s;
    }

    std::unique_ptr<platform::Application> app;
    rt::Ref<OrbGame> game;
    rt::Ref<platform::Sprite> overlay;
    std::filesystem::path userData;
    std::function<void()> afterFrame;
    int32_t now = 0;
};
