/*
 * Loads the orb bitmap from its embedded resource and registers it for scripts.
 */
#include "orb/system/debug/GraphicOrb.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicOrb::resourceName = "__ASSET__:bitmap_orb_system_debug__OrbDebugger_GraphicOrb";

GraphicOrb::GraphicOrb(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

// The registered name includes an _OrbDebugger segment, so it differs from the C++ class name and
// the header's path.
RT_REFLECT(GraphicOrb, "orb.system.debug._OrbDebugger.GraphicOrb", platform::BitmapData) {
    r.construct([](rt::Args a) {
        return rt::make<GraphicOrb>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicOrb::resourceName);
}
