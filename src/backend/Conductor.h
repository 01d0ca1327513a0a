#pragma once

#include <cmath>
#include <cstdint>

#include "backend/TempoChange.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"

// The song clock every state shares: the position in the song and the tempo in force, the
// tempo changes of the loaded chart, conversions between time (milliseconds), steps and beats
// (a step is a quarter of a beat), and the judgement of a hit's timing. Whoever plays a song
// moves `songPosition` and sets the tempo; the clock does not drive itself.
class Conductor final : public rt::Object {
    RT_CLASS(Conductor);

public:
    Conductor() = delete;

    static double bpm;
    static double crochet;
    static double stepCrochet;
    static double songPosition;
    static double offset;
    static double safeZoneOffset;
    // TempoChange entries in chart order.
    static rt::Ref<rt::Array> bpmChangeMap;

    // Sets the tempo with the lengths of a beat and a step; returns the tempo.
    static double set_bpm(double newBPM);
    static double calculateCrochet(double bpm);
    // Whether a tempo can be played: positive and finite. Charts' other tempos take no effect.
    static bool isTempo(double bpm) { return bpm > 0 && bpm < INFINITY; }
    // Rebuilds `bpmChangeMap` from the chart's sections (`song.notes`): one entry for each
    // section that changes the tempo to a new value.
    static void mapBPMChanges(const rt::Value& song);
    // The last change at or before a time (or step); else the current tempo from step 0. Entries
    // that are no TempoChange are read by their field names.
    static rt::Ref<TempoChange> getBPMFromSeconds(double time);
    static rt::Ref<TempoChange> getBPMFromStep(double step);
    static double getCrotchetAtTime(double time);
    static double getStep(double time);
    // The step count with the time since the tempo change truncated to whole milliseconds.
    static double getStepRounded(double time);
    static double getBeat(double time);
    static int32_t getBeatRounded(double time);
    static double beatToSeconds(double beat);
    // The section's `sectionBeats`, or 4 when the section or the value is missing.
    static double getSectionBeats(const rt::Value& song, int32_t section);
    // The first rating but the last whose window reaches diff, else the last; null for none.
    static rt::Value judgeNote(const rt::Ref<rt::Array>& ratings, double diff = 0);

private:
    // The lookups' answer where no change applies, refreshed from the current tempo at each
    // lookup so that a per-frame lookup allocates nothing.
    static rt::Ref<TempoChange> defaultChange();
    static rt::Ref<TempoChange> lastChange(double limit, bool bySteps);
};
