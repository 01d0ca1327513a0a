#pragma once

// Notes built from a small atlas skin in a temporary content folder ("mods/images/noteSkins/"),
// with the settings, chart, song clock and note statics put back around each test. `receptor`
// makes a lane receptor with the two fields notes read by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../backend/ContentTree.h"
#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/NoteTypesConfig.h"
#include "objects/Note.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "states/PlayState.h"

// A receptor as notes see it: a sprite with `direction` and `downScroll`.
class TestReceptor : public OrbSprite {
    RT_CLASS(TestReceptor);

public:
    TestReceptor(double x, double y, bool downScroll) : OrbSprite(x, y), downScroll(downScroll) {}
    double direction = 90;
    bool downScroll = false;
};

class NoteFixture : public ContentTree {
protected:
    void SetUp() override {
        ContentTree::SetUp();
        resetStatics();
        png("mods/images/noteSkins/NOTE_assets.png", 0xFFFF0000, 64);
        write("mods/images/noteSkins/NOTE_assets.xml", atlas());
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

    // Every lane's head ("<colour>0000", 40×40), middle ("<colour> hold piece0000", 10×10) and
    // end ("<colour> hold end0000", 10×14) frames.
    static std::string atlas() {
        std::string xml = "<TextureAtlas imagePath=\"NOTE_assets.png\">";
        for (const char* c : {"purple", "blue", "green", "red"}) {
            xml += std::string("<SubTexture name=\"") + c + "0000\" x=\"0\" y=\"0\" width=\"40\" height=\"40\"/>";
            xml += std::string("<SubTexture name=\"") + c + " hold piece0000\" x=\"40\" y=\"0\" width=\"10\" height=\"10\"/>";
            xml += std::string("<SubTexture name=\"") + c + " hold end0000\" x=\"50\" y=\"0\" width=\"10\" height=\"14\"/>";
        }
        return xml + "</TextureAtlas>";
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
