/*
 * A bitmap filled from an embedded asset on construction; `Transform` registers it as the cursor
 * for the marker that scales horizontally only.
 */
#include "orb/system/debug/interaction/tools/GraphicTransformCursorScaleX.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicTransformCursorScaleX::resourceName = "__ASSET__:bitmap_orb_system_debug_interaction_tools__Transform_GraphicTransformCursorScaleX";

// The size arguments are ignored: the base is built at 0 by 0, and it must exist before
// `loadBitmap` can fill it.
GraphicTransformCursorScaleX::GraphicTransformCursorScaleX(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicTransformCursorScaleX, "orb.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleX", platform::BitmapData) {
    r.construct([](rt::Args a) {
        return rt::make<GraphicTransformCursorScaleX>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicTransformCursorScaleX::resourceName);
}
