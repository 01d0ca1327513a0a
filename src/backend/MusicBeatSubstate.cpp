/*
 * Advances an overlay's song counters each frame before the base sub-state updates, and registers
 * the class for reflection.
 */
#include "backend/MusicBeatSubstate.h"

#include "backend/MusicBeatState.h"

void MusicBeatSubstate::update(double elapsed) {
    if (!persistentUpdate) MusicBeatState::timePassedOnState += elapsed;
    followSongPosition();
    OrbSubState::update(elapsed);
}

RT_REFLECT(MusicBeatSubstate, "backend.MusicBeatSubstate", OrbSubState) {
    using C = MusicBeatSubstate;
    r.construct([](rt::Args) { return rt::make<MusicBeatSubstate>(); });
    // The callback adds these two fields from within the counters' own registration.
    BeatCounters::reflect(r, [&r] {
        r.field("lastBeat", &C::lastBeat);
        r.field("lastStep", &C::lastStep);
    });
    r.method("update", &C::update);
}
