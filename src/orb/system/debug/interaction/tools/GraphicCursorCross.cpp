/*
 * A bitmap filled from an embedded asset when it is constructed; the `Pointer` tool uses it both
 * as button icon and as cursor.
 */
#include "orb/system/debug/interaction/tools/GraphicCursorCross.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicCursorCross::resourceName = "__ASSET__:bitmap_orb_system_debug_interaction_tools_GraphicCursorCross";

// The two size arguments are ignored: the base starts at 0 by 0 and `loadBitmap` then fills the
// bitmap.
GraphicCursorCross::GraphicCursorCross(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicCursorCross, "orb.system.debug.interaction.tools.GraphicCursorCross", platform::BitmapData) {
    r.construct([](rt::Args a) {
        return rt::make<GraphicCursorCross>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicCursorCross::resourceName);
}
