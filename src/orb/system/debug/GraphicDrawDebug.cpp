/*
 * Loads the debug drawing icon from its embedded resource and registers it for scripts.
 */
#include "orb/system/debug/GraphicDrawDebug.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicDrawDebug::resourceName = "__ASSET__:bitmap_orb_system_debug__OrbDebugger_GraphicDrawDebug";

GraphicDrawDebug::GraphicDrawDebug(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

// The script name carries an extra _OrbDebugger segment that the C++ class name lacks; scripts
// find the class by the full string.
RT_REFLECT(GraphicDrawDebug, "orb.system.debug._OrbDebugger.GraphicDrawDebug", platform::BitmapData) {
    r.construct([](rt::Args a) {
        return rt::make<GraphicDrawDebug>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicDrawDebug::resourceName);
}
