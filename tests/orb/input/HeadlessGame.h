#pragma once

// A game in a small offscreen window on a manual clock: each `step` advances the clock by one
// frame and runs exactly one update step; platform events go to the stage between steps, as
// they do from SDL.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../GameOnStage.h"
#include "../GameTeardown.h"
#include "../ManualWindow.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/input/OrbSwipe.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"

class HeadlessGame : public ::testing::Test {
protected:
    void SetUp() override {
        app = manualWindow(64, 48);
        game = gameOnStage(*app, 64, 48, now);
        step();  // the first frame starts the game
        // The swipes of each step, kept before the game empties the list.
        OrbG::signals->postUpdate->add(rt::Value(rt::makeFunction("swipes", 0, [this](std::span<const rt::Value>) {
            for (const rt::Value& s : OrbG::swipes->items) swipes.push_back(rt::Ref<OrbSwipe>(s.as<OrbSwipe>()));
            return rt::Value();
        })));
    }
    void TearDown() override {
        OrbG::signals->postUpdate->removeAll();
        endGame();
    }

    // Exactly one step: the fraction of a step that 17 ms leave over is not carried, so it
    // never adds up to a second step in one frame.
    void step() {
        now += 17;
        game->_accumulator = 0;
        game->onEnterFrame();
    }
    // A key event as the platform sends it; by default with the character the key types (a
    // lower-case letter, the digit, the space), 0 for the others.
    void key(const char* type, int32_t keyCode, int32_t charCode = -1) {
        if (charCode < 0) charCode = keyCode >= 'A' && keyCode <= 'Z' ? keyCode + 32 : typesItself(keyCode) ? keyCode : 0;
        app->stage().dispatchEvent(rt::make<platform::KeyboardEvent>(type, true, false, charCode, keyCode));
    }
    void keyDown(int32_t keyCode, int32_t charCode = -1) { key(platform::KeyboardEvent::KEY_DOWN, keyCode, charCode); }
    void keyUp(int32_t keyCode, int32_t charCode = -1) { key(platform::KeyboardEvent::KEY_UP, keyCode, charCode); }
    static bool typesItself(int32_t keyCode) { return (keyCode >= '0' && keyCode <= '9') || keyCode == ' '; }
    void mouseEvent(const char* type, int32_t delta = 0) {
        app->stage().dispatchEvent(rt::make<platform::MouseEvent>(type, true, false, 0, 0, false, false, false, false, delta));
    }

    std::unique_ptr<platform::Application> app;
    rt::Ref<OrbGame> game;
    double now = 0;
    std::vector<rt::Ref<OrbSwipe>> swipes;
};
