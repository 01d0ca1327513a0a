/*
 * Wraps one embedded tile strip as a bitmap: the constructor starts from an empty base and loads
 * the picture that resourceName names.
 */
#include "orb/addons/transition/GraphicTransTileDiamond.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicTransTileDiamond::resourceName = "__ASSET__:bitmap_orb_addons_transition_GraphicTransTileDiamond";

GraphicTransTileDiamond::GraphicTransTileDiamond(int, int, bool transparent, uint32_t fillColor)
    : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicTransTileDiamond, "orb.addons.transition.GraphicTransTileDiamond", platform::BitmapData) {
    // A missing flag or colour gets the same default here as in the C++ constructor; keep the two
    // alike.
    r.construct([](rt::Args a) {
        return rt::make<GraphicTransTileDiamond>(a.integer(0), a.integer(1), a.flag(2, true), (a.has(3) ? rt::Convert<uint32_t>::fromValue(a.value(3)) : 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicTransTileDiamond::resourceName);
}
