/*
 * Builds the Nokia font from its embedded resource, looked up by a static name that scripts reach
 * through reflection and the display font class shares.
 */
#include "orb/system/assets/AssetFontsNokiafc22Ttf.h"

#include "platform/assets/EmbeddedAsset.h"

std::string AssetFontsNokiafc22Ttf::resourceName = "LIME_font___ASSET__orb_fonts_nokiafc22_ttf";

AssetFontsNokiafc22Ttf::AssetFontsNokiafc22Ttf() { platform::EmbeddedAsset::loadFont(*this, resourceName, storedName); }

RT_REFLECT(AssetFontsNokiafc22Ttf, "__ASSET__orb_fonts_nokiafc22_ttf", platform::Font) {
    r.construct([](rt::Args) { return rt::make<AssetFontsNokiafc22Ttf>(); });
    r.staticField("resourceName", &AssetFontsNokiafc22Ttf::resourceName);
}
