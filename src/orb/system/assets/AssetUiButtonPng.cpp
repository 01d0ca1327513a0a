/*
 * Loads the button picture from its embedded image resource on construction; scripts create it by
 * its registered asset class name.
 */
#include "orb/system/assets/AssetUiButtonPng.h"

#include "platform/assets/EmbeddedAsset.h"

std::string AssetUiButtonPng::resourceName = "__ASSET__:image___ASSET__orb_images_ui_button_png";

AssetUiButtonPng::AssetUiButtonPng() { platform::EmbeddedAsset::loadImage(*this, resourceName); }

RT_REFLECT(AssetUiButtonPng, "__ASSET__orb_images_ui_button_png", platform::Image) {
    r.construct([](rt::Args) { return rt::make<AssetUiButtonPng>(); });
}
