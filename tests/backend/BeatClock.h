#pragma once

// The song clock at 100 BPM (150 ms a step) with no tempo change, no note offset and no chart,
// and charts built from lists of section lengths, for the beat-aware bases' tests.

#include <initializer_list>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "runtime/Record.h"
#include "states/PlayState.h"

inline void resetBeatClock() {
    Conductor::set_bpm(100);
    Conductor::bpmChangeMap = rt::make<rt::Array>();
    Conductor::songPosition = 0;
    ClientPrefs::data->noteOffset = 0;
    PlayState::SONG = rt::Value();
    OrbTransitionableState::skipNextTransIn = false;
    OrbTransitionableState::skipNextTransOut = false;
}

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
