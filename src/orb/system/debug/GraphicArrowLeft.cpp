/*
 * Loads the left arrow bitmap from its embedded resource and registers it for scripts.
 */
#include "orb/system/debug/GraphicArrowLeft.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicArrowLeft::resourceName = "__ASSET__:bitmap_orb_system_debug_GraphicArrowLeft";

// The base starts at 0 × 0 whatever size is asked for; the resource is loaded into it afterwards.
GraphicArrowLeft::GraphicArrowLeft(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicArrowLeft, "orb.system.debug.GraphicArrowLeft", platform::BitmapData) {
    r.construct([](rt::Args a) {
        return rt::make<GraphicArrowLeft>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicArrowLeft::resourceName);
}
