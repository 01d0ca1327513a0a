/*
 * Builds glyph records from a text line, an XML element or packed binary records. The forms differ
 * in how they treat a gap: text starts from defaults and overwrites what it finds, XML raises for
 * the essential attributes and falls back for the rest, and binary takes each number from its
 * fixed place in the record. The list readers repeat this for a whole block, and the reflection
 * block offers the same readers to scripts.
 */
#include "orb/graphics/frames/bmfont/BMFontChar.h"

#include "orb/graphics/frames/bmfont/AttribAccess.h"
#include "orb/graphics/frames/bmfont/BMFontUtil.h"

rt::Ref<BMFontChar> BMFontChar::fromText(const std::string& attributes) {
    // -1 marks an id, position, page or channel that the line did not give, while sizes, offsets
    // and advance start at 0. A line without an id therefore still gives a glyph, where the XML
    // form fails.
    auto glyph = rt::make<BMFontChar>(-1, -1, -1, 0, 0, 0, 0, 0, -1, -1);
    BMFontUtil::forEachAttribute(attributes, [&](const std::string& key, const std::string& value) {
        // The key only selects a member, so the conversion is written once below. For `xadvance=9`
        // the pointer names `xadvance`, which then becomes 9. It stays null for `letter`, which is
        // kept as text, and for unknown keys.
        int32_t BMFontChar::*number = nullptr;
        if (key == "id") number = &BMFontChar::id;
        else if (key == "x") number = &BMFontChar::x;
        else if (key == "y") number = &BMFontChar::y;
        else if (key == "width") number = &BMFontChar::width;
        else if (key == "height") number = &BMFontChar::height;
        else if (key == "xoffset") number = &BMFontChar::xoffset;
        else if (key == "yoffset") number = &BMFontChar::yoffset;
        else if (key == "xadvance") number = &BMFontChar::xadvance;
        else if (key == "page") number = &BMFontChar::page;
        else if (key == "chnl") number = &BMFontChar::chnl;
        if (number) (*glyph).*number = BMFontUtil::wholeNumber(value);
        else if (key == "letter") glyph->letter = value;
        else BMFontUtil::warnUnexpected(key, value);
    });
    return glyph;
}

rt::Ref<BMFontChar> BMFontChar::fromXml(const rt::Xml& x) {
    using A = AttribAccess;
    // The numbers are read into locals first because C++ leaves the order of call arguments open.
    // This way the first missing attribute in this order is the one reported.
    const int32_t id = A::int_(x, "id");
    const int32_t left = A::int_(x, "x");
    const int32_t top = A::int_(x, "y");
    const int32_t width = A::int_(x, "width");
    const int32_t height = A::int_(x, "height");
    // Missing offsets and advance are silently 0 and a missing page or channel is logged and
    // becomes -1, the same values the text form starts from.
    const int32_t xoffset = A::intSafe(x, "xoffset", 0);
    const int32_t yoffset = A::intSafe(x, "yoffset", 0);
    const int32_t xadvance = A::intSafe(x, "xadvance", 0);
    const int32_t page = A::intWarn(x, "page", -1);
    const int32_t chnl = A::intWarn(x, "chnl", -1);
    return rt::make<BMFontChar>(id, left, top, width, height, xoffset, yoffset, xadvance, page, chnl,
                                A::stringSafe(x, "letter", std::nullopt));
}

std::vector<rt::Ref<BMFontChar>> BMFontChar::listFromXml(const rt::Xml& chars) {
    return BMFontUtil::listFromXml<BMFontChar>(chars, "char");
}

std::vector<rt::Ref<BMFontChar>> BMFontChar::listFromBytes(rt::BytesInput& input) {
    std::vector<rt::Ref<BMFontChar>> list;
    // `left` counts bytes, not glyphs: a size of 60 runs through 60, 40 and 20 and gives three
    // glyphs. A size of 0 gives an empty list.
    for (int32_t left = BMFontUtil::readBlockSize(input, "chars"); left > 0; left -= RECORD_SIZE) {
        // The reads must follow the record's layout and add up to RECORD_SIZE: 4 bytes of id, 8 of
        // rectangle, 6 of offsets and advance, 1 of page and 1 of channel make 20. Offsets and
        // advance are signed, the rectangle is not.
        const int32_t id = input.readInt32();
        const int32_t x = input.readUInt16(), y = input.readUInt16();
        const int32_t width = input.readUInt16(), height = input.readUInt16();
        const int32_t xoffset = input.readInt16(), yoffset = input.readInt16(), xadvance = input.readInt16();
        const int32_t page = input.readByte();
        // Only one read may stand among the arguments. With `page` read there too, the two bytes
        // could be taken in either order.
        list.push_back(rt::make<BMFontChar>(id, x, y, width, height, xoffset, yoffset, xadvance, page, input.readByte()));
    }
    return list;
}

RT_REFLECT(BMFontChar, "orb.graphics.frames.bmfont.BMFontChar", rt::Object) {
    r.construct([](rt::Args a) {
        // The eleventh argument, the letter, may be left out; the glyph then has none, like one
        // read from bytes.
        return rt::make<BMFontChar>(a.integer(0), a.integer(1), a.integer(2), a.integer(3), a.integer(4), a.integer(5),
                                    a.integer(6), a.integer(7), a.integer(8), a.integer(9),
                                    a.has(10) ? std::optional<std::string>(a.str(10)) : std::nullopt);
    });
    r.field("id", &BMFontChar::id);
    r.field("x", &BMFontChar::x);
    r.field("y", &BMFontChar::y);
    r.field("width", &BMFontChar::width);
    r.field("height", &BMFontChar::height);
    r.field("xoffset", &BMFontChar::xoffset);
    r.field("yoffset", &BMFontChar::yoffset);
    r.field("xadvance", &BMFontChar::xadvance);
    r.field("page", &BMFontChar::page);
    r.field("chnl", &BMFontChar::chnl);
    r.field("letter", &BMFontChar::letter);
    r.staticMethod("fromText", &BMFontChar::fromText);
    r.staticMethod("fromXml", [](const rt::Ref<rt::Xml>& x) { return BMFontChar::fromXml(rt::deref(x)); });
    r.staticMethod("listFromXml", [](const rt::Ref<rt::Xml>& x) { return BMFontChar::listFromXml(rt::deref(x)); });
    // The script hands over a pointer to its input, so the list is read from that same input and
    // moves its position past the block.
    r.staticMethod("listFromBytes", [](rt::BytesInput* input) { return BMFontChar::listFromBytes(rt::deref(input)); });
    r.method("toString", [](BMFontChar*) { return std::string("BMFontChar"); });
}
