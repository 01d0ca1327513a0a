/*
 * Turns a font source of any supported form into one BMFont record. `parse` asks `guessType` for a
 * tagged value that carries both the form and its payload, then hands the payload to the reader
 * for that form. The text reader goes line by line, the XML reader child by child, the binary
 * reader block by block. Each leaves the content of a block to that block's own class and builds
 * the record only at its end, so an error on the way leaves no half-filled font.
 */
#include "orb/graphics/frames/bmfont/BMFont.h"

#include "orb/OrbG.h"
#include "orb/graphics/frames/bmfont/BMFontFileType.h"
#include "orb/graphics/frames/bmfont/BMFontXml.h"
#include "orb/graphics/frames/bmfont/NodeAccess.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "platform/assets/Assets.h"
#include "runtime/Error.h"

namespace {

constexpr uint8_t kMagic[] = {66, 77, 70};  // "BMF"
constexpr int32_t kVersion = 3;

// The form of bytes: binary when they start with the magic, else that of their text.
rt::Value typeOfBytes(const rt::Ref<rt::Bytes>& bytes) {
    // The magic has to be tested first, because text detection accepts whatever it is given.
    return BMFont::isValidBytes(*bytes) ? BMFontFileType::BINARY(bytes) : BMFont::detectFromText(bytes->toString());
}

}  // namespace

rt::Ref<BMFont> BMFont::parse(const rt::Value& source) {
    // `form` refers into `type`, so `type` must stay alive until the switch is done.
    const rt::Value type = guessType(source);
    const rt::EnumValue& form = *type.asEnumValue();
    switch (form.index) {
        case BMFontFileType::TEXT_INDEX: return fromText(form.args[0].toString());
        case BMFontFileType::XML_INDEX: return fromXml(rt::Ref<rt::Xml>(form.args[0].as<rt::Xml>()));
        // The binary form is taken by `default`, so a form added to BMFontFileType would land here
        // unless it gets its own case.
        default: return fromBytes(rt::Ref<rt::Bytes>(form.args[0].as<rt::Bytes>()));
    }
}

rt::Value BMFont::guessType(const rt::Value& source) {
    // The payload is the first element inside the given node. When there is none the payload is
    // null, and `fromXml` raises the error.
    if (auto* xml = source.as<rt::Xml>()) return BMFontFileType::XML(xml->firstElement());
    if (auto* bytes = source.as<rt::Bytes>()) return typeOfBytes(rt::Ref<rt::Bytes>(bytes));
    if (source.isString()) {
        const std::string text = source.toString();
        // An existing asset id wins over reading the string as a description. Bytes are tried
        // before text because only they can reveal the binary form.
        if (!platform::Assets::exists(text)) return detectFromText(text);
        if (rt::Ref<rt::Bytes> bytes = platform::Assets::getBytes(text)) return typeOfBytes(bytes);
        return detectFromText(platform::Assets::getText(text).toString());
    }
    throw rt::Error(rt::Value("Invalid OrbAngelCodeAsset: " + source.toString()));
}

// Plain descriptions end up as TEXT whether the XML parse fails or yields a document without an
// element. TEXT is the fallback for everything else, so text with no known lines gives a font with
// null blocks and empty lists, not an error.
rt::Value BMFont::detectFromText(const std::string& text) {
    if (const rt::Ref<rt::Xml> document = safeParseXML(text))
        if (rt::Ref<rt::Xml> root = document->firstElement()) return BMFontFileType::XML(root);
    return BMFontFileType::TEXT(text);
}

bool BMFont::isValidBytes(const rt::Bytes& bytes) {
    // A missing byte counts as 0, which differs from each magic byte, so short input is refused
    // without reading past its end: for {66, 77} the third step compares 0 with 70.
    for (size_t i = 0; i < std::size(kMagic); ++i)
        if ((i < bytes.data.size() ? bytes.data[i] : 0) != kMagic[i]) return false;
    return true;
}

rt::Ref<rt::Xml> BMFont::safeParseXML(const std::string& text) {
    // Only runtime errors mean "not XML"; other exceptions pass through to the caller.
    try {
        return rt::Xml::parse(text);
    } catch (const rt::Error&) {
        return nullptr;
    }
}

rt::Ref<BMFont> BMFont::fromText(const std::string& text) {
    rt::Ref<BMFontInfo> info;
    rt::Ref<BMFontCommon> common;
    Pages pages;
    Chars chars;
    Kernings kerning;
    size_t start = 0;
    // The bound includes the size itself, so a text ending in a newline gives one last empty line,
    // skipped below for want of a space. Without a final newline, `end` is the size and `start`
    // then passes it, which ends the loop.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        // A line ending in "\r\n" leaves its "\r" out.
        const size_t cut = end > start && text[end - 1] == '\r' && end < text.size() ? end - 1 : end;
        const std::string_view line(text.data() + start, cut - start);
        start = end + 1;
        const size_t space = line.find(' ');
        if (space == std::string_view::npos) continue;
        const std::string_view keyword = line.substr(0, space);
        const std::string attributes(line.substr(space + 1));
        // Keywords must match whole: "chars count=2" gives "chars", matches no branch and is
        // dropped, so the lists grow by the lines present and not by a stated count. A second
        // `info` or `common` line replaces the first, while the other three add up.
        if (keyword == "info") info = BMFontInfo::fromText(attributes);
        else if (keyword == "common") common = BMFontCommon::fromText(attributes);
        else if (keyword == "page") pages.push_back(BMFontPage::fromText(attributes));
        else if (keyword == "char") chars.push_back(BMFontChar::fromText(attributes));
        else if (keyword == "kerning") kerning.push_back(BMFontKerning::fromText(attributes));
    }
    // With no kerning line the field stays null, as it does in `fromXml` without a `kernings`
    // element.
    std::optional<Kernings> pairs;
    if (!kerning.empty()) pairs = std::move(kerning);
    return rt::make<BMFont>(std::move(info), std::move(common), std::move(pages), std::move(chars), std::move(pairs));
}

