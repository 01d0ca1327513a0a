/*
 * Loads the watch icon from its embedded resource and registers it for scripts.
 */
#include "orb/system/debug/GraphicWatch.h"

#include "platform/assets/EmbeddedAsset.h"

// Scripts reach this static by reflection; each construction reads its current value to find the
// picture.
std::string GraphicWatch::resourceName = "__ASSET__:bitmap_orb_system_debug_GraphicWatch";

GraphicWatch::GraphicWatch(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicWatch, "orb.system.debug.GraphicWatch", platform::BitmapData) {
    r.construct([](rt::Args a) {
        return rt::make<GraphicWatch>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicWatch::resourceName);
}
