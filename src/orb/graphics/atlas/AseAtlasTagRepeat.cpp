/*
 * Reads a tag's repeat text as a number and derives from it whether the animation loops.
 */
#include "orb/graphics/atlas/AseAtlasTagRepeat.h"

#include "orb/graphics/frames/OrbFrame.h"

std::optional<int32_t> AseAtlasTagRepeat::toInt(const std::optional<std::string>& text) {
    return OrbFrame::numberInName(text, 0, 0);
}

bool AseAtlasTagRepeat::get_loops(const std::optional<std::string>& text) {
    if (!text) return true;
    const std::optional<int32_t> count = toInt(text);
    // "2" loops and "1" does not; text without a number does not either, unlike a missing text.
    return count && *count > 1;
}

RT_REFLECT(AseAtlasTagRepeat, "orb.graphics.atlas._AseAtlasTagRepeat.AseAtlasTagRepeat_Impl_", rt::Object) {
    r.staticMethod("toInt", &AseAtlasTagRepeat::toInt);
    r.staticMethod("get_loops", &AseAtlasTagRepeat::get_loops);
}
