#pragma once

#include "orb/group/OrbGroup.h"

// A state of the game (a screen): a group of game objects without size limit. Sub-states
// derive from it.
class OrbState : public OrbGroup {
    RT_CLASS(OrbState);

public:
    OrbState() : OrbGroup(0) {}
};
