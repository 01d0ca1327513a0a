#include "orb/system/assets/AssetDisplayFontsMonsterratTtf.h"

#include "orb/system/assets/AssetFontsMonsterratTtf.h"
#include "platform/assets/EmbeddedAsset.h"

// The same data as the font class, read from its resource-table entry.
AssetDisplayFontsMonsterratTtf::AssetDisplayFontsMonsterratTtf() {
    platform::EmbeddedAsset::loadFont(*this, AssetFontsMonsterratTtf::resourceName, AssetFontsMonsterratTtf::storedName);
}

RT_REFLECT(AssetDisplayFontsMonsterratTtf, "__ASSET__OPENFL__orb_fonts_monsterrat_ttf", platform::Font) {
    r.construct([](rt::Args) { return rt::make<AssetDisplayFontsMonsterratTtf>(); });
}