rt::Ref<BMFont> BMFont::fromXml(const rt::Ref<rt::Xml>& node) {
    // This must precede the use of the node; `guessType` can pass on a null one.
    if (!node) throw rt::Error(rt::Value("The XML font source holds no element"));
    const rt::Xml& root = *BMFontXml::check(node);
    rt::Ref<BMFontInfo> info = BMFontInfo::fromXml(*NodeAccess::get(root, "info"));
    rt::Ref<BMFontCommon> common = BMFontCommon::fromXml(*NodeAccess::get(root, "common"));
    Pages pages = BMFontPage::listFromXml(*NodeAccess::get(root, "pages"));
    Chars chars = BMFontChar::listFromXml(*NodeAccess::get(root, "chars"));
    std::optional<Kernings> kerning;
    // The four blocks above are fetched without asking first, so they are required. Only
    // `kernings` is looked for beforehand.
    if (BMFontXml::hasNode(root, "kernings")) kerning = BMFontKerning::listFromXml(*NodeAccess::get(root, "kernings"));
    return rt::make<BMFont>(std::move(info), std::move(common), std::move(pages), std::move(chars), std::move(kerning));
}

rt::Ref<BMFont> BMFont::fromBytes(const rt::Ref<rt::Bytes>& bytes) {
    rt::BytesInput input(bytes);
    // The magic is read again although `guessType` has tested it: scripts can call this reader
    // directly, and the input has to move past these bytes to reach the version.
    for (const uint8_t expected : kMagic) {
        const int32_t found = input.readByte();
        if (found != expected)
            throw rt::Error(rt::Value("Invalid binary .fnt file. Found " + std::to_string(found) + ", expected " +
                                      std::to_string(expected)));
    }
    // Version 2 logs a warning and is read on with the same block readers; 3 and above pass
    // silently.
    if (input.readByte() < kVersion)
        OrbG::log->warn(rt::Value("The BMFont parser is made to work on files with version 3. Using earlier versions "
                                  "can cause issues!"));
    rt::Ref<BMFontInfo> info;
    rt::Ref<BMFontCommon> common;
    std::optional<Pages> pages;
    std::optional<Chars> chars;
    std::optional<Kernings> kerning;
    // Each turn takes one type id and lets that block's reader consume the rest. A reader must
    // stop exactly at its block's end, since the next byte is taken as an id. Blocks may come in
    // any order, and a repeated one replaces the earlier.
    while (input.bytesLeft() > 0) {
        switch (input.readByte()) {
            case 1: info = BMFontInfo::fromBytes(input); break;
            case 2: common = BMFontCommon::fromBytes(input); break;
            case 3: pages = BMFontPage::listFromBytes(input); break;
            case 4: chars = BMFontChar::listFromBytes(input); break;
            case 5: kerning = BMFontKerning::listFromBytes(input); break;
            default: break;  // an unknown type id is passed over alone
        }
    }
    return rt::make<BMFont>(std::move(info), std::move(common), std::move(pages), std::move(chars), std::move(kerning));
}

RT_REFLECT(BMFont, "orb.graphics.frames.bmfont.BMFont", rt::Object) {
    // Scripts pass the five parts by position, in the order of the C++ constructor.
    r.construct([](rt::Args a) {
        return rt::make<BMFont>(rt::Ref<BMFontInfo>(a.object<BMFontInfo>(0)),
                                rt::Ref<BMFontCommon>(a.object<BMFontCommon>(1)),
                                rt::Convert<std::optional<BMFont::Pages>>::fromValue(a.value(2)),
                                rt::Convert<std::optional<BMFont::Chars>>::fromValue(a.value(3)),
                                rt::Convert<std::optional<BMFont::Kernings>>::fromValue(a.value(4)));
    });
    r.field("info", &BMFont::info);
    r.field("common", &BMFont::common);
    r.field("pages", &BMFont::pages);
    r.field("chars", &BMFont::chars);
    r.field("kerning", &BMFont::kerning);
    r.staticMethod("parse", &BMFont::parse);
    r.staticMethod("guessType", &BMFont::guessType);
    r.staticMethod("detectFromText", &BMFont::detectFromText);
    r.staticMethod("isValidBytes", [](const rt::Ref<rt::Bytes>& bytes) { return BMFont::isValidBytes(rt::deref(bytes)); });
    r.staticMethod("safeParseXML", &BMFont::safeParseXML);
    r.staticMethod("fromText", &BMFont::fromText);
    r.staticMethod("fromXml", &BMFont::fromXml);
    r.staticMethod("fromBytes", &BMFont::fromBytes);
}
