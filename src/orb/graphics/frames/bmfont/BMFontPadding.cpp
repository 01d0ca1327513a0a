/*
 * Makes the four glyph margins from a comma-separated text or from four bytes, in the order up,
 * right, down, left. BMFontInfo uses both ways.
 */
#include "orb/graphics/frames/bmfont/BMFontPadding.h"

#include "orb/graphics/frames/bmfont/BMFontUtil.h"

rt::Ref<BMFontPadding> BMFontPadding::fromString(const std::optional<std::string>& text) {
    // The result has four entries whatever the text holds, so the indexes below are valid: "1,2"
    // gives 1, 2, 0, 0 and a null text gives four zeros.
    const std::vector<int32_t> n = BMFontUtil::wholeNumbers(text, 4);
    return rt::make<BMFontPadding>(n[0], n[1], n[2], n[3]);
}

rt::Ref<BMFontPadding> BMFontPadding::fromBytes(rt::BytesInput& input) {
    // Declarators are evaluated from left to right, which function arguments are not; this keeps
    // the bytes in order.
    const int32_t up = input.readByte(), right = input.readByte(), down = input.readByte();
    return rt::make<BMFontPadding>(up, right, down, input.readByte());
}

RT_REFLECT(BMFontPadding, "orb.graphics.frames.bmfont.BMFontPadding", rt::Object) {
    r.construct([](rt::Args a) {
        return rt::make<BMFontPadding>(a.integer(0), a.integer(1), a.integer(2), a.integer(3));
    });
    r.field("up", &BMFontPadding::up);
    r.field("right", &BMFontPadding::right);
    r.field("down", &BMFontPadding::down);
    r.field("left", &BMFontPadding::left);
    r.staticMethod("fromString", &BMFontPadding::fromString);
    r.staticMethod("fromBytes", [](rt::BytesInput* input) { return BMFontPadding::fromBytes(rt::deref(input)); });
    r.method("toString", [](BMFontPadding*) { return std::string("BMFontPadding"); });
}
