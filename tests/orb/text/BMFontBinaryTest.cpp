/*
 * Feeds hand-built binary font data to the BMFont parser and compares the decoded fields, the
 * warnings and the error texts. A file is a header followed by blocks, each a type byte, a 32-bit
 * size and its content, and the FontBytes builder can declare a size that differs from the
 * content. The first tests pin down how numbers, flags and names are decoded and how versions are
 * treated. The last one gives damaged data and expects an error text or a normal read, with no
 * other exception getting out.
 */
#include <random>
#include <string>

#include "BMFontFixture.h"
#include "orb/system/OrbAngelCodeAsset.h"

namespace {

using namespace bmfont_test;

rt::Ref<BMFont> read(const FontBytes& bytes) { return BMFont::fromBytes(bytes.make()); }

TEST(BMFontBinary, FieldEncodings) {
    struct Info {
        int flags, charset, sizeLow, sizeHigh;
        bool smooth, unicode, italic, bold, fixedHeight;
        const char* charsetText;
        int32_t size;
    };
    // The size is a signed 16-bit number with its low byte first: F6 FF is -10 and 00 01 is 256.
    // Flags 0xF8 set all five properties and 0x07 none, so the low three bits are ignored, while
    // 0x20 alone is italic. Charset 0 gives an empty text, and 0xE9 becomes the two UTF-8 bytes C3
    // A9.
    for (const Info& c : {Info{0xF8, 0, 0xF6, 0xFF, true, true, true, true, true, "", -10},
                          Info{0x07, 65, 0x10, 0x00, false, false, false, false, false, "A", 16},
                          Info{0x20, 0xE9, 0x00, 0x01, false, false, true, false, false, "\xC3\xA9", 256}}) {
        // The run from 1 to 7 fills the four paddings, the two spacings and the outline, so a
        // shifted read would show up in the comparison below. The last byte, 0xAB, must not turn
        // up in the face.
        const FontBytes content = FontBytes{}.u8(c.sizeLow).u8(c.sizeHigh).u8(c.flags).u8(c.charset).u16(100).u8(1)
                                      .u8(1).u8(2).u8(3).u8(4).u8(5).u8(6).u8(7).u8(0xAB);  // 15 bytes: no name
        const rt::Ref<BMFontInfo> info = read(header().block(1, content))->info;
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(std::tie(info->smooth, info->unicode, info->italic, info->bold, info->fixedHeight),
                  std::tie(c.smooth, c.unicode, c.italic, c.bold, c.fixedHeight));
        EXPECT_EQ(info->charset, c.charsetText);
        EXPECT_EQ(info->size, c.size);
        EXPECT_EQ(info->face, "");
        EXPECT_EQ(std::tie(info->padding->up, info->padding->left, info->spacing->y, info->outline),
                  std::make_tuple(1, 4, 6, 7));
    }

    // 0x8000 has to read as 32768, which a signed 16-bit read would turn negative.
    FontBytes common = FontBytes{}.u16(1).u16(2).u16(0x8000).u16(4).u16(5).u8(0x01).u8(6).u8(7).u8(8).u8(9);
    const rt::Ref<BMFontCommon> c = read(header().block(2, common))->common;
    EXPECT_EQ(std::tie(c->lineHeight, c->scaleW, c->pages, c->packed, c->blueChnl), std::make_tuple(1, 32768, 5, true, 9));
    // Five 16-bit numbers come first, so index 10 is the flag byte. 0xFE sets every bit but the
    // lowest, the one that means packed.
    common.data[10] = 0xFE;
    EXPECT_FALSE(read(header().block(2, common))->common->packed);
    // The size of this block must match exactly, so a single extra byte is refused.
    EXPECT_EQ(errorOf([&] { read(header().block(2, common.u8(0))); }),
              "Invalid block size for common block. Expected 15 got 16");

    const rt::Ref<BMFont> lists = read(header()
                                           .block(3, FontBytes{}.text("ab\xC3\xA9").text("cd"))
                                           .block(4, FontBytes{}.glyph(-1, 0xFFFF, 1, 2, 3, 0xFFFF, 4, 5, 255, 6))
                                           .block(5, FontBytes{}.kerning(1, 2, 0xFFFF)));
    ASSERT_EQ(lists->pages->size(), 2u);
    // Page names end at a zero byte, and their ids are not stored but counted from 0 in the order
    // of the names.
    EXPECT_EQ(std::tie((*lists->pages)[0]->id, *(*lists->pages)[0]->file), std::make_tuple(0, std::string("ab\xC3\xA9")));
    EXPECT_EQ(std::tie((*lists->pages)[1]->id, *(*lists->pages)[1]->file), std::make_tuple(1, std::string("cd")));
    const BMFontChar& g = *(*lists->chars)[0];
    // The same bytes FF FF mean 65535 for x, which is unsigned, and -1 for xoffset, which is
    // signed.
    EXPECT_EQ(std::tie(g.id, g.x, g.xoffset, g.page, g.chnl), std::make_tuple(-1, 65535, -1, 255, 6));
    EXPECT_EQ((*lists->kerning)[0]->amount, -1);
    // Blocks that do not occur leave their fields null rather than filled with defaults.
    EXPECT_FALSE(lists->info || lists->common);

    // A glyph block of 30 reads two whole records; a size of 0 or below reads nothing after it.
    const FontBytes two = FontBytes{}.glyph(1, 0, 0, 0, 0, 0, 0, 0, 0, 0).glyph(2, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // A record takes 20 bytes, so the second one begins at 20, still below the declared 30, and is
    // read to its end at 40.
    EXPECT_EQ(read(header().block(4, two, 30))->chars->size(), 2u);
    EXPECT_TRUE(read(header().block(4, FontBytes{}, -4))->chars->empty());
    // An unknown type id is passed over alone; a later block of a type replaces the earlier.
    const rt::Ref<BMFont> skipped = read(header().block(5, FontBytes{}.kerning(1, 2, 3)).u8(9).block(5, FontBytes{}));
    // The first kerning block holds a pair and the last one none, so an empty list shows the
    // replacement. It also shows that the lone 9 used up only its own byte; had a size been read
    // after it, the following block would have been missed.
    EXPECT_TRUE(skipped->kerning->empty());
}

TEST(BMFontBinary, HeaderAndVersion) {
    // The data starts like XML: '<' is 60 where the 'B' of the signature, 66, is due.
    EXPECT_EQ(errorOf([] { BMFont::fromBytes(rt::make<rt::Bytes>(std::vector<uint8_t>{'<', 'f'})); }),
              "Invalid binary .fnt file. Found 60, expected 66");
    // The signature is complete here but the version byte after it is not there.
    EXPECT_NE(errorOf([] { read(FontBytes{}.u8('B').u8('M').u8('F')); }).find("end of data"), std::string::npos);
    // An older version only warns and is still read, while a newer one passes silently.
    EXPECT_EQ(firstWarning([] { read(header(2)); }),
              "The BMFont parser is made to work on files with version 3. Using earlier versions can cause issues!");
    EXPECT_EQ(firstWarning([] { read(header(4)); }), "");
    EXPECT_FALSE(read(header(2))->chars);
    // Fewer than three bytes are never binary.
    EXPECT_FALSE(BMFont::isValidBytes(*FontBytes{}.u8('B').u8('M').make()));
    EXPECT_EQ(errorOf([] { BMFont::parse(rt::Value(5)); }), "Invalid OrbAngelCodeAsset: 5");
    EXPECT_EQ(errorOf([] { OrbAngelCodeAsset::parse(rt::Value()); }), "Invalid OrbAngelCodeAsset: null");
}

// Sizes and counts are checked against the data before anything is made: every bad file is
// refused with an error naming the fault.
TEST(BMFontBinary, HostileDataIsRefused) {
    struct Case {
        // The label names the case in failure output, and the message is only a part to be found
        // in the error, so long texts need not be given whole.
        const char* what;
        FontBytes bytes;
        const char* message;
    };
    const FontBytes glyph = FontBytes{}.glyph(1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // Most cases declare more than is there, such as 100000 glyphs with a single one present.
    // "last glyph past the end" is different: its 30 bytes are all present, but the second record
    // needs 40, so the fault appears only while reading that record. A negative info size fails
    // the same minimum of 15 as one that is too short.
    const Case cases[] = {
        {"huge info", header().u8(1).i32(INT32_MAX).bytes(infoBlock()),
         "Invalid block size for info block: 2147483647 bytes declared, 24 left"},
        {"short info", header().block(1, infoBlock(), 10), "Invalid block size for info block. Expected at least 15 got 10"},
        {"negative info", header().block(1, infoBlock(), -5), "Expected at least 15 got -5"},
        {"huge chars", header().block(4, glyph, 20 * 100000), "Invalid block size for chars block: 2000000 bytes"},
        {"huge kerning", header().block(5, FontBytes{}.kerning(1, 2, 3), INT32_MAX), "Invalid block size for kerning pairs"},
        {"huge pages", header().block(3, FontBytes{}.text("a"), 1 << 30), "Invalid block size for pages block"},
        {"last glyph past the end", header().block(4, FontBytes{}.bytes(glyph).i32(2).i32(0).u16(0)),
         "Unexpected end of data: 2 bytes wanted"},
        {"glyph cut short", header().block(4, FontBytes{}.i32(1).u16(2), 20), "Invalid block size for chars block"},
        {"name without its zero", header().u8(3).i32(3).u8('a').u8('b').u8('c'), "Unexpected end of data"},
        {"truncated common", header().u8(2).i32(15).u16(1), "Unexpected end of data"},
        {"only a type id", header().u8(4), "Unexpected end of data"},
    };
    for (const Case& c : cases) {
        const std::string error = errorOf([&] { read(c.bytes); });
        EXPECT_NE(error, "") << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }

    // Every cut of a whole file and every single-byte change is read or refused with an error.
    const FontBytes whole = binaryFont();
    // Starts with an empty file and stops one byte short of the whole. The calls go through parse,
    // which also has to cope with cuts too short to be recognised as binary.
    for (size_t length = 0; length < whole.data.size(); ++length) {
        FontBytes cut;
        cut.data.assign(whole.data.begin(), whole.data.begin() + long(length));
        EXPECT_NO_THROW(errorOf([&] { BMFont::parse(rt::Value(cut.make())); })) << length;
    }
    // The fixed seed gives the same changes in every run, so a failing round can be repeated by
    // its number.
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        FontBytes changed = whole;
        // The first four bytes, signature and version, are left alone, so the change always falls
        // in the blocks and the parser gets past the header. The new value may happen to equal the
        // old one.
        changed.data[4 + random() % (changed.data.size() - 4)] = uint8_t(random());
        // A raised script error ends as the text errorOf returns, which is ignored here, so only
        // an exception of another kind fails the round.
        EXPECT_NO_THROW(errorOf([&] { read(changed); })) << round;
    }
}

}  // namespace
