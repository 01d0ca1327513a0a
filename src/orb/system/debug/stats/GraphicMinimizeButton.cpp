/*
 * A bitmap that starts at 0 by 0 and has its picture loaded from the embedded asset named by
 * resourceName.
 */
#include "orb/system/debug/stats/GraphicMinimizeButton.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicMinimizeButton::resourceName = "__ASSET__:bitmap_orb_system_debug_stats__Stats_GraphicMinimizeButton";

// The two size arguments are unnamed because nothing reads them; callers still have to pass them
// to reach the others.
GraphicMinimizeButton::GraphicMinimizeButton(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicMinimizeButton, "orb.system.debug.stats._Stats.GraphicMinimizeButton", platform::BitmapData) {
    r.construct([](rt::Args a) {
        return rt::make<GraphicMinimizeButton>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicMinimizeButton::resourceName);
}
