/*
 * Builds the common block of an AngelCode font from attribute text, an XML element or binary data,
 * and exposes the result to runtime reflection. The factories all end in the same constructor but
 * treat incomplete input differently: text starts from defaults and overwrites what it finds, XML
 * asks for its attributes one by one through AttribAccess, and binary data must declare an exact
 * block size. The binary reader depends on its order of reads, because a read moves the shared
 * input on.
 */
#include "orb/graphics/frames/bmfont/BMFontCommon.h"

#include "orb/graphics/frames/bmfont/AttribAccess.h"
#include "orb/graphics/frames/bmfont/BMFontUtil.h"
#include "runtime/Error.h"

rt::Ref<BMFontCommon> BMFontCommon::fromText(const std::string& attributes) {
    auto common = rt::make<BMFontCommon>(-1, -1, 1, 1, 0, false, 0, 0, 0, 0);
    // Keys are compared case-sensitively, unknown ones are passed over, and a key given twice
    // keeps its later value. A value that is no number becomes 0 rather than the starting value:
    // `lineHeight=abc` ends as 0, while a line without lineHeight keeps -1.
    BMFontUtil::forEachAttribute(attributes, [&](const std::string& key, const std::string& value) {
        if (key == "lineHeight") common->lineHeight = BMFontUtil::wholeNumber(value);
        else if (key == "base") common->base = BMFontUtil::wholeNumber(value);
        else if (key == "scaleW") common->scaleW = BMFontUtil::wholeNumber(value);
        else if (key == "scaleH") common->scaleH = BMFontUtil::wholeNumber(value);
        else if (key == "pages") common->pages = BMFontUtil::wholeNumber(value);
        else if (key == "packed") common->packed = BMFontUtil::flag(value);
        else if (key == "alphaChnl") common->alphaChnl = BMFontUtil::wholeNumber(value);
        else if (key == "redChnl") common->redChnl = BMFontUtil::wholeNumber(value);
        else if (key == "greenChnl") common->greenChnl = BMFontUtil::wholeNumber(value);
        else if (key == "blueChnl") common->blueChnl = BMFontUtil::wholeNumber(value);
    });
    return common;
}

rt::Ref<BMFontCommon> BMFontCommon::fromXml(const rt::Xml& x) {
    using A = AttribAccess;
    // Read first, so an element without lineHeight fails before a warning about the other
    // attributes is logged.
    const int32_t lineHeight = A::int_(x, "lineHeight");
    const int32_t base = A::intWarn(x, "base", -1);
    const int32_t scaleW = A::intWarn(x, "scaleW", 1);
    const int32_t scaleH = A::intWarn(x, "scaleH", 1);
    const int32_t pages = A::intSafe(x, "pages", 0);
    const bool packed = A::boolSafe(x, "packed", false);
    const int32_t alpha = A::intSafe(x, "alphaChnl", 0);
    const int32_t red = A::intSafe(x, "redChnl", 0);
    const int32_t green = A::intSafe(x, "greenChnl", 0);
    const int32_t blue = A::intSafe(x, "blueChnl", 0);
    return rt::make<BMFontCommon>(lineHeight, base, scaleW, scaleH, pages, packed, alpha, red, green, blue);
}

rt::Ref<BMFontCommon> BMFontCommon::fromBytes(rt::BytesInput& input) {
    const int32_t blockSize = input.readInt32();
    // The size is fixed because the fields are: five 16-bit numbers, one flag byte and four
    // channel bytes make 10 + 1 + 4 = 15. A new field here has to change this number too.
    if (blockSize != 15)
        throw rt::Error(rt::Value("Invalid block size for common block. Expected 15 got " + std::to_string(blockSize)));
    const int32_t lineHeight = input.readUInt16();
    const int32_t base = input.readUInt16();
    const int32_t scaleW = input.readUInt16();
    const int32_t scaleH = input.readUInt16();
    const int32_t pages = input.readUInt16();
    // Only the lowest bit counts; the other seven are ignored, so 0x01 and 0x81 both mean packed.
    const bool packed = input.readByte() & 0x01;
    const int32_t alpha = input.readByte();
    const int32_t red = input.readByte();
    const int32_t green = input.readByte();
    // The blue channel is the one read left inside the argument list. C++ does not fix the order
    // in which arguments are evaluated, so a second read here could swap two fields.
    return rt::make<BMFontCommon>(lineHeight, base, scaleW, scaleH, pages, packed, alpha, red, green, input.readByte());
}

RT_REFLECT(BMFontCommon, "orb.graphics.frames.bmfont.BMFontCommon", rt::Object) {
    r.construct([](rt::Args a) {
        // Arguments go by position and must stay in the constructor's order: ten values, with the
        // flag at index 5.
        return rt::make<BMFontCommon>(a.integer(0), a.integer(1), a.integer(2), a.integer(3), a.integer(4), a.flag(5),
                                      a.integer(6), a.integer(7), a.integer(8), a.integer(9));
    });
    r.field("lineHeight", &BMFontCommon::lineHeight);
    r.field("base", &BMFontCommon::base);
    r.field("scaleW", &BMFontCommon::scaleW);
    r.field("scaleH", &BMFontCommon::scaleH);
    r.field("pages", &BMFontCommon::pages);
    r.field("packed", &BMFontCommon::packed);
    r.field("alphaChnl", &BMFontCommon::alphaChnl);
    r.field("redChnl", &BMFontCommon::redChnl);
    r.field("greenChnl", &BMFontCommon::greenChnl);
    r.field("blueChnl", &BMFontCommon::blueChnl);
    r.staticMethod("fromText", &BMFontCommon::fromText);
    r.staticMethod("fromXml", [](const rt::Ref<rt::Xml>& x) { return BMFontCommon::fromXml(rt::deref(x)); });
    r.staticMethod("fromBytes", [](rt::BytesInput* input) { return BMFontCommon::fromBytes(rt::deref(input)); });
    r.method("toString", [](BMFontCommon*) { return std::string("BMFontCommon"); });
}
