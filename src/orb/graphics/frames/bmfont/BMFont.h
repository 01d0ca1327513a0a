#pragma once

#include <optional>
#include <string>
#include <vector>

#include "orb/graphics/frames/bmfont/BMFontChar.h"
#include "orb/graphics/frames/bmfont/BMFontCommon.h"
#include "orb/graphics/frames/bmfont/BMFontInfo.h"
#include "orb/graphics/frames/bmfont/BMFontKerning.h"
#include "orb/graphics/frames/bmfont/BMFontPage.h"
#include "runtime/Bytes.h"

// An AngelCode bitmap-font description, read from its text, XML or binary (version 3) form. The
// record holds the blocks as read; it loads no texture. A block the source lacks is null (the
// text form always gives lists of pages and glyphs). Every failure is raised; no partial font is
// returned.
class BMFont : public rt::Object {
    RT_CLASS(BMFont);

public:
    using Pages = std::vector<rt::Ref<BMFontPage>>;
    using Chars = std::vector<rt::Ref<BMFontChar>>;
    using Kernings = std::vector<rt::Ref<BMFontKerning>>;

    BMFont(rt::Ref<BMFontInfo> info, rt::Ref<BMFontCommon> common, std::optional<Pages> pages,
           std::optional<Chars> chars, std::optional<Kernings> kerning)
        : info(std::move(info)), common(std::move(common)), pages(std::move(pages)), chars(std::move(chars)),
          kerning(std::move(kerning)) {}

    rt::Ref<BMFontInfo> info;
    rt::Ref<BMFontCommon> common;
    std::optional<Pages> pages;
    std::optional<Chars> chars;
    std::optional<Kernings> kerning;

    // Reads a source of any form: a parsed XML node, bytes, an asset id or the description text.
    static rt::Ref<BMFont> parse(const rt::Value& source);
    // The source's form (a BMFontFileType value); fails for a source of any other kind.
    static rt::Value guessType(const rt::Value& source);
    // XML with the root element when the text is an XML document with an element, else TEXT.
    static rt::Value detectFromText(const std::string& text);
    // Whether the bytes start with "BMF".
    static bool isValidBytes(const rt::Bytes& bytes);
    // The parsed document, or null when the text is not well-formed.
    static rt::Ref<rt::Xml> safeParseXML(const std::string& text);

    static rt::Ref<BMFont> fromText(const std::string& text);
    // Reads the `info`, `common`, `pages`, `chars` and optional `kernings` children of the node.
    static rt::Ref<BMFont> fromXml(const rt::Ref<rt::Xml>& node);
    static rt::Ref<BMFont> fromBytes(const rt::Ref<rt::Bytes>& bytes);
};
