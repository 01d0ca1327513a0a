#pragma once

// The generated game in a 1280 × 720 window driven through SDL's queue, with the chart editor
// opened on a generated song's chart.

#include <string>
#include <utility>
#include <vector>

#include "../../../orb/SdlInput.h"
#include "../../GeneratedGame.h"
#include "backend/Song.h"
#include "platform/media/SoundMixer.h"
#include "states/editors/chart/ChartingState.h"

class ChartEditorGame : public GeneratedGame, public SdlInput<ChartEditorGame> {
    friend class SdlInput<ChartEditorGame>;

public:
    void SetUp() override {
        windowWidth = 1280;
        windowHeight = 720;
        GeneratedGame::SetUp();
    }

    void TearDown() override {
        for (const rt::Ref<OrbBasic>& widget : standIns_) widget->destroy();
        standIns_.clear();
        GeneratedGame::TearDown();
    }

    // A widget a test makes in place of one of the editor's pages' own; destroyed at the end, as
    // the page destroys its widgets.
    template <class W, class... Args>
    rt::Ref<W> standIn(Args&&... args) {
        rt::Ref<W> widget = rt::make<W>(std::forward<Args>(args)...);
        standIns_.push_back(widget);
        return widget;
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

private:
    std::vector<rt::Ref<OrbBasic>> standIns_;
};

// A chart of four sections at 100 BPM, the third changing to 200 BPM (sections of 2400, 2400,
// 1200 and 1200 ms): notes before the start, in lanes of both sides, one at a section's start, one
// with a sustain and one of a type; an event at 1200 ms and one at the chart's end (7200 ms).
inline constexpr const char* kFourSections = R"({"song":"Grid","bpm":100,"player1":"bf","player2":"dad",
    "needsVoices":false,"notes":[
    {"sectionBeats":4,"mustHitSection":true,"sectionNotes":[[-1000,0,0],[600,5,0],[2399,6,300]]},
    {"sectionBeats":4,"mustHitSection":false,"gfSection":true,"sectionNotes":[[2400,1,0],[3000,4,0,"Hurt Note"]]},
    {"sectionBeats":4,"changeBPM":true,"bpm":200,"sectionNotes":[[5100,2,0]]},
    {"sectionBeats":4,"sectionNotes":[]}],
    "events":[[1200,[["Hey!","BF",""],["Set GF Speed","2",""]]],[7200,[["Hey!","",""]]]]})";
