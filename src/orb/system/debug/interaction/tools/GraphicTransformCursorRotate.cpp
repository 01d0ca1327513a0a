/*
 * A bitmap filled from an embedded asset on construction; `Transform` registers it as the cursor
 * shown near its rotation marker.
 */
#include "orb/system/debug/interaction/tools/GraphicTransformCursorRotate.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicTransformCursorRotate::resourceName = "__ASSET__:bitmap_orb_system_debug_interaction_tools__Transform_GraphicTransformCursorRotate";

// The size arguments are ignored. `resourceName` is read at each construction, so a changed name
// applies only to bitmaps made afterwards.
GraphicTransformCursorRotate::GraphicTransformCursorRotate(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicTransformCursorRotate, "orb.system.debug.interaction.tools._Transform.GraphicTransformCursorRotate", platform::BitmapData) {
    r.construct([](rt::Args a) {
        return rt::make<GraphicTransformCursorRotate>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicTransformCursorRotate::resourceName);
}
