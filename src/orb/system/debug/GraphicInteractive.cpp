/*
 * Loads the interaction tool's icon from its embedded resource and registers it for scripts.
 */
#include "orb/system/debug/GraphicInteractive.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicInteractive::resourceName = "__ASSET__:bitmap_orb_system_debug_GraphicInteractive";

GraphicInteractive::GraphicInteractive(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicInteractive, "orb.system.debug.GraphicInteractive", platform::BitmapData) {
    // The first two arguments, width and height, are still read to keep the positions of the flag
    // and colour.
    r.construct([](rt::Args a) {
        return rt::make<GraphicInteractive>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicInteractive::resourceName);
}
