/*
 * Loads the bitmap log's icon from its embedded resource and registers it for scripts.
 */
#include "orb/system/debug/GraphicBitmapLog.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicBitmapLog::resourceName = "__ASSET__:bitmap_orb_system_debug_GraphicBitmapLog";

GraphicBitmapLog::GraphicBitmapLog(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicBitmapLog, "orb.system.debug.GraphicBitmapLog", platform::BitmapData) {
    // Arguments a script leaves out default to transparent and 0xFFFFFFFF, the same as opaque
    // white in ARGB.
    r.construct([](rt::Args a) {
        return rt::make<GraphicBitmapLog>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicBitmapLog::resourceName);
}
