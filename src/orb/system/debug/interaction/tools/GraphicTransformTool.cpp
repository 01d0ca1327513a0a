/*
 * A bitmap filled from an embedded asset on construction; `Transform` hands its class to
 * `setButton`, which makes the button icon from it.
 */
#include "orb/system/debug/interaction/tools/GraphicTransformTool.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicTransformTool::resourceName = "__ASSET__:bitmap_orb_system_debug_interaction_tools__Transform_GraphicTransformTool";

// The size arguments are ignored, so the 0 and 0 that `setButton` passes do not affect the image.
GraphicTransformTool::GraphicTransformTool(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicTransformTool, "orb.system.debug.interaction.tools._Transform.GraphicTransformTool", platform::BitmapData) {
    r.construct([](rt::Args a) {
        return rt::make<GraphicTransformTool>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicTransformTool::resourceName);
}
