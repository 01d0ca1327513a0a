#pragma once

#include <cstdint>

#include "backend/Controls.h"
#include "runtime/Reflect.h"

// The song clock (`Conductor.songPosition`) turned into steps, beats and chart sections, as the
// beat-aware state and sub-state bases keep them: a step is a quarter of a beat, and a section
// lasts its `sectionBeats` in the current chart (`PlayState.SONG`), 4 beats where the chart says
// nothing. The owner calls `followSongPosition` once a frame and receives the hooks.
class BeatCounters {
public:
    virtual ~BeatCounters() = default;

    int32_t curSection = 0;
    // The step at which section `curSection` ends; below 1 until first worked out.
    int32_t stepsToDo = 0;
    int32_t curStep = 0;
    int32_t curBeat = 0;
    double curDecStep = 0;
    double curDecBeat = 0;

    // A new step; announces a beat on every step that is a multiple of 4.
    virtual void stepHit();
    virtual void beatHit() = 0;
    virtual void sectionHit() = 0;

    // Beats of section `curSection`.
    double getBeatsOnSection() const;
    // The step from the song position less the player's note offset, counted from the tempo
    // change in force at the uncorrected position.
    void updateCurStep();
    void updateBeat();
    // Moves forward through every section the step has passed, one `sectionHit` each.
    void updateSection();
    // Works the section out again from the chart's start; `sectionHit` once if it moved on.
    void rollbackSection();
    rt::Ref<Controls> get_controls() const { return Controls::instance; }

    // Registers the counters, their operations and `controls` by name on a class that derives
    // from this one; `between` registers the fields that stand after `stepsToDo`.
    template <class T, class Between>
    static void reflect(rt::ClassBuilder<T>& r, Between between);

protected:
    // One frame of the clock: step and beat, then, when the step changed, `stepHit` (from step 1
    // on) and, while a chart is loaded, the section tracking forward or from the start.
    void followSongPosition();
};

template <class T, class Between>
void BeatCounters::reflect(rt::ClassBuilder<T>& r, Between between) {
    r.field("curSection", &BeatCounters::curSection);
    r.field("stepsToDo", &BeatCounters::stepsToDo);
    between();
    r.field("curStep", &BeatCounters::curStep);
    r.field("curBeat", &BeatCounters::curBeat);
    r.field("curDecStep", &BeatCounters::curDecStep);
    r.field("curDecBeat", &BeatCounters::curDecBeat);
    r.property("controls", &BeatCounters::get_controls);
    r.method("stepHit", &BeatCounters::stepHit);
    r.method("beatHit", &BeatCounters::beatHit);
    r.method("sectionHit", &BeatCounters::sectionHit);
    r.method("getBeatsOnSection", &BeatCounters::getBeatsOnSection);
    r.method("updateCurStep", &BeatCounters::updateCurStep);
    r.method("updateBeat", &BeatCounters::updateBeat);
    r.method("updateSection", &BeatCounters::updateSection);
    r.method("rollbackSection", &BeatCounters::rollbackSection);
}
