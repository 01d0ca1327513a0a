/*
 * Wraps one embedded tile strip as a bitmap, loaded while it is constructed, and makes the class
 * available to the reflection layer.
 */
#include "orb/addons/transition/GraphicTransTileSquare.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicTransTileSquare::resourceName = "__ASSET__:bitmap_orb_addons_transition_GraphicTransTileSquare";

GraphicTransTileSquare::GraphicTransTileSquare(int, int, bool transparent, uint32_t fillColor)
    : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicTransTileSquare, "orb.addons.transition.GraphicTransTileSquare", platform::BitmapData) {
    // Missing arguments are filled in here, so the flag and colour defaults must match those of
    // the declared constructor.
    r.construct([](rt::Args a) {
        return rt::make<GraphicTransTileSquare>(a.integer(0), a.integer(1), a.flag(2, true), (a.has(3) ? rt::Convert<uint32_t>::fromValue(a.value(3)) : 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicTransTileSquare::resourceName);
}
