/*
 * Reads the info block of an AngelCode font from text, XML or binary data, and exposes it to
 * runtime reflection. Padding and spacing are objects of their own, whose parsing is left to
 * BMFontPadding and BMFontSpacing. The constructor fills in whichever of the two is null, so the
 * factories need not. In the binary form the length of the face name is not stored but follows
 * from the block size, which ties the constant there to the exact set of fields read.
 */
#include "orb/graphics/frames/bmfont/BMFontInfo.h"

#include "orb/graphics/frames/bmfont/AttribAccess.h"
#include "orb/graphics/frames/bmfont/BMFontUtil.h"
#include "runtime/Error.h"

// Inside the initializers `padding` and `spacing` name the parameters, not the members, so the
// null test looks at what the caller passed. Each info gets its own zeroed object instead of a
// shared default, so changing one font's padding leaves others alone.
BMFontInfo::BMFontInfo(std::optional<std::string> face, int32_t size, bool bold, bool italic,
                       std::optional<std::string> charset, bool unicode, int32_t stretchH, bool smooth, int32_t aa,
                       rt::Ref<BMFontPadding> padding, rt::Ref<BMFontSpacing> spacing, int32_t outline,
                       bool fixedHeight)
    : face(std::move(face)), size(size), bold(bold), italic(italic), charset(std::move(charset)), unicode(unicode),
      stretchH(stretchH), smooth(smooth), aa(aa),
      padding(padding ? std::move(padding) : rt::make<BMFontPadding>()),
      spacing(spacing ? std::move(spacing) : rt::make<BMFontSpacing>()), outline(outline), fixedHeight(fixedHeight) {}

rt::Ref<BMFontInfo> BMFontInfo::fromText(const std::string& attributes) {
    // Padding, spacing, outline and fixedHeight are left to the constructor's defaults. Face and
    // charset start as null, which keeps a missing key distinct from an empty value such as
    // `charset=""`.
    auto info = rt::make<BMFontInfo>(std::nullopt, -1, false, false, std::nullopt, false, 100, false, 1);
    // A repeated key overwrites the earlier value. For padding and spacing the whole object is
    // replaced, so a shorter second list does not keep numbers from the first.
    BMFontUtil::forEachAttribute(attributes, [&](const std::string& key, const std::string& value) {
        if (key == "face") info->face = value;
        else if (key == "size") info->size = BMFontUtil::wholeNumber(value);
        else if (key == "bold") info->bold = BMFontUtil::flag(value);
        else if (key == "italic") info->italic = BMFontUtil::flag(value);
        else if (key == "charset") info->charset = value;
        else if (key == "unicode") info->unicode = BMFontUtil::flag(value);
        else if (key == "stretchH") info->stretchH = BMFontUtil::wholeNumber(value);
        else if (key == "smooth") info->smooth = BMFontUtil::flag(value);
        else if (key == "aa") info->aa = BMFontUtil::wholeNumber(value);
        else if (key == "padding") info->padding = BMFontPadding::fromString(value);
        else if (key == "spacing") info->spacing = BMFontSpacing::fromString(value);
        else if (key == "outline") info->outline = BMFontUtil::wholeNumber(value);
        else if (key == "fixedHeight") info->fixedHeight = BMFontUtil::flag(value);
    });
    return info;
}

rt::Ref<BMFontInfo> BMFontInfo::fromXml(const rt::Xml& x) {
    using A = AttribAccess;
    // The two required attributes come first, so their absence ends the read before warnings about
    // optional ones are logged.
    std::string face = A::string_(x, "face");
    const int32_t size = A::int_(x, "size");
    const bool bold = A::boolSafe(x, "bold", false);
    const bool italic = A::boolSafe(x, "italic", false);
    const bool smooth = A::boolSafe(x, "smooth", false);
    std::optional<std::string> charset = A::stringWarn(x, "charset", std::nullopt);
    const bool unicode = A::boolWarn(x, "unicode", false);
    const int32_t stretchH = A::intWarn(x, "stretchH", 100);
    const int32_t aa = A::intWarn(x, "aa", 1);
    // With a null text fromString still returns an object, holding four zeros; the same goes for
    // spacing with two.
    rt::Ref<BMFontPadding> padding = BMFontPadding::fromString(A::stringWarn(x, "padding", std::nullopt));
    rt::Ref<BMFontSpacing> spacing = BMFontSpacing::fromString(A::stringWarn(x, "spacing", std::nullopt));
    const int32_t outline = A::intSafe(x, "outline", 0);
    const bool fixedHeight = A::boolSafe(x, "fixedHeight", false);
    return rt::make<BMFontInfo>(std::move(face), size, bold, italic, std::move(charset), unicode, stretchH, smooth, aa,
                                std::move(padding), std::move(spacing), outline, fixedHeight);
}

