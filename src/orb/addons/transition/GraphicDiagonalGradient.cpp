/*
 * Builds the bitmap at size 0 by 0 and lets the embedded asset loader fill it from resourceName,
 * then registers the type for construction by name.
 */
#include "orb/addons/transition/GraphicDiagonalGradient.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicDiagonalGradient::resourceName =
    "__ASSET__:bitmap_orb_addons_transition__TransitionFade_GraphicDiagonalGradient";

GraphicDiagonalGradient::GraphicDiagonalGradient(int, int, bool transparent, uint32_t fillColor)
    : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicDiagonalGradient, "orb.addons.transition._TransitionFade.GraphicDiagonalGradient",
           platform::BitmapData) {
    // These fallbacks repeat the defaults in the header's constructor, so a change to one needs
    // the same change in the other.
    r.construct([](rt::Args a) {
        return rt::make<GraphicDiagonalGradient>(a.integer(0), a.integer(1), a.flag(2, true),
                                                 (a.has(3) ? rt::Convert<uint32_t>::fromValue(a.value(3)) : 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicDiagonalGradient::resourceName);
}
