#pragma once

#include <string>

#include "platform/graphics/Image.h"

// The embedded picture of the asset "orb/images/ui/button.png".
class AssetUiButtonPng : public platform::Image {
    RT_CLASS(AssetUiButtonPng);

public:
    // The optional buffer, offsets, size, fill colour and type of an image are not used: the
    // image is the decoded picture at its stored size.
    AssetUiButtonPng();

    static std::string resourceName;
};
