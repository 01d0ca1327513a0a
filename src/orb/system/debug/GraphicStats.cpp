/*
 * Loads the statistics icon from its embedded resource and registers it for scripts.
 */
#include "orb/system/debug/GraphicStats.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicStats::resourceName = "__ASSET__:bitmap_orb_system_debug_GraphicStats";

GraphicStats::GraphicStats(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicStats, "orb.system.debug.GraphicStats", platform::BitmapData) {
    // A script may pass no arguments: the flag then falls back to true and the colour to
    // 0xFFFFFFFF.
    r.construct([](rt::Args a) {
        return rt::make<GraphicStats>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicStats::resourceName);
}
