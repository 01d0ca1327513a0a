#pragma once

// A content tree with a running game in a small offscreen window, the engine save bound under
// a data folder of the test's own, and the settings, bindings and achievements at their
// start-up values.

#include <cstdlib>
#include <memory>

#include "../orb/GameTeardown.h"
#include "../orb/ManualWindow.h"
#include "ContentTree.h"
#include "backend/Achievements.h"
#include "backend/Paths.h"
#include "backend/ClientPrefs.h"
#include "backend/Controls.h"
#include "backend/CoolUtil.h"
#include "orb/OrbGame.h"
#include "orb/util/OrbSave.h"
#include "orb/util/OrbSharedObject.h"
#include "platform/events/KeyboardEvent.h"

class ServicesGame : public ContentTree {
protected:
    void SetUp() override {
        ContentTree::SetUp();
        setenv("XDG_DATA_HOME", (std::filesystem::current_path() / "userdata").c_str(), 1);
        OrbSharedObject::metaEntry = [](const std::string& key) {
            return std::string(key == "company" ? "Acme" : key == "file" ? "Game" : "");
        };
        OrbSharedObject::all = nullptr;
        resetSettings();
        app = manualWindow(windowWidth, windowHeight);
        game = rt::make<OrbGame>(gameWidth, gameHeight, rt::Value(), 60, 60, true);
        game->getTimer = rt::Value(rt::makeFunction("now", 0, [this](std::span<const rt::Value>) { return rt::Value(now); }));
        app->root().addChild(game);
        step();
        rebindSave();
    }
    void TearDown() override {
        endGame();
        // The pictures the game's paths tracked go with it (a sheet's frames and its picture hold
        // each other until it is destroyed); the next test's game loads its own.
        Paths::localTrackedAssets = rt::make<rt::Array>();
        if (OrbG::bitmap) Paths::clearUnusedMemory();
        game = nullptr;
        app.reset();
        OrbSharedObject::all = nullptr;
        resetSettings();
        ContentTree::TearDown();
    }

    static void resetSettings() {
        ClientPrefs::data = rt::make<SaveVariables>();
        ClientPrefs::defaultData = rt::make<SaveVariables>();
        // The built-in bindings, as the first test found them.
        static const rt::Ref<rt::StringMap> keys = copyOf(*ClientPrefs::keyBinds);
        static const rt::Ref<rt::StringMap> buttons = copyOf(*ClientPrefs::gamepadBinds);
        ClientPrefs::keyBinds = copyOf(*keys);
        ClientPrefs::gamepadBinds = copyOf(*buttons);
        ClientPrefs::defaultKeys = nullptr;
        ClientPrefs::defaultButtons = nullptr;
        ClientPrefs::displayRefreshRate = [] { return 60; };
        Achievements::achievements = rt::make<rt::StringMap>();
        Achievements::variables = rt::make<rt::StringMap>();
        Achievements::achievementsUnlocked = rt::make<rt::Array>();
        Achievements::_firstLoad = true;
        Achievements::_lastUnlock = -999;
        Achievements::_popups = rt::make<rt::Array>();
        Achievements::_sortID = 0;
        Achievements::_originalLength = -1;
    }

    static rt::Ref<rt::StringMap> copyOf(const rt::StringMap& bindings) {
        auto out = rt::make<rt::StringMap>();
        for (const auto& [action, list] : bindings.entries())
            out->set(action, rt::make<rt::Array>(list.asArray()->items));
        return out;
    }

    // A new engine save object bound to the game's save, as at start-up; nothing cached.
    static void rebindSave() {
        OrbSharedObject::all = nullptr;
        OrbG::save = rt::make<OrbSave>();
        OrbG::save->bind("grooba", rt::Value(CoolUtil::getSavePath()));
    }

    // Exactly one update step, and the stage's draw when the fixture draws it.
    void step() {
        now += 17;
        game->_accumulator = 0;
        game->onEnterFrame();
        if (drawsTheStage) app->stage().render(app->renderer());
    }
    // Key events as the platform sends them; letters with the lower-case character they type.
    void key(const char* type, int32_t code) {
        const int32_t charCode = code >= 'A' && code <= 'Z' ? code + 32 : 0;
        app->stage().dispatchEvent(rt::make<platform::KeyboardEvent>(type, true, false, charCode, code));
    }
    void keyDown(int32_t code) { key(platform::KeyboardEvent::KEY_DOWN, code); }
    void keyUp(int32_t code) { key(platform::KeyboardEvent::KEY_UP, code); }

    // The game's size in game pixels and the window's in screen pixels; a fixture may set others
    // before SetUp.
    int32_t gameWidth = 64;
    int32_t gameHeight = 48;
    int32_t windowWidth = 64;
    int32_t windowHeight = 48;
    // Whether each step draws the stage, as the window's frame does after the game's update.
    bool drawsTheStage = false;
    std::unique_ptr<platform::Application> app;
    rt::Ref<OrbGame> game;
    int32_t now = 0;
};
