#pragma once

#include <string>

#include "platform/graphics/Image.h"

// The embedded picture of the asset "orb/images/transitions/circle.png".
class AssetTransitionsCirclePng : public platform::Image {
    RT_CLASS(AssetTransitionsCirclePng);

public:
    // The optional buffer, offsets, size, fill colour and type of an image are not used: the
    // image is the decoded picture at its stored size.
    AssetTransitionsCirclePng();

    static std::string resourceName;
};
