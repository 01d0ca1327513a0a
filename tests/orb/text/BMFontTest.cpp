/*
 * Parses one font from its text, XML and binary descriptions and checks that the records come out
 * equal, then tests the layers beneath: the attribute walk over a text line, the record readers,
 * and the XML attribute and element lookups. Much of it fixes what happens on missing, malformed
 * or repeated input, where a reader may fall back silently, log a warning or raise an error.
 * firstWarning and errorOf tell these outcomes apart, so the expected messages are compared word
 * for word. The last test reaches the same parser through class, method and field names.
 */
#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "BMFontFixture.h"
#include "orb/graphics/frames/bmfont/AttribAccess.h"
#include "orb/graphics/frames/bmfont/BMFontFileType.h"
#include "orb/graphics/frames/bmfont/BMFontUtil.h"
#include "orb/graphics/frames/bmfont/BMFontXml.h"
#include "orb/graphics/frames/bmfont/NodeAccess.h"
#include "orb/system/OrbAngelCodeAsset.h"
#include "platform/assets/Assets.h"
#include "runtime/ClassInfo.h"

namespace {

using namespace bmfont_test;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Unwraps the guessed enum value to its index, which can be compared with the *_INDEX constants.
int32_t formOf(const rt::Value& source) { return BMFont::guessType(source).asEnumValue()->index; }

TEST(BMFontForms, EveryFormGivesTheSameFont) {
    const std::string text = fixture("font.fnt"), xml = fixture("font.xml");
    const rt::Ref<rt::Bytes> binary = binaryFont().make();
    EXPECT_EQ(formOf(rt::Value(text)), BMFontFileType::TEXT_INDEX);
    EXPECT_EQ(formOf(rt::Value(xml)), BMFontFileType::XML_INDEX);
    EXPECT_EQ(formOf(rt::Value(binary)), BMFontFileType::BINARY_INDEX);
    // XML handed over as raw bytes is still recognised as XML, so the form follows from the
    // content and not from the argument's type.
    EXPECT_EQ(formOf(rt::Value(rt::make<rt::Bytes>(std::vector<uint8_t>(xml.begin(), xml.end())))),
              BMFontFileType::XML_INDEX);

    const rt::Ref<BMFont> fromText = BMFont::parse(rt::Value(text));
    // Fatal on a mismatch, since the third glyph is indexed below.
    ASSERT_EQ(fromText->chars->size(), 3u);
    EXPECT_EQ(fromText->info->face, "Test Sans");
    EXPECT_EQ(fromText->common->lineHeight, 18);
    EXPECT_EQ((*fromText->chars)[2]->letter, " ");
    EXPECT_EQ((*fromText->kerning)[0]->amount, -2);

    // Every "\n" becomes "\r\n", to show that a carriage return at a line's end does not leak into
    // the last value.
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The text font is the reference for the XML string, the already parsed XML document, the
    // bytes and the CRLF text. They go through OrbAngelCodeAsset::parse, so this entry point is
    // covered along with BMFont::parse.
    for (const rt::Value& source :
         {rt::Value(xml), rt::Value(rt::Xml::parse(xml)), rt::Value(binary), rt::Value(crlf)}) {
        // Failures inside the helper point at the helper's own lines; the trace adds which form
        // was being compared.
        SCOPED_TRACE(formOf(source));
        expectSameFont(*fromText, *OrbAngelCodeAsset::parse(source));
    }
    // Glyphs read from bytes have no letter, unlike the text form, where the third glyph's letter
    // is a space.
    EXPECT_EQ((*BMFont::parse(rt::Value(binary))->chars)[0]->letter, std::nullopt);

    // An asset id is read from the asset, even when it would also be a description of its own.
    platform::Assets::registerLibrary(
        "bmfont", rt::make<platform::AssetLibrary>(std::string(TEST_FIXTURES) + "/bmfont",
                                                   std::vector<platform::AssetLibrary::Asset>{
                                                       {"font.xml", "font.xml", "TEXT", ""},
                                                       {"page id=5", "font.fnt", "TEXT", ""}}));
    expectSameFont(*fromText, *BMFont::parse(rt::Value("bmfont:font.xml")));
    // Three glyphs can only come from the file behind the id, as the id string itself describes
    // none.
    EXPECT_EQ(BMFont::parse(rt::Value("bmfont:page id=5"))->chars->size(), 3u);
    // The library was registered through a static call and would outlast this test. A failed
    // ASSERT in expectSameFont returns only from that helper, so this line is still reached.
    platform::Assets::unloadLibrary("bmfont");
}

TEST(BMFontForms, TextFormLines) {
    // Only the page line yields a record. "char" followed by a tab gives no glyph, the leading
    // space hides the kerning line, and the stated count of 9 adds nothing.
    const rt::Ref<BMFont> bare = BMFont::fromText("page id=0 file=\"a.png\"\nchar\tid=1\n\n kerning first=1\nchars count=9");
    EXPECT_FALSE(bare->info);
    EXPECT_FALSE(bare->common);
    EXPECT_EQ(bare->pages->size(), 1u);
    // Without glyphs the list is empty but not null, whereas kerning is null when no pair was
    // read.
    EXPECT_TRUE(bare->chars->empty());
    EXPECT_FALSE(bare->kerning);
    // A later info line replaces an earlier one.
    EXPECT_EQ(BMFont::fromText("info size=1\ninfo size=2")->info->size, 2);
    // A record converts to its bare class name, without its fields.
    EXPECT_EQ(rt::Value(bare->pages->front()).toString(), "BMFontPage");
}

TEST(BMFontText, AttributeWalk) {
    struct Case {
        const char* text;
        Pairs pairs;
    };
    // A key is the run of word characters, UTF-8 letters included, right before "=": in "a.b=1"
    // the dot cuts it down to "b". Quotes are stripped only when they close, so in a="open b=2 the
    // first value keeps its quote and ends at the space. Three quotes in a row give a value of one
    // quote. A word without "=" is skipped.
    const Case cases[] = {
        {"id=32   x=0 y=0", {{"id", "32"}, {"x", "0"}, {"y", "0"}}},
        {R"(face="Test Sans" size=32 bold=0)", {{"face", "Test Sans"}, {"size", "32"}, {"bold", "0"}}},
        {"", {}},
        {"count", {}},
        {"a.b=1", {{"b", "1"}}},
        {"spacing=1,1", {{"spacing", "1,1"}}},
        {R"(letter=""")", {{"letter", "\""}}},
        {R"(letter=" ")", {{"letter", " "}}},
        {"x= y=2", {{"x", ""}, {"y", "2"}}},
        {R"(x="")", {{"x", ""}}},
        {R"(a="open b=2)", {{"a", "\"open"}, {"b", "2"}}},
        {"w\xC3\xB6rt=\xC3\xBC stray z=1", {{"w\xC3\xB6rt", "\xC3\xBC"}, {"z", "1"}}},
        {"bad=\xFF\xFE ok=1", {{"ok", "1"}}},  // bytes that are no UTF-8 make no pair
    };
    for (const Case& c : cases) {
        Pairs found;
        BMFontUtil::forEachAttribute(c.text, [&](const std::string& k, const std::string& v) { found.emplace_back(k, v); });
        // Comparing vectors checks the order of the pairs as well as their content.
        EXPECT_EQ(found, c.pairs) << c.text;
    }
}

