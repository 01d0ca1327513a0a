/*
 * Reads fixture files and builds a binary description byte by byte through chained FontBytes
 * calls, so the font of the text and XML fixtures also exists in a third form. errorOf turns a
 * raised rt::Error into its message, and firstWarning builds on it by switching the shared warning
 * style to raising for the length of one call. expectSameFont takes two parsed fonts, whatever
 * form they came from, and reports each compared field that differs as a test failure.
 */
#pragma once

// Helpers of the AngelCode font tests: the fixture descriptions, a writer of the binary form,
// the first warning a read logs, and a field-by-field comparison of two fonts.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "orb/graphics/frames/bmfont/BMFont.h"
#include "orb/system/debug/log/LogStyle.h"
#include "runtime/Error.h"

namespace bmfont_test {

// Binary mode keeps the stored line ends as they are. A file that cannot be opened gives an empty
// string, not an error.
inline std::string fixture(const std::string& name) {
    std::ifstream in(std::string(TEST_FIXTURES) + "/bmfont/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The message of the rt::Error that `run` raises; "" when it raises none.
inline std::string errorOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const rt::Error& e) {
        return e.value().toString();
    }
    return "";
}

// The first warning that `run` logs (the warning style raises it, which ends the run); "" when
// it logs none.
inline std::string firstWarning(const std::function<void()>& run) {
    // The style object is shared by all logging, so the flag is cleared again after the run and
    // later warnings are only logged.
    LogStyle::WARNING->throwException = true;
    const std::string raised = errorOf(run);
    LogStyle::WARNING->throwException = false;
    const std::string prefix = "[WARNING] ";
    // An error raised without the prefix also gives "", so an empty result means no warning was
    // raised, not that `run` succeeded.
    return raised.rfind(prefix, 0) == 0 ? raised.substr(prefix.size()) : "";
}

// Little-endian bytes of a binary description.
struct FontBytes {
    std::vector<uint8_t> data;

    FontBytes& u8(int v) { return data.push_back(uint8_t(v)), *this; }
    // Shifting before masking keeps negative values in two's complement: -2 becomes FE FF.
    FontBytes& u16(int v) { return u8(v & 0xFF).u8(v >> 8 & 0xFF); }
    // Going through uint32_t keeps the sign bit out of the shift, and the low half is written
    // first.
    FontBytes& i32(int32_t v) { return u16(int(uint32_t(v) & 0xFFFF)).u16(int(uint32_t(v) >> 16)); }
    // The closing zero byte counts as content, so a block's computed size includes it.
    FontBytes& text(const std::string& s) {
        data.insert(data.end(), s.begin(), s.end());
        return u8(0);
    }
    FontBytes& bytes(const FontBytes& more) {
        data.insert(data.end(), more.data.begin(), more.data.end());
        return *this;
    }
    // A block: its type id, a size word (the content's size unless given) and its content.
    FontBytes& block(int type, const FontBytes& content, std::optional<int32_t> size = std::nullopt) {
        // An explicit size may disagree with the content, which is still written whole.
        return u8(type).i32(size.value_or(int32_t(content.data.size()))).bytes(content);
    }
    // One record is 20 bytes: a four-byte id, seven two-byte fields and two single bytes.
    FontBytes& glyph(int32_t id, int x, int y, int w, int h, int xoffset, int yoffset, int xadvance, int page, int chnl) {
        return i32(id).u16(x).u16(y).u16(w).u16(h).u16(xoffset).u16(yoffset).u16(xadvance).u8(page).u8(chnl);
    }
    FontBytes& kerning(int32_t first, int32_t second, int amount) { return i32(first).i32(second).u16(amount); }

