#pragma once

// A running game of 1280 × 720 game pixels for the menus: small content written at test time
// (menu sounds and music, button pictures, fonts, weeks and charts), the menu actions driven by
// key events through the key manager, the mouse by pointer events, and helpers that step until a
// state of a given class is current.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "../backend/BeatGame.h"
#include "GameProgress.h"
#include "SilentWav.h"
#include "backend/Difficulty.h"
#include "backend/Highscore.h"
#include "backend/Language.h"
#include "backend/WeekData.h"
#include "orb/OrbCamera.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/tweens/OrbTween.h"
#include "orb/util/OrbTimerManager.h"
#include "platform/events/MouseEvent.h"
#include "states/FreeplayState.h"
#include "states/StoryMenuState.h"
#include "states/TitleState.h"

class MenuGame : public BeatGame {
protected:
    void SetUp() override {
        gameWidth = 1280;
        gameHeight = 720;
        BeatGame::SetUp();
        TitleState::initialized = true;
        Controls::instance = rt::make<Controls>();
        resetGameProgress();
        for (const char* name : {"scrollMenu", "confirmMenu", "cancelMenu"}) wav(std::string("mods/sounds/") + name + ".ogg");
        for (const char* name : {"SilentPath", "menuTheme", "MainMenu2"}) wav(std::string("mods/music/") + name + ".ogg");
        const std::filesystem::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        for (const char* name : {"gloamy.ttf", "vcr.ttf"}) write(std::string("mods/fonts/") + name, read(font.string()));
    }
    void TearDown() override {
        TitleState::initialized = false;
        Controls::instance = nullptr;
        resetGameProgress();
        BeatGame::TearDown();
    }

    // One press of a key: down for one step, then up for one step.
    void press(int32_t code) {
        keyDown(code);
        step();
        keyUp(code);
        step();
    }
    // Steps until `done` holds; false when it did not within `frames` steps.
    bool stepUntil(const std::function<bool()>& done, int32_t frames = 2000) {
        for (int32_t i = 0; i < frames; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    template <class S>
    S* current() {
        return dynamic_cast<S*>(game->_state.get());
    }
    // Steps until a state of class S is current and its fade-in has closed.
    template <class S>
    S* reach(int32_t frames = 2000) {
        const bool reached = stepUntil([&] { return current<S>() && !game->_state->subState; }, frames);
        return reached ? current<S>() : nullptr;
    }

    // As when the game starts again: the settings and bindings at their defaults, then loaded by
    // the first title screen of the run.
    void restartGame() {
        resetSettings();
        rebindSave();
        TitleState::initialized = false;
        enter(rt::make<TitleState>());
    }

    // The pointer at a point of the game, in game pixels.
    void pointAt(double x, double y) {
        // The game is scaled to fit the window and centred in it.
        const double fit = std::min(double(app->stage().stageWidth()) / gameWidth, double(app->stage().stageHeight()) / gameHeight);
        app->stage().setMousePosition({game->x + x * fit, game->y + y * fit});
    }
    // A left click at a point of the game.
    void clickAt(double x, double y) {
        pointAt(x, y);
        step();
        app->stage().dispatchEvent(rt::make<platform::MouseEvent>(platform::MouseEvent::MOUSE_DOWN, true, false, 0, 0));
        step();
        app->stage().dispatchEvent(rt::make<platform::MouseEvent>(platform::MouseEvent::MOUSE_UP, true, false, 0, 0));
        step();
    }

    // A picture of `size` pixels under "mods/images/".
    static void picture(const std::string& key, uint32_t color = 0xFF3060C0, int32_t size = 100) {
        png("mods/images/" + key + ".png", color, size);
    }
    // A chart file of the song folder; `file` without ".json".
    // A chart of the mod's song of that folder, whose audio is a short silent instrumental; the
    // chart's song name, which names its audio folder, is `song` (the folder when empty).
    static void chart(const std::string& folder, const std::string& file, const std::string& song = "") {
        write("mods/data/" + folder + "/" + file + ".json",
              R"({"song": {"song": ")" + (song.empty() ? folder : song) +
                  R"(", "notes": [], "bpm": 100, "speed": 1, "player1": "bf", "player2": "dad", "gfVersion": "gf", "stage": "stage"}})");
        write("mods/songs/" + folder + "/Inst.ogg", silentWav(1000));
    }
    // A week file under "mods/weeks/" with its songs and fields given as JSON members.
    static void week(const std::string& name, const std::string& songs, const std::string& more = "") {
        write("mods/weeks/" + name + ".json",
              "{\"songs\": [" + songs + "], \"weekCharacters\": [\"\", \"\", \"\"], \"storyName\": \"" + name +
                  "\", \"startUnlocked\": true" + (more.empty() ? "" : ", " + more) + "}");
    }
};
