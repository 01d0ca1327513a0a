/*
 * Loads the close button's bitmap from its embedded resource and registers it for scripts.
 */
#include "orb/system/debug/GraphicCloseButton.h"

#include "platform/assets/EmbeddedAsset.h"

// The name is read at each construction, so a changed value affects only bitmaps made after the
// change.
std::string GraphicCloseButton::resourceName = "__ASSET__:bitmap_orb_system_debug_GraphicCloseButton";

GraphicCloseButton::GraphicCloseButton(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicCloseButton, "orb.system.debug.GraphicCloseButton", platform::BitmapData) {
    r.construct([](rt::Args a) {
        return rt::make<GraphicCloseButton>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicCloseButton::resourceName);
}
