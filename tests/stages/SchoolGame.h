#pragma once

// A running 1280×720 game for the school stages: their files and the pixel dialogue box's, the
// accept binding, and a bare play state of a song as the stages' host.

#include <functional>
#include <string>

#include "../cutscenes/PixelDialogueFiles.h"
#include "SchoolFiles.h"
#include "StageGame.h"
#include "backend/Controls.h"
#include "backend/Song.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "cutscenes/DialogueBox.h"
#include "orb/input/keyboard/OrbKey.h"
#include "platform/app/ManualClock.h"
#include "platform/media/SoundMixer.h"

class SchoolGame : public StageGame {
protected:
    SchoolGame() {
        gameWidth = 1280;
        gameHeight = 720;
    }
    void SetUp() override {
        StageGame::SetUp();
        SchoolFiles::write();
        PixelDialogueFiles::write();
        Controls::instance = rt::make<Controls>();
    }
    void TearDown() override {
        Controls::instance = nullptr;
        Song::loadedSongName.reset();
        StageGame::TearDown();
    }

    // A bare play state of that song, current; no stage yet (and, with no chart at its
    // creation, no set-up of its own).
    rt::Ref<PlayState> song(const std::string& name, bool story) {
        PlayState::SONG = rt::Value();
        auto state = enter(rt::make<PlayState>());
        PlayState::instance = state.get();
        // The dialogue box draws on the HUD camera: it must be a camera the game renders and
        // clears, or its draw items pile up frame after frame.
        state->camHUD = rt::make<OrbCamera>();
        OrbG::cameras->add(state->camHUD, false);
        state->songName = name;
        Song::loadedSongName = name;
        PlayState::SONG = chartOf({4});
        PlayState::isStoryMode = story;
        PlayState::seenCutscene = false;
        return state;
    }
    static bool isMember(const OrbState& state, const OrbBasic* object) {
        for (const rt::Value& member : state.members->items)
            if (member.as<OrbBasic>() == object) return true;
        return false;
    }
    // Steps with the platform clock and the sounds advancing until `done` holds.
    void stepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 600 && !done(); ++i) {
            static_cast<platform::ManualClock&>(app->clock()).advance(17);
            platform::SoundMixer::update();
            step();
        }
    }
    // Presses accept until the box begins to close.
    void readThrough(const DialogueBox& box) {
        for (int i = 0; i < 400 && !box.isEnding; ++i) {
            keyDown(OrbKey::SPACE);
            step();
            keyUp(OrbKey::SPACE);
            step();
        }
        ASSERT_TRUE(box.isEnding);
    }
};
