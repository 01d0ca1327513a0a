#pragma once

#include <string>

#include "platform/graphics/Image.h"

// The embedded picture of the asset "orb/images/logo/default.png".
class AssetLogoDefaultPng : public platform::Image {
    RT_CLASS(AssetLogoDefaultPng);

public:
    // The optional buffer, offsets, size, fill colour and type of an image are not used: the
    // image is the decoded picture at its stored size.
    AssetLogoDefaultPng();

    static std::string resourceName;
};
