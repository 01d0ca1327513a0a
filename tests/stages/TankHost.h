#pragma once

#include "SongHost.h"
#include "orb/group/OrbTypedSpriteGroup.h"

// A song host that also has the girlfriend's character group, as the tank stage's soldiers look
// for the speaker there.
class TankHost : public SongHost {
    RT_CLASS(TankHost);

public:
    rt::Ref<OrbTypedSpriteGroup> gfGroup = rt::make<OrbTypedSpriteGroup>();
};
