#include "orb/system/assets/AssetDisplayFontsNokiafc22Ttf.h"

#include "orb/system/assets/AssetFontsNokiafc22Ttf.h"
#include "platform/assets/EmbeddedAsset.h"

// The same data as the font class, read from its resource-table entry.
AssetDisplayFontsNokiafc22Ttf::AssetDisplayFontsNokiafc22Ttf() {
    platform::EmbeddedAsset::loadFont(*this, AssetFontsNokiafc22Ttf::resourceName, AssetFontsNokiafc22Ttf::storedName);
}

RT_REFLECT(AssetDisplayFontsNokiafc22Ttf, "__ASSET__OPENFL__orb_fonts_nokiafc22_ttf", platform::Font) {
    r.construct([](rt::Args) { return rt::make<AssetDisplayFontsNokiafc22Ttf>(); });
}
