/*
 * Loads the diagonal gradient transition picture from its embedded image resource on construction,
 * and registers a script constructor that ignores whatever arguments it is given.
 */
#include "orb/system/assets/AssetTransitionsDiagonalGradientPng.h"

#include "platform/assets/EmbeddedAsset.h"

std::string AssetTransitionsDiagonalGradientPng::resourceName = "__ASSET__:image___ASSET__orb_images_transitions_diagonal_gradient_png";

AssetTransitionsDiagonalGradientPng::AssetTransitionsDiagonalGradientPng() { platform::EmbeddedAsset::loadImage(*this, resourceName); }

RT_REFLECT(AssetTransitionsDiagonalGradientPng, "__ASSET__orb_images_transitions_diagonal_gradient_png", platform::Image) {
    r.construct([](rt::Args) { return rt::make<AssetTransitionsDiagonalGradientPng>(); });
}