TEST(BMFontText, RecordDefaultsAndConversions) {
    // An empty line still gives a complete record. The numbers take the defaults below, while
    // padding and spacing are real objects that can be dereferenced.
    const rt::Ref<BMFontInfo> info = BMFontInfo::fromText("");
    EXPECT_EQ(info->face, std::nullopt);
    EXPECT_EQ(info->charset, std::nullopt);
    EXPECT_EQ(std::tie(info->size, info->stretchH, info->aa, info->outline), std::make_tuple(-1, 100, 1, 0));
    EXPECT_FALSE(info->bold || info->italic || info->unicode || info->smooth || info->fixedHeight);
    EXPECT_EQ(info->padding->left + info->spacing->y, 0);
    const rt::Ref<BMFontCommon> common = BMFontCommon::fromText("");
    EXPECT_EQ(std::tie(common->lineHeight, common->base, common->scaleW, common->scaleH, common->pages),
              std::make_tuple(-1, -1, 1, 1, 0));

    struct Number {
        const char* text;
        int32_t size;
    };
    // A value that is present but not a number gives 0, not the default of -1. Hexadecimal is
    // accepted, trailing characters are ignored ("12px" is 12), and values beyond 32 bits are
    // clamped to the nearest limit instead of wrapping.
    for (const Number& n : {Number{"big", 0}, Number{"0x20", 32}, Number{"-12", -12}, Number{"12px", 12},
                            Number{"99999999999", INT32_MAX}, Number{"-0x80000001", INT32_MIN}})
        EXPECT_EQ(BMFontInfo::fromText(std::string("size=") + n.text)->size, n.size) << n.text;
    struct Flag {
        const char* text;
        bool value;
    };
    // Of these values only "0" is false; the word "false" and an empty quoted value both count as
    // true.
    for (const Flag& f : {Flag{"false", true}, Flag{"1", true}, Flag{"\"\"", true}, Flag{"0", false}}) {
        EXPECT_EQ(BMFontInfo::fromText(std::string("bold=") + f.text)->bold, f.value) << f.text;
        EXPECT_EQ(BMFontCommon::fromText(std::string("packed=") + f.text)->packed, f.value) << f.text;
    }
    struct List {
        const char* text;
        std::vector<int32_t> padding, spacing;
    };
    // Entries are filled from the left. Missing or empty ones become 0 and surplus ones are
    // dropped: "1,2,3,4,5" gives padding 1,2,3,4 and spacing 1,2, while ",4" gives padding
    // 0,4,0,0.
    for (const List& l : {List{"1,2", {1, 2, 0, 0}, {1, 2}}, List{"1,2,3,4,5", {1, 2, 3, 4}, {1, 2}},
                          List{"3", {3, 0, 0, 0}, {3, 0}}, List{",4", {0, 4, 0, 0}, {0, 4}}}) {
        const auto p = BMFontPadding::fromString(std::string(l.text));
        const auto s = BMFontSpacing::fromString(std::string(l.text));
        EXPECT_EQ(std::vector<int32_t>({p->up, p->right, p->down, p->left}), l.padding) << l.text;
        EXPECT_EQ(std::vector<int32_t>({s->x, s->y}), l.spacing) << l.text;
    }

    // When a key is repeated the last one wins, so x is 4. The absent fields show that defaults
    // differ: y, page and chnl are -1, width and xadvance are 0.
    const rt::Ref<BMFontChar> glyph = BMFontChar::fromText("id=7 x=3 x=4");
    EXPECT_EQ(std::tie(glyph->id, glyph->x, glyph->y, glyph->width, glyph->xadvance, glyph->page, glyph->chnl),
              std::make_tuple(7, 4, -1, 0, 0, -1, -1));
    EXPECT_EQ(glyph->letter, std::nullopt);
    // The text reader sets -1 for a missing amount, whereas a record made directly starts at 0.
    EXPECT_EQ(BMFontKerning::fromText("first=1 second=2")->amount, -1);
    EXPECT_EQ(rt::make<BMFontKerning>()->amount, 0);
    EXPECT_EQ(BMFontPage::fromText("id=abc")->id, 0);

    // Unknown keys: pages and glyphs warn, kerning pairs and the header blocks say nothing.
    EXPECT_EQ(firstWarning([] { BMFontChar::fromText("id=1 foo=bar"); }), "Unexpected font char attribute: foo=bar");
    // Pages use the same wording as glyphs, "font char" included.
    EXPECT_EQ(firstWarning([] { BMFontPage::fromText("id=1 file=x up=2"); }), "Unexpected font char attribute: up=2");
    EXPECT_EQ(firstWarning([] { BMFontKerning::fromText("first=1 foo=bar"); }), "");
    EXPECT_EQ(firstWarning([] { BMFontInfo::fromText("letterSpacing=3"); }), "");
}

