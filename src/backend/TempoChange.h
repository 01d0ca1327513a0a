#pragma once

#include <cstdint>

#include "runtime/Reflect.h"

// One tempo change of a chart: the step and song time (milliseconds) at which a tempo starts,
// the tempo and the length of one step at it.
class TempoChange final : public rt::Object {
    RT_CLASS(TempoChange);

public:
    TempoChange() = default;
    TempoChange(int32_t stepTime, double songTime, double bpm, double stepCrochet)
        : stepTime(stepTime), songTime(songTime), bpm(bpm), stepCrochet(stepCrochet) {}

    int32_t stepTime = 0;
    double songTime = 0;
    double bpm = 0;
    double stepCrochet = 0;
};
