#pragma once

#include "backend/BeatCounters.h"
#include "orb/OrbSubState.h"

// The base of every game sub-state: it follows the song clock in steps, beats and sections as
// the state base does, so an overlay can keep time with the music while its parent is frozen. It
// has no stages, script variables, camera or transitions; its hooks pass nothing on.
class MusicBeatSubstate : public OrbSubState, public BeatCounters {
    RT_CLASS(MusicBeatSubstate);

public:
    MusicBeatSubstate() = default;

    // Free for subclasses and scripts; this class never touches them.
    double lastBeat = 0;
    double lastStep = 0;

    // Adds to the state base's time on state unless this sub-state updates persistently.
    void update(double elapsed) override;
    void beatHit() override {}
    void sectionHit() override {}
};
