/*
 * Converts an Aseprite colour text to an integer by swapping its first character for "0x".
 */
#include "orb/graphics/atlas/AseAtlasColor.h"

#include "orb/graphics/frames/OrbFrame.h"

std::optional<int32_t> AseAtlasColor::toOrbColor(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    // "#ff8000" becomes "0xff8000", which is 16744448. Empty text starts at 0 because `substr(1)`
    // would throw.
    return OrbFrame::numberInName("0x" + text->substr(text->empty() ? 0 : 1), 0, 0);
}

RT_REFLECT(AseAtlasColor, "orb.graphics.atlas._AseAtlasColor.AseAtlasColor_Impl_", rt::Object) {
    r.staticMethod("toOrbColor", &AseAtlasColor::toOrbColor);
    r.staticMethod("toString", &AseAtlasColor::toString);
}
