#pragma once

#include "orb/group/OrbTypedSpriteGroup.h"

// The fog of the spotlight event: two smoke sprites drifting towards each other from both sides,
// shown through the group's alpha.
class ZurUdizodFog : public OrbTypedSpriteGroup {
    RT_CLASS(ZurUdizodFog);

public:
    ZurUdizodFog();
};
