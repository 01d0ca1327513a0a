/*
 * Loads the diamond transition picture from its embedded image resource on construction, and
 * registers a script constructor that ignores whatever arguments it is given.
 */
#include "orb/system/assets/AssetTransitionsDiamondPng.h"

#include "platform/assets/EmbeddedAsset.h"

std::string AssetTransitionsDiamondPng::resourceName = "__ASSET__:image___ASSET__orb_images_transitions_diamond_png";

AssetTransitionsDiamondPng::AssetTransitionsDiamondPng() { platform::EmbeddedAsset::loadImage(*this, resourceName); }

RT_REFLECT(AssetTransitionsDiamondPng, "__ASSET__orb_images_transitions_diamond_png", platform::Image) {
    r.construct([](rt::Args) { return rt::make<AssetTransitionsDiamondPng>(); });
}
