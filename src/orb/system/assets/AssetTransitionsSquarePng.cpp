/*
 * Loads the square transition picture from its embedded image resource on construction, and
 * registers a script constructor that ignores whatever arguments it is given.
 */
#include "orb/system/assets/AssetTransitionsSquarePng.h"

#include "platform/assets/EmbeddedAsset.h"

std::string AssetTransitionsSquarePng::resourceName = "__ASSET__:image___ASSET__orb_images_transitions_square_png";

AssetTransitionsSquarePng::AssetTransitionsSquarePng() { platform::EmbeddedAsset::loadImage(*this, resourceName); }

RT_REFLECT(AssetTransitionsSquarePng, "__ASSET__orb_images_transitions_square_png", platform::Image) {
    r.construct([](rt::Args) { return rt::make<AssetTransitionsSquarePng>(); });
}
