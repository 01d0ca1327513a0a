#pragma once

// A running game of 1280 × 720 game pixels in a window of the same size, driven the way a user
// drives it: mouse and keyboard events go into SDL's queue and reach the game through the
// application's own event loop, one frame at a time on the test's clock.

#include <string>

#include "../../orb/SdlInput.h"
#include "../ServicesGame.h"
#include "backend/Paths.h"
#include "orb/OrbState.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/assets/Assets.h"

class WidgetGame : public ServicesGame, public SdlInput<WidgetGame> {
    friend class SdlInput<WidgetGame>;

protected:
    void SetUp() override {
        gameWidth = windowWidth = 1280;
        gameHeight = windowHeight = 720;
        ServicesGame::SetUp();
    }

    // One frame of the application: the queued events, then one game step.
    void frame() {
        now += 17;
        game->_accumulator = 0;
        app->runFrame();
    }
    void frames(int32_t count) {
        for (int32_t i = 0; i < count; ++i) frame();
    }

    // As at start-up: the default library is the build's manifest, which lists the widget
    // pictures built into the program; nothing is cached or tracked from an earlier game.
    static void knowWidgetImages() {
        platform::Assets::registerLibrary(
            "default", platform::AssetLibrary::fromManifest(std::string(BUILD_OUTPUT_DIR) + "/manifest/default.json"));
        Paths::currentTrackedAssets = rt::make<rt::StringMap>();
        Paths::localTrackedAssets = rt::make<rt::Array>();
        OrbG::bitmap->reset();
    }

    template <class S>
    rt::Ref<S> enterState(rt::Ref<S> state) {
        OrbG::switchState(NextState(rt::Ref<OrbState>(state)));
        frame();
        return state;
    }
};
