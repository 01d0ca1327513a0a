#pragma once

// Notes built from the small atlas skin of NoteSkinFiles.h in a temporary content folder
// ("mods/images/noteSkins/"), with the settings, chart, song clock and note statics put back
// around each test. `receptor` makes a lane receptor with the two fields notes read by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../backend/ContentTree.h"
#include "NoteSkinFiles.h"
#include "TestReceptor.h"
#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/NoteTypesConfig.h"
#include "objects/Note.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "states/PlayState.h"

class NoteFixture : public ContentTree {
protected:
    void SetUp() override {
        ContentTree::SetUp();
        resetStatics();
        writeNoteSkin("mods/images/noteSkins/NOTE_assets");
    }
    void TearDown() override {
        for (const rt::Ref<Note>& note : made) note->destroy();
        made.clear();
        resetStatics();
        ContentTree::TearDown();
    }

    static void resetStatics() {
        ClientPrefs::data = rt::make<SaveVariables>();
        Note::globalRgbShaders->items.clear();
        Note::_lastValidChecked.reset();
        NoteTypesConfig::clearNoteTypesData();
        PlayState::SONG = rt::Value();
        PlayState::set_stageUI("normal");
        Conductor::songPosition = 0;
        Conductor::safeZoneOffset = 166;
        Conductor::set_bpm(100);
        Paths::currentTrackedAssets = rt::make<rt::StringMap>();
        Paths::localTrackedAssets = rt::make<rt::Array>();
        OrbG::bitmap->reset();
    }

    // A note kept for destruction at the end of the test.
    rt::Ref<Note> note(double time, int32_t lane, rt::Ref<Note> previous = nullptr, bool sustain = false,
                       bool inEditor = false, const rt::Value& createdFrom = rt::Value()) {
        made.push_back(rt::make<Note>(time, lane, previous, sustain, inEditor, createdFrom));
        return made.back();
    }
    static rt::Ref<TestReceptor> receptor(double x, double y, bool downScroll = false) {
        return rt::make<TestReceptor>(x, y, downScroll);
    }

    std::vector<rt::Ref<Note>> made;
};