    rt::Ref<rt::Bytes> make() const { return rt::make<rt::Bytes>(data); }
};

inline FontBytes header(int version = 3) { return FontBytes{}.u8('B').u8('M').u8('F').u8(version); }

// The blocks of the fixture font in the binary form.
inline FontBytes infoBlock() {
    // The values must stay equal to those in the text and XML fixtures, as the parsed fonts are
    // compared field by field. The content is 24 bytes: 14 fixed ones, then nine letters and the
    // zero.
    return FontBytes{}.u16(16).u8(0xE0).u8(0).u16(100).u8(1).u8(1).u8(2).u8(3).u8(4).u8(1).u8(1).u8(0).text("Test Sans");
}
inline FontBytes commonBlock() { return FontBytes{}.u16(18).u16(14).u16(64).u16(32).u16(1).u8(0).u8(1).u8(0).u8(0).u8(0); }
inline FontBytes charsBlock() {
    // The order matters: glyphs are compared by index, and the space has to stay third.
    return FontBytes{}
        .glyph(65, 0, 0, 8, 10, 0, 2, 9, 0, 15)
        .glyph(66, 10, 0, 7, 10, 1, 2, 8, 0, 15)
        .glyph(32, 20, 0, 0, 0, 0, 0, 4, 0, 15);
}
inline FontBytes binaryFont() {
    return header()
        .block(1, infoBlock())
        .block(2, commonBlock())
        .block(3, FontBytes{}.text("page_0.png"))
        .block(4, charsBlock())
        .block(5, FontBytes{}.kerning(65, 66, -2));
}

inline void expectSameFont(const BMFont& a, const BMFont& b) {
    // An ASSERT here leaves only this function, so the caller carries on after a failure. These
    // checks guard the dereferences below.
    ASSERT_TRUE(a.info && b.info && a.common && b.common);
    const BMFontInfo &i = *a.info, &j = *b.info;
    EXPECT_EQ(i.face, j.face);
    EXPECT_EQ(i.size, j.size);
    EXPECT_EQ(std::tie(i.bold, i.italic, i.unicode, i.smooth, i.fixedHeight),
              std::tie(j.bold, j.italic, j.unicode, j.smooth, j.fixedHeight));
    EXPECT_EQ(i.charset, j.charset);
    EXPECT_EQ(std::tie(i.stretchH, i.aa, i.outline), std::tie(j.stretchH, j.aa, j.outline));
    EXPECT_EQ(std::tie(i.padding->up, i.padding->right, i.padding->down, i.padding->left),
              std::tie(j.padding->up, j.padding->right, j.padding->down, j.padding->left));
    EXPECT_EQ(std::tie(i.spacing->x, i.spacing->y), std::tie(j.spacing->x, j.spacing->y));
    const BMFontCommon &c = *a.common, &d = *b.common;
    EXPECT_EQ(std::tie(c.lineHeight, c.base, c.scaleW, c.scaleH, c.pages, c.packed),
              std::tie(d.lineHeight, d.base, d.scaleW, d.scaleH, d.pages, d.packed));
    EXPECT_EQ(std::tie(c.alphaChnl, c.redChnl, c.greenChnl, c.blueChnl),
              std::tie(d.alphaChnl, d.redChnl, d.greenChnl, d.blueChnl));
    // Both fonts need all three lists. A font whose kerning is null fails here, even against
    // another one without kerning.
    ASSERT_TRUE(a.pages && b.pages && a.chars && b.chars && a.kerning && b.kerning);
    ASSERT_EQ(a.pages->size(), b.pages->size());
    for (size_t p = 0; p < a.pages->size(); ++p) {
        EXPECT_EQ((*a.pages)[p]->id, (*b.pages)[p]->id);
        EXPECT_EQ((*a.pages)[p]->file, (*b.pages)[p]->file);
    }
    ASSERT_EQ(a.chars->size(), b.chars->size());
    for (size_t g = 0; g < a.chars->size(); ++g) {
        // The glyph's letter is left out of the comparison, because the binary form carries none
        // while the text form can.
        const BMFontChar &x = *(*a.chars)[g], &y = *(*b.chars)[g];
        EXPECT_EQ(std::tie(x.id, x.x, x.y, x.width, x.height, x.xoffset, x.yoffset, x.xadvance, x.page, x.chnl),
                  std::tie(y.id, y.x, y.y, y.width, y.height, y.xoffset, y.yoffset, y.xadvance, y.page, y.chnl))
            << "glyph " << g;
    }
    ASSERT_EQ(a.kerning->size(), b.kerning->size());
    for (size_t k = 0; k < a.kerning->size(); ++k) {
        const BMFontKerning &x = *(*a.kerning)[k], &y = *(*b.kerning)[k];
        EXPECT_EQ(std::tie(x.first, x.second, x.amount), std::tie(y.first, y.second, y.amount));
    }
}

}  // namespace bmfont_test
