/*
 * A bitmap filled from an embedded asset on construction; the `Mover` tool shows it on its button
 * and as its cursor.
 */
#include "orb/system/debug/interaction/tools/GraphicMoverTool.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicMoverTool::resourceName = "__ASSET__:bitmap_orb_system_debug_interaction_tools__Mover_GraphicMoverTool";

// The size passed in has no effect, so `setButton` can construct the class with 0 and 0 and still
// get the image.
GraphicMoverTool::GraphicMoverTool(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicMoverTool, "orb.system.debug.interaction.tools._Mover.GraphicMoverTool", platform::BitmapData) {
    r.construct([](rt::Args a) {
        return rt::make<GraphicMoverTool>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicMoverTool::resourceName);
}
