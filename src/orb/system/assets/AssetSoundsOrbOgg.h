#pragma once

#include <string>

#include "runtime/Bytes.h"

// The embedded sound file of the asset "orb/sounds/orb.ogg" (Ogg Vorbis), as a byte buffer.
class AssetSoundsOrbOgg : public rt::Bytes {
    RT_CLASS(AssetSoundsOrbOgg);

public:
    // A length and a data block may be given; neither is used.
    AssetSoundsOrbOgg();

    static std::string resourceName;
};
