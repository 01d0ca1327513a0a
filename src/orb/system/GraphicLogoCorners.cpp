/*
 * Fills a bitmap from an embedded picture and registers the class under a dotted name, through
 * which scripts can construct it.
 */
#include "orb/system/GraphicLogoCorners.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicLogoCorners::resourceName = "__ASSET__:bitmap_orb_system__OrbPreloader_GraphicLogoCorners";

GraphicLogoCorners::GraphicLogoCorners(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicLogoCorners, "orb.system._OrbPreloader.GraphicLogoCorners", platform::BitmapData) {
    r.construct([](rt::Args a) {
        // These fallbacks match the constructor's own defaults, so leaving the arguments out gives
        // the same bitmap from either side.
        return rt::make<GraphicLogoCorners>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicLogoCorners::resourceName);
}
