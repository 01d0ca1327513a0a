/*
 * Loads the beep's file bytes from an embedded resource on construction; script arguments are
 * ignored when it is created by name.
 */
#include "orb/system/assets/AssetSoundsBeepOgg.h"

#include "platform/assets/EmbeddedAsset.h"

std::string AssetSoundsBeepOgg::resourceName = "__ASSET__:file___ASSET__orb_sounds_beep_ogg";

AssetSoundsBeepOgg::AssetSoundsBeepOgg() { platform::EmbeddedAsset::loadBytes(*this, resourceName); }

RT_REFLECT(AssetSoundsBeepOgg, "__ASSET__orb_sounds_beep_ogg", rt::Bytes) {
    r.construct([](rt::Args) { return rt::make<AssetSoundsBeepOgg>(); });
}
