/*
 * Builds the Monsterrat font from its embedded resource, looked up by a static name that scripts
 * reach through reflection and the display font class shares.
 */
#include "orb/system/assets/AssetFontsMonsterratTtf.h"

#include "platform/assets/EmbeddedAsset.h"

std::string AssetFontsMonsterratTtf::resourceName = "LIME_font___ASSET__orb_fonts_monsterrat_ttf";

AssetFontsMonsterratTtf::AssetFontsMonsterratTtf() { platform::EmbeddedAsset::loadFont(*this, resourceName, storedName); }

RT_REFLECT(AssetFontsMonsterratTtf, "__ASSET__orb_fonts_monsterrat_ttf", platform::Font) {
    r.construct([](rt::Args) { return rt::make<AssetFontsMonsterratTtf>(); });
    r.staticField("resourceName", &AssetFontsMonsterratTtf::resourceName);
}
