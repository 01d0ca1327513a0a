/*
 * Loads the circle transition picture from its embedded image resource on construction, and
 * registers a script constructor that ignores whatever arguments it is given.
 */
#include "orb/system/assets/AssetTransitionsCirclePng.h"

#include "platform/assets/EmbeddedAsset.h"

std::string AssetTransitionsCirclePng::resourceName = "__ASSET__:image___ASSET__orb_images_transitions_circle_png";

AssetTransitionsCirclePng::AssetTransitionsCirclePng() { platform::EmbeddedAsset::loadImage(*this, resourceName); }

RT_REFLECT(AssetTransitionsCirclePng, "__ASSET__orb_images_transitions_circle_png", platform::Image) {
    r.construct([](rt::Args) { return rt::make<AssetTransitionsCirclePng>(); });
}
