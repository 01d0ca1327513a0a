/*
 * Makes the horizontal and vertical glyph gaps from a comma-separated text or from two bytes, for
 * use by BMFontInfo.
 */
#include "orb/graphics/frames/bmfont/BMFontSpacing.h"

#include "orb/graphics/frames/bmfont/BMFontUtil.h"

rt::Ref<BMFontSpacing> BMFontSpacing::fromString(const std::optional<std::string>& text) {
    // Two entries come back even for a null or short text: "3" gives 3 and 0.
    const std::vector<int32_t> n = BMFontUtil::wholeNumbers(text, 2);
    return rt::make<BMFontSpacing>(n[0], n[1]);
}

rt::Ref<BMFontSpacing> BMFontSpacing::fromBytes(rt::BytesInput& input) {
    // Read ahead of the call, so that x surely takes the first byte and y the second.
    const int32_t x = input.readByte();
    return rt::make<BMFontSpacing>(x, input.readByte());
}

RT_REFLECT(BMFontSpacing, "orb.graphics.frames.bmfont.BMFontSpacing", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<BMFontSpacing>(a.integer(0), a.integer(1)); });
    r.field("x", &BMFontSpacing::x);
    r.field("y", &BMFontSpacing::y);
    r.staticMethod("fromString", &BMFontSpacing::fromString);
    r.staticMethod("fromBytes", [](rt::BytesInput* input) { return BMFontSpacing::fromBytes(rt::deref(input)); });
    r.method("toString", [](BMFontSpacing*) { return std::string("BMFontSpacing"); });
}
