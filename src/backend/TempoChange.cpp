/*
 * Registers the tempo change's four fields by name with the runtime's reflection; the class adds
 * no methods.
 */
#include "backend/TempoChange.h"

RT_REFLECT(TempoChange, "backend.TempoChange", rt::Object) {
    r.field("stepTime", &TempoChange::stepTime);
    r.field("songTime", &TempoChange::songTime);
    r.field("bpm", &TempoChange::bpm);
    r.field("stepCrochet", &TempoChange::stepCrochet);
}
