#pragma once

#include "orb/system/frontEnds/LogFrontEnd.h"

// The global access point: static members only, through which every part of the program reaches
// the engine's front ends.
class OrbG : public rt::Object {
    RT_CLASS(OrbG);

public:
    // The engine log.
    static rt::Ref<LogFrontEnd> log;
};
