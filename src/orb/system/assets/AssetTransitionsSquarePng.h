#pragma once

#include <string>

#include "platform/graphics/Image.h"

// The embedded picture of the asset "orb/images/transitions/square.png".
class AssetTransitionsSquarePng : public platform::Image {
    RT_CLASS(AssetTransitionsSquarePng);

public:
    // The optional buffer, offsets, size, fill colour and type of an image are not used: the
    // image is the decoded picture at its stored size.
    AssetTransitionsSquarePng();

    static std::string resourceName;
};
