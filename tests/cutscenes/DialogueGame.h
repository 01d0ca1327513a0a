#pragma once

// A running 1280×720 game for the dialogue boxes: bindings for accept and back, the letter sheet
// of the typed text, the speech bubble, portrait files and their sheets under "mods/", and the
// typing and closing sounds.

#include <string>
#include <utility>
#include <vector>

#include "../backend/BeatGame.h"
#include "../objects/ObjectsFixture.h"
#include "../objects/SheetFiles.h"
#include "backend/Controls.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/system/debug/log/LogStyle.h"

// The letter sheet and table of the objects' fixture, reached without it.
struct LetterFiles : ObjectsFixture {
    using ObjectsFixture::letterSheet;
    using ObjectsFixture::letterTable;
};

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
        LetterFiles::letterSheet();
        LetterFiles::letterTable();
        AlphaCharacter::loadAlphabetData();
        for (const char* name : {"dialogue", "dialogueClose", "clickText", "pixelText"})
            wav(std::string("mods/sounds/") + name + ".ogg");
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
