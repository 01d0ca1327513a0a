/*
 * Loads the right arrow bitmap from its embedded resource and registers it for scripts.
 */
#include "orb/system/debug/GraphicArrowRight.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicArrowRight::resourceName = "__ASSET__:bitmap_orb_system_debug_GraphicArrowRight";

// The requested width and height are left unnamed and dropped; the base starts empty until the
// resource is loaded.
GraphicArrowRight::GraphicArrowRight(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicArrowRight, "orb.system.debug.GraphicArrowRight", platform::BitmapData) {
    r.construct([](rt::Args a) {
        return rt::make<GraphicArrowRight>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicArrowRight::resourceName);
}