// parse returns the document node and element the root element inside it. The tests need both,
// because lookups answer differently on a document.
class BMFontXmlTest : public ::testing::Test {
protected:
    rt::Ref<rt::Xml> parse(const std::string& text) { return rt::Xml::parse(text); }
    rt::Ref<rt::Xml> element(const std::string& text) { return parse(text)->firstElement(); }
};

TEST_F(BMFontXmlTest, AttributeVariants) {
    using A = AttribAccess;
    // Same number rules as in the text form: leading digits count, a leading blank is skipped, and
    // text that starts with a letter gives 0.
    EXPECT_EQ(A::int_(*element(R"(<char id="7x"/>)"), "id"), 7);
    EXPECT_EQ(A::int_(*element(R"(<char id="x7"/>)"), "id"), 0);
    EXPECT_EQ(A::int_(*element(R"(<char id=" 0x1F"/>)"), "id"), 31);
    EXPECT_EQ(A::int_(*element(R"(<char id="-12"/>)"), "id"), -12);
    EXPECT_TRUE(A::bool_(*element(R"(<char b="false"/>)"), "b"));
    EXPECT_FALSE(A::bool_(*element(R"(<char b="0"/>)"), "b"));

    const rt::Ref<rt::Xml> bare = element("<char/>");
    // The suffix of the accessor decides what a missing attribute does: int_ raises, intSafe
    // returns the default silently, and intWarn logs before returning it.
    EXPECT_EQ(errorOf([&] { A::int_(*bare, "id"); }), "char is missing attribute id");
    EXPECT_EQ(firstWarning([&] { EXPECT_EQ(A::intSafe(*bare, "id", -1), -1); }), "");
    EXPECT_EQ(firstWarning([&] { A::intWarn(*bare, "id", -1); }), "char is missing attribute id");
    // Outside firstWarning the warning is only logged, so the default can be checked here.
    EXPECT_EQ(A::intWarn(*bare, "id", -1), -1);
    EXPECT_EQ(A::boolError(*bare, "b", true), true);
    std::string reported;
    // stringHelper passes the message to the callback and then returns the fallback, provided the
    // callback itself returns.
    EXPECT_EQ(A::stringHelper(*bare, "s", [&](const std::string& m) { reported = m; }, "back"), "back");
    EXPECT_EQ(reported, "char is missing attribute s");

    const rt::Ref<rt::Xml> document = parse("<font/>");
    // A document node has no attributes. Reading or testing for one raises an error, but
    // stringSafe still gives its default.
    EXPECT_EQ(errorOf([&] { A::string_(*document, "face"); }), "Cannot access document attribute face");
    EXPECT_EQ(A::stringSafe(*document, "face", std::nullopt), std::nullopt);
    EXPECT_EQ(errorOf([&] { BMFontXml::has(*document, "id"); }), "Cannot access document attribute id");
    EXPECT_TRUE(BMFontXml::has(*element(R"(<char id="1"/>)"), "id"));
    EXPECT_FALSE(BMFontXml::has(*bare, "id"));
}

