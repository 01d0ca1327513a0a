/*
 * Reads kerning pairs from text, XML or binary data and exposes them to runtime reflection. Text
 * and XML give one pair per line or element, and listFromXml gathers the elements through the
 * helper in BMFontUtil. The binary form is a single block of fixed-size records with no count, so
 * the number of pairs follows from the block size.
 */
#include "orb/graphics/frames/bmfont/BMFontKerning.h"

#include "orb/graphics/frames/bmfont/AttribAccess.h"
#include "orb/graphics/frames/bmfont/BMFontUtil.h"

rt::Ref<BMFontKerning> BMFontKerning::fromText(const std::string& attributes) {
    // A key absent from the line leaves -1, for the amount as well, whereas the constructor's own
    // default amount is 0.
    auto pair = rt::make<BMFontKerning>(-1, -1, -1);
    BMFontUtil::forEachAttribute(attributes, [&](const std::string& key, const std::string& value) {
        if (key == "first") pair->first = BMFontUtil::wholeNumber(value);
        else if (key == "second") pair->second = BMFontUtil::wholeNumber(value);
        else if (key == "amount") pair->amount = BMFontUtil::wholeNumber(value);
    });
    return pair;
}

rt::Ref<BMFontKerning> BMFontKerning::fromXml(const rt::Xml& x) {
    const int32_t first = AttribAccess::int_(x, "first");
    const int32_t second = AttribAccess::int_(x, "second");
    return rt::make<BMFontKerning>(first, second, AttribAccess::int_(x, "amount"));
}

std::vector<rt::Ref<BMFontKerning>> BMFontKerning::listFromXml(const rt::Xml& kernings) {
    return BMFontUtil::listFromXml<BMFontKerning>(kernings, "kerning");
}

std::vector<rt::Ref<BMFontKerning>> BMFontKerning::listFromBytes(rt::BytesInput& input) {
    std::vector<rt::Ref<BMFontKerning>> list;
    // The size word gives bytes, not pairs: 30 runs through 30, 20 and 10 and yields three pairs,
    // and 0 yields an empty list. RECORD_SIZE has to equal what the body reads, 4 + 4 + 2.
    for (int32_t left = BMFontUtil::readBlockSize(input, "kerning pairs"); left > 0; left -= RECORD_SIZE) {
        const int32_t first = input.readInt32();
        const int32_t second = input.readInt32();
        // The amount is a signed 16-bit number, so a pair can also move closer together.
        list.push_back(rt::make<BMFontKerning>(first, second, input.readInt16()));
    }
    return list;
}

RT_REFLECT(BMFontKerning, "orb.graphics.frames.bmfont.BMFontKerning", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<BMFontKerning>(a.integer(0, -1), a.integer(1, -1), a.integer(2)); });
    r.field("first", &BMFontKerning::first);
    r.field("second", &BMFontKerning::second);
    r.field("amount", &BMFontKerning::amount);
    r.staticMethod("fromText", &BMFontKerning::fromText);
    r.staticMethod("fromXml", [](const rt::Ref<rt::Xml>& x) { return BMFontKerning::fromXml(rt::deref(x)); });
    r.staticMethod("listFromXml", [](const rt::Ref<rt::Xml>& x) { return BMFontKerning::listFromXml(rt::deref(x)); });
    r.staticMethod("listFromBytes",
                   [](rt::BytesInput* input) { return BMFontKerning::listFromBytes(rt::deref(input)); });
    r.method("toString", [](BMFontKerning*) { return std::string("BMFontKerning"); });
}
