#pragma once

#include "orb/system/debug/watch/Watch.h"

// The window that would follow one object's variables. Bound to no object here: a plain
// window under its own class name.
class Tracker : public Watch {
    RT_CLASS(Tracker);

public:
    using Watch::Watch;
};
