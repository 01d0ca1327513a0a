#pragma once

#include "runtime/Reflect.h"

namespace platform {

// Volume and pan handed to a channel. Channels copy the values: changing a transform after
// handing it over changes nothing until it is handed over again.
class SoundTransform : public rt::Object {
    RT_CLASS(SoundTransform);

public:
    explicit SoundTransform(double volume = 1, double pan = 0) : volume(volume), pan(pan) {}

    double volume;  // 0 silent, 1 full
    double pan;     // -1 full left, 0 centre, 1 full right
};

}  // namespace platform
