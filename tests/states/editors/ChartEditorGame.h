#pragma once

// The generated game in a 1280 × 720 window driven through SDL's queue, with the chart editor
// opened on a generated song's chart.

#include <string>

#include "../../orb/SdlInput.h"
#include "../GeneratedGame.h"
#include "backend/Song.h"
#include "platform/media/SoundMixer.h"
#include "states/editors/ChartingState.h"

class ChartEditorGame : public GeneratedGame, public SdlInput<ChartEditorGame> {
    friend class SdlInput<ChartEditorGame>;

public:
    void SetUp() override {
        windowWidth = 1280;
        windowHeight = 720;
        GeneratedGame::SetUp();
    }

    // One frame of the application: the queued events, then one game step.
    void frame() {
        now += 17;
        game->_accumulator = 0;
        app->runFrame();
        platform::SoundMixer::update();
    }

    // The editor on the chart of a generated song, loaded by the game's chart loader.
    ChartingState* openEditor(const std::string& song = "nocturnal-protocol") {
        Song::loadFromJson(song, song);
        return open(rt::make<ChartingState>());
    }
};
