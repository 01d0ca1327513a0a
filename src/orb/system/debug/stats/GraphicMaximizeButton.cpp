/*
 * A bitmap that starts at 0 by 0 and has its picture loaded from the embedded asset named by
 * resourceName.
 */
#include "orb/system/debug/stats/GraphicMaximizeButton.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicMaximizeButton::resourceName = "__ASSET__:bitmap_orb_system_debug_stats__Stats_GraphicMaximizeButton";

// The two size arguments are accepted but ignored; only the transparency and the fill colour reach
// the base class.
GraphicMaximizeButton::GraphicMaximizeButton(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicMaximizeButton, "orb.system.debug.stats._Stats.GraphicMaximizeButton", platform::BitmapData) {
    r.construct([](rt::Args a) {
        return rt::make<GraphicMaximizeButton>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicMaximizeButton::resourceName);
}
