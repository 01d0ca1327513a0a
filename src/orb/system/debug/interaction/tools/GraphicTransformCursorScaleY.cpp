/*
 * A bitmap filled from an embedded asset on construction; `Transform` registers it as the cursor
 * for the marker that scales vertically only.
 */
#include "orb/system/debug/interaction/tools/GraphicTransformCursorScaleY.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicTransformCursorScaleY::resourceName = "__ASSET__:bitmap_orb_system_debug_interaction_tools__Transform_GraphicTransformCursorScaleY";

// The size arguments are ignored: the base is built at 0 by 0, and the asset named by
// `resourceName` is then loaded into it.
GraphicTransformCursorScaleY::GraphicTransformCursorScaleY(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicTransformCursorScaleY, "orb.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleY", platform::BitmapData) {
    r.construct([](rt::Args a) {
        return rt::make<GraphicTransformCursorScaleY>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicTransformCursorScaleY::resourceName);
}
