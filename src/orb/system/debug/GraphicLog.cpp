/*
 * Loads the log's icon from its embedded resource and registers it for scripts.
 */
#include "orb/system/debug/GraphicLog.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicLog::resourceName = "__ASSET__:bitmap_orb_system_debug_GraphicLog";

// Whatever size the caller passes, the base begins at 0 × 0 and the resource supplies the picture.
GraphicLog::GraphicLog(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicLog, "orb.system.debug.GraphicLog", platform::BitmapData) {
    r.construct([](rt::Args a) {
        return rt::make<GraphicLog>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicLog::resourceName);
}
