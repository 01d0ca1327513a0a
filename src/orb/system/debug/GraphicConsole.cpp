/*
 * Loads the console's icon from its embedded resource and registers it for scripts.
 */
#include "orb/system/debug/GraphicConsole.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicConsole::resourceName = "__ASSET__:bitmap_orb_system_debug_GraphicConsole";

// The base must be built before the load, which fills this same object; the size arguments play no
// part.
GraphicConsole::GraphicConsole(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicConsole, "orb.system.debug.GraphicConsole", platform::BitmapData) {
    r.construct([](rt::Args a) {
        return rt::make<GraphicConsole>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicConsole::resourceName);
}
