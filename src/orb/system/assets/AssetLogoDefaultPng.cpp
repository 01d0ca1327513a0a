/*
 * Loads the default logo from its embedded image resource on construction, and lets scripts create
 * it by its registered asset class name.
 */
#include "orb/system/assets/AssetLogoDefaultPng.h"

#include "platform/assets/EmbeddedAsset.h"

std::string AssetLogoDefaultPng::resourceName = "__ASSET__:image___ASSET__orb_images_logo_default_png";

AssetLogoDefaultPng::AssetLogoDefaultPng() { platform::EmbeddedAsset::loadImage(*this, resourceName); }

RT_REFLECT(AssetLogoDefaultPng, "__ASSET__orb_images_logo_default_png", platform::Image) {
    r.construct([](rt::Args) { return rt::make<AssetLogoDefaultPng>(); });
}
