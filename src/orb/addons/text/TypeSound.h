#pragma once

#include <string>

#include "platform/media/Sound.h"

// The built-in typing sound: a short click stored inside the program.
class TypeSound : public platform::Sound {
    RT_CLASS(TypeSound);

public:
    // A stream request and a loader context may be given; neither is used.
    TypeSound();

    static std::string resourceName;
};
