/*
 * Builds a bitmap that starts at 0 × 0 and takes its picture from the embedded asset named by a
 * static string, read at each construction, so a changed name affects only later instances.
 */
#include "orb/system/GraphicLogo.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicLogo::resourceName = "__ASSET__:bitmap_orb_system_GraphicLogo";

GraphicLogo::GraphicLogo(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicLogo, "orb.system.GraphicLogo", platform::BitmapData) {
    r.construct([](rt::Args a) {
        return rt::make<GraphicLogo>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicLogo::resourceName);
}
