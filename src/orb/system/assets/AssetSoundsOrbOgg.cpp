/*
 * Loads the orb sound's file bytes from an embedded resource on construction; script arguments are
 * ignored when created by name.
 */
#include "orb/system/assets/AssetSoundsOrbOgg.h"

#include "platform/assets/EmbeddedAsset.h"

std::string AssetSoundsOrbOgg::resourceName = "__ASSET__:file___ASSET__orb_sounds_orb_ogg";

AssetSoundsOrbOgg::AssetSoundsOrbOgg() { platform::EmbeddedAsset::loadBytes(*this, resourceName); }

RT_REFLECT(AssetSoundsOrbOgg, "__ASSET__orb_sounds_orb_ogg", rt::Bytes) {
    r.construct([](rt::Args) { return rt::make<AssetSoundsOrbOgg>(); });
}
