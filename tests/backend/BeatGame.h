#pragma once

// A running game for the beat-aware bases: the song clock at 100 BPM (150 ms a step) with no
// tempo change, no note offset, no chart and both transition skip flags off; charts built from
// lists of section lengths; and states and sub-states that record their beat hooks.

#include <initializer_list>
#include <string>
#include <vector>

#include "ServicesGame.h"
#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/CustomFadeTransition.h"
#include "backend/MusicBeatState.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "runtime/Record.h"
#include "states/PlayState.h"

class BeatGame : public ServicesGame {
protected:
    void SetUp() override {
        ServicesGame::SetUp();
        resetClock();
    }
    void TearDown() override {
        resetClock();
        ServicesGame::TearDown();
    }

    static void resetClock() {
        Conductor::set_bpm(100);
        Conductor::bpmChangeMap = rt::make<rt::Array>();
        Conductor::songPosition = 0;
        ClientPrefs::data->noteOffset = 0;
        PlayState::SONG = rt::Value();
        PlayState::instance = nullptr;
        OrbTransitionableState::skipNextTransIn = false;
        OrbTransitionableState::skipNextTransOut = false;
        CustomFadeTransition::finishCallback = rt::Value();
    }

    // Makes the state current at the next step, without fades.
    template <class S>
    rt::Ref<S> enter(rt::Ref<S> state) {
        OrbTransitionableState::skipNextTransOut = true;
        OrbG::switchState(NextState(rt::Ref<OrbState>(state)));
        step();
        return state;
    }
};

// A chart record whose `notes` hold one section per entry: its `sectionBeats`, or a null section
// for a null entry.
inline rt::Value chartOf(std::initializer_list<rt::Value> sectionBeats) {
    auto sections = rt::make<rt::Array>();
    for (const rt::Value& beats : sectionBeats) {
        if (beats.isNull()) {
            sections->push(rt::Value());
            continue;
        }
        auto section = rt::make<rt::Record>();
        section->set("sectionBeats", beats);
        sections->push(rt::Value(section));
    }
    auto chart = rt::make<rt::Record>();
    chart->set("notes", rt::Value(sections));
    return rt::Value(chart);
}

// The song position at the start of a step, at 100 BPM.
inline double atStep(double step) { return step * 150; }

// A beat-aware state or sub-state that records its hooks as "step 4", "beat 1", "section 2",
// with the counter each saw, before passing them on.
template <class Base>
class BeatRecorder : public Base {
public:
    std::vector<std::string> calls;

    void stepHit() override {
        calls.push_back("step " + std::to_string(this->curStep));
        Base::stepHit();
    }
    void beatHit() override {
        calls.push_back("beat " + std::to_string(this->curBeat));
        Base::beatHit();
    }
    void sectionHit() override {
        calls.push_back("section " + std::to_string(this->curSection));
        Base::sectionHit();
    }
    // The hooks of one frame at that song position.
    std::vector<std::string> frameAt(double position) {
        calls.clear();
        Conductor::songPosition = position;
        this->update(1.0 / 60);
        return calls;
    }
};