rt::Ref<BMFontInfo> BMFontInfo::fromBytes(rt::BytesInput& input) {
    // Counts every byte but the name's characters: size 2, flags 1, charset 1, stretchH 2, aa 1,
    // padding 4, spacing 2, outline 1 and the name's closing byte 1. A block of 20 bytes therefore
    // holds a name of 5, and one of 15 an empty name.
    constexpr int32_t fixedPart = 15;
    const int32_t blockSize = BMFontUtil::readBlockSize(input, "info");
    // A smaller size would make the name length below negative, so it is refused before the fields
    // are read.
    if (blockSize < fixedPart)
        throw rt::Error(rt::Value("Invalid block size for info block. Expected at least 15 got " +
                                  std::to_string(blockSize)));
    // Read as signed, unlike stretchH, so a negative size keeps its sign.
    const int32_t size = input.readInt16();
    const int32_t flags = input.readByte();
    const int32_t charsetCode = input.readByte();
    const int32_t stretchH = input.readUInt16();
    const int32_t aa = input.readByte();
    // Both helpers take their bytes from the same input, four and then two, so they must stay
    // between aa and outline.
    rt::Ref<BMFontPadding> padding = BMFontPadding::fromBytes(input);
    rt::Ref<BMFontSpacing> spacing = BMFontSpacing::fromBytes(input);
    const int32_t outline = input.readByte();
    std::string face = input.readString(blockSize - fixedPart);
    input.readByte();  // the name's terminating zero, whatever it holds
    // A character-set number stands for the one character of that code.
    std::string charset;
    // Codes from 0x80 need two bytes in UTF-8. Code 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 =
    // 0xA9. One byte cannot exceed 0xFF, so two are enough; code 0 leaves the charset empty, not
    // null.
    if (charsetCode >= 0x80) charset = {char(0xC0 | charsetCode >> 6), char(0x80 | (charsetCode & 0x3F))};
    else if (charsetCode > 0) charset = std::string(1, char(charsetCode));
    // The flag bits are not in the constructor's order. A flags byte of 0xC0 means smooth (0x80)
    // and unicode (0x40), with bold, italic and fixedHeight off.
    return rt::make<BMFontInfo>(std::move(face), size, flags & 0x10, flags & 0x20, std::move(charset), flags & 0x40,
                                stretchH, flags & 0x80, aa, std::move(padding), std::move(spacing), outline,
                                flags & 0x08);
}

RT_REFLECT(BMFontInfo, "orb.graphics.frames.bmfont.BMFontInfo", rt::Object) {
    r.construct([](rt::Args a) {
        // Keeps an argument that was not given as null instead of turning it into an empty string.
        const auto text = [&](size_t i) { return a.has(i) ? std::optional<std::string>(a.str(i)) : std::nullopt; };
        return rt::make<BMFontInfo>(text(0), a.integer(1), a.flag(2), a.flag(3), text(4), a.flag(5), a.integer(6),
                                    a.flag(7), a.integer(8), rt::Ref<BMFontPadding>(a.object<BMFontPadding>(9)),
                                    rt::Ref<BMFontSpacing>(a.object<BMFontSpacing>(10)), a.integer(11), a.flag(12));
    });
    r.field("face", &BMFontInfo::face);
    r.field("size", &BMFontInfo::size);
    r.field("bold", &BMFontInfo::bold);
    r.field("italic", &BMFontInfo::italic);
    r.field("charset", &BMFontInfo::charset);
    r.field("unicode", &BMFontInfo::unicode);
    r.field("stretchH", &BMFontInfo::stretchH);
    r.field("smooth", &BMFontInfo::smooth);
    r.field("aa", &BMFontInfo::aa);
    r.field("padding", &BMFontInfo::padding);
    r.field("spacing", &BMFontInfo::spacing);
    r.field("outline", &BMFontInfo::outline);
    r.field("fixedHeight", &BMFontInfo::fixedHeight);
    r.staticMethod("fromText", &BMFontInfo::fromText);
    r.staticMethod("fromXml", [](const rt::Ref<rt::Xml>& x) { return BMFontInfo::fromXml(rt::deref(x)); });
    r.staticMethod("fromBytes", [](rt::BytesInput* input) { return BMFontInfo::fromBytes(rt::deref(input)); });
    r.method("toString", [](BMFontInfo*) { return std::string("BMFontInfo"); });
}
