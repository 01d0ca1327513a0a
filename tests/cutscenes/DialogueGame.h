#pragma once

// A running 1280×720 game for the dialogue boxes, with the accept and back bindings.

#include <string>
#include <utility>
#include <vector>

#include "../backend/BeatGame.h"
#include "../objects/SheetFiles.h"
#include "backend/Controls.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/system/debug/log/LogStyle.h"

class DialogueGame : public BeatGame {
protected:
    void SetUp() override {
        gameWidth = 1280;
        gameHeight = 720;
        BeatGame::SetUp();
        SheetFiles::clearCaches();
        Controls::instance = rt::make<Controls>();
        // A prefix without frames is only logged.
        LogStyle::WARNING->throwException = false;
    }
    void TearDown() override {
        Controls::instance = nullptr;
        BeatGame::TearDown();
        SheetFiles::clearCaches();
    }

    // A Sparrow sheet of 8×8 frames: `count` frames for each prefix.
    static void sheet(const std::string& key, const std::vector<std::string>& prefixes, int32_t count = 2) {
        std::vector<std::pair<std::string, int32_t>> frames;
        for (const std::string& prefix : prefixes) frames.emplace_back(prefix, count);
        SheetFiles::sheet(key, frames);
    }

    // One press of accept or back: down for one step, then up for one step.
    void accept() { tap(OrbKey::SPACE); }
    void back() { tap(OrbKey::BACKSPACE); }
    void tap(int32_t code) {
        keyDown(code);
        step();
        keyUp(code);
        step();
    }
    void frames(int32_t count) {
        for (int32_t i = 0; i < count; ++i) step();
    }
};