TEST_F(BMFontXmlTest, ElementLookups) {
    // The ids are out of order and another element sits between them, to show that nodes() filters
    // by name and keeps document order without sorting.
    const rt::Ref<rt::Xml> document = parse(R"(<font><pages><page id="2"/><x/><page id="0"/><page id="1"/></pages></font>)");
    EXPECT_EQ(errorOf([&] { NodeAccess::get(*document, "info"); }), "Document is missing element info");
    const rt::Ref<rt::Xml> root = document->firstElement();
    EXPECT_EQ(errorOf([&] { NodeAccess::get(*root, "info"); }), "font is missing element info");
    // The inner EXPECT runs while warnings raise, so one call checks both the null result and the
    // silence.
    EXPECT_EQ(firstWarning([&] { EXPECT_FALSE(NodeAccess::getSafe(*root, "info")); }), "");
    EXPECT_EQ(firstWarning([&] { NodeAccess::getWarn(*root, "info"); }), "font is missing element info");
    EXPECT_FALSE(BMFontXml::hasNode(*root, "kernings"));
    const rt::Ref<rt::Xml> pages = NodeAccess::get(*root, "pages");
    std::vector<int32_t> ids;
    for (const rt::Ref<rt::Xml>& page : BMFontXml::nodes(*pages, "page")) ids.push_back(AttribAccess::int_(*page, "id"));
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 0, 1}));
    EXPECT_EQ(BMFontXml::name(*document), "Document");
    // The node checked is the text inside <a>, which is neither a document nor an element.
    EXPECT_EQ(errorOf([&] { BMFontXml::check(parse("<a>text</a>")->firstElement()->firstChild()); }),
              "Invalid nodeType PCData");
}

