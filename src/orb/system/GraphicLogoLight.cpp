/*
 * Wraps one embedded picture as a bitmap class that native code and scripts can both construct.
 */
#include "orb/system/GraphicLogoLight.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicLogoLight::resourceName = "__ASSET__:bitmap_orb_system__OrbPreloader_GraphicLogoLight";

// The base gets 0 × 0 whatever size the caller passes; loadBitmap then works on this same object.
GraphicLogoLight::GraphicLogoLight(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicLogoLight, "orb.system._OrbPreloader.GraphicLogoLight", platform::BitmapData) {
    r.construct([](rt::Args a) {
        return rt::make<GraphicLogoLight>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicLogoLight::resourceName);
}
