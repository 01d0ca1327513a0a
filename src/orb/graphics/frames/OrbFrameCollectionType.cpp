#include "orb/graphics/frames/OrbFrameCollectionType.h"

RT_ENUM(OrbFrameCollectionType, "orb.graphics.frames.OrbFrameCollectionType", "IMAGE", "TILES", "ATLAS", "FONT",
        "USER", "FILTER");
