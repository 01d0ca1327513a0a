#pragma once

#include <string>

#include "platform/graphics/Image.h"

// The embedded picture of the asset "orb/images/transitions/diagonal_gradient.png".
class AssetTransitionsDiagonalGradientPng : public platform::Image {
    RT_CLASS(AssetTransitionsDiagonalGradientPng);

public:
    // The optional buffer, offsets, size, fill colour and type of an image are not used: the
    // image is the decoded picture at its stored size.
    AssetTransitionsDiagonalGradientPng();

    static std::string resourceName;
};