TEST_F(BMFontXmlTest, RecordReaders) {
    // The unreadable stretchH becomes 0, while the absent aa keeps its default of 1. The missing
    // charset is only logged here and stays null.
    const rt::Ref<BMFontInfo> info = BMFontInfo::fromXml(*element(R"(<info face="F" size="9" stretchH="abc"/>)"));
    EXPECT_EQ(info->charset, std::nullopt);
    EXPECT_EQ(std::tie(info->size, info->stretchH, info->aa), std::make_tuple(9, 0, 1));
    // bold, italic and smooth are read before charset and say nothing.
    EXPECT_EQ(firstWarning([&] { BMFontInfo::fromXml(*element(R"(<info face="F" size="9"/>)")); }),
              "info is missing attribute charset");
    // face is required in XML, unlike in the text form, where leaving it out gives null.
    EXPECT_EQ(errorOf([&] { BMFontInfo::fromXml(*element(R"(<info size="9"/>)")); }), "info is missing attribute face");
    const rt::Ref<BMFontCommon> common = BMFontCommon::fromXml(*element(R"(<common lineHeight="32" base="1" scaleW="2" scaleH="3"/>)"));
    EXPECT_EQ(std::tie(common->lineHeight, common->pages, common->packed), std::make_tuple(32, 0, false));
    EXPECT_EQ(firstWarning([&] { BMFontCommon::fromXml(*element(R"(<common lineHeight="32"/>)")); }),
              "common is missing attribute base");
    EXPECT_EQ(errorOf([&] { BMFontChar::fromXml(*element(R"(<char id="1" y="2"/>)")); }), "char is missing attribute x");
    // The offsets and the advance are missing here too, yet the first warning is about the page.
    EXPECT_EQ(firstWarning([&] { BMFontChar::fromXml(*element(R"(<char id="1" x="0" y="0" width="1" height="1"/>)")); }),
              "char is missing attribute page");
    const rt::Ref<BMFontChar> glyph = BMFontChar::fromXml(*element(R"(<char id="1" x="0" y="0" width="1" height="1" page="0" chnl="15"/>)"));
    EXPECT_EQ(std::tie(glyph->xoffset, glyph->xadvance), std::make_tuple(0, 0));

    // The description's root: no kernings gives null, an empty kernings element an empty list.
    const std::string body = fixture("font.xml");
    // Relies on the fixture indenting its kernings element by two spaces and holding it last in
    // the root, so that cutting there and closing the root leaves well-formed XML.
    const std::string without = body.substr(0, body.find("  <kernings")) + "</font>";
    EXPECT_FALSE(BMFont::parse(rt::Value(without))->kerning);
    const std::string empty = body.substr(0, body.find("  <kernings")) + "<kernings/></font>";
    EXPECT_TRUE(BMFont::parse(rt::Value(empty))->kerning->empty());
    // The root element given itself is read from its own first child.
    EXPECT_EQ(errorOf([&] { BMFont::parse(rt::Value(parse(body)->firstElement())); }), "info is missing element info");
    EXPECT_EQ(errorOf([&] { BMFont::parse(rt::Value(parse("<font><pages/></font>"))); }), "font is missing element info");
    // With no child to descend into, only the fact that an error is raised is checked, not its
    // text.
    EXPECT_NE(errorOf([&] { BMFont::parse(rt::Value(parse("<font/>")->firstElement())); }), "");
}

TEST(BMFontNames, ReachableByName) {
    // These are full dotted names passed as strings, so renaming or moving a class breaks this
    // lookup without any compile error.
    for (const char* name : {"orb.graphics.frames.bmfont.BMFont", "orb.graphics.frames.bmfont.BMFontInfo",
                             "orb.graphics.frames.bmfont.BMFontCommon", "orb.graphics.frames.bmfont.BMFontPadding",
                             "orb.graphics.frames.bmfont.BMFontSpacing", "orb.graphics.frames.bmfont.BMFontPage",
                             "orb.graphics.frames.bmfont.BMFontChar", "orb.graphics.frames.bmfont.BMFontKerning",
                             "orb.graphics.frames.bmfont.BMFontUtil", "orb.system._OrbAssets.OrbAngelCodeAsset_Impl_"})
        EXPECT_TRUE(rt::ClassInfo::byName(name)) << name;
    // Enums are looked up through EnumInfo, not ClassInfo.
    EXPECT_TRUE(rt::EnumInfo::byName("orb.graphics.frames.bmfont.BMFontFileType"));
    // A script reads a font by class name and walks its records by field name.
    const rt::Value asset(rt::ClassInfo::byName("orb.system._OrbAssets.OrbAngelCodeAsset_Impl_"));
    // The call goes by method name with boxed arguments, and the result is read by field name
    // only, without the C++ types.
    const rt::Value font = rt::callMethod(asset, "parse", std::array{rt::Value(fixture("font.fnt"))});
    EXPECT_EQ(rt::getField(rt::getField(font, "common"), "base"), rt::Value(14));
    // The second glyph is id 66, whose advance is 8.
    EXPECT_EQ(rt::getField(rt::getField(font, "chars").asArray()->items[1], "xadvance"), rt::Value(8));
}

}  // namespace
