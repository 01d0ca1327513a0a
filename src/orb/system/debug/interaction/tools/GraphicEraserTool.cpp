/*
 * A bitmap that fills itself from an embedded asset on construction and can be created through
 * reflection like the other tool images.
 */
#include "orb/system/debug/interaction/tools/GraphicEraserTool.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicEraserTool::resourceName = "__ASSET__:bitmap_orb_system_debug_interaction_tools__Eraser_GraphicEraserTool";

// Width and height are accepted but unused; the base starts empty at 0 by 0 before the asset is
// loaded.
GraphicEraserTool::GraphicEraserTool(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicEraserTool, "orb.system.debug.interaction.tools._Eraser.GraphicEraserTool", platform::BitmapData) {
    r.construct([](rt::Args a) {
        return rt::make<GraphicEraserTool>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicEraserTool::resourceName);
}
