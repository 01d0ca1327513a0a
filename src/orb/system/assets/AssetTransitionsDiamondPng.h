#pragma once

#include <string>

#include "platform/graphics/Image.h"

// The embedded picture of the asset "orb/images/transitions/diamond.png".
class AssetTransitionsDiamondPng : public platform::Image {
    RT_CLASS(AssetTransitionsDiamondPng);

public:
    // The optional buffer, offsets, size, fill colour and type of an image are not used: the
    // image is the decoded picture at its stored size.
    AssetTransitionsDiamondPng();

    static std::string resourceName;
};
