#pragma once

#include <string>

#include "runtime/Bytes.h"

// The embedded sound file of the asset "orb/sounds/beep.ogg" (Ogg Vorbis), as a byte buffer.
class AssetSoundsBeepOgg : public rt::Bytes {
    RT_CLASS(AssetSoundsBeepOgg);

public:
    // A length and a data block may be given; neither is used.
    AssetSoundsBeepOgg();

    static std::string resourceName;
};
