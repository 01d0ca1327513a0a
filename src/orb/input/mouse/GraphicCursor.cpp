/*
 * Builds the default mouse cursor picture: the base bitmap starts at 0 × 0 and the embedded asset
 * is then loaded into it.
 */
#include "orb/input/mouse/GraphicCursor.h"

#include "platform/assets/EmbeddedAsset.h"

// Read at each construction, so a changed name affects only cursors made later.
std::string GraphicCursor::resourceName = "__ASSET__:bitmap_orb_input_mouse__OrbMouse_GraphicCursor";

GraphicCursor::GraphicCursor(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicCursor, "orb.input.mouse._OrbMouse.GraphicCursor", platform::BitmapData) {
    r.construct([](rt::Args a) {
        return rt::make<GraphicCursor>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicCursor::resourceName);
}
