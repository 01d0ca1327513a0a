// The chart editor's grid colour themes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ChartEditorGame.h"
#include "orb/graphics/OrbGraphic.h"
#include "backend/CoolUtil.h"
#include "orb/util/OrbSharedObject.h"
#include "platform/display/BitmapData.h"
#include "runtime/Json.h"

namespace {

class ChartingStateThemes : public ChartEditorGame {
protected:
    // The song has to be in place before the editor opens, since the editor builds its grids from
    // it. A failed assertion here makes the test framework skip the test body, so the tests can
    // use the pointer unchecked.
    void SetUp() override {
        ChartEditorGame::SetUp();
        PlayState::SONG = rt::Json::parse(kFourSections);
        editor = open(rt::make<ChartingState>());
        ASSERT_NE(editor, nullptr);
    }
    // The grid's bitmap holds one pixel for each cell, so x and y count cells: (0, 0) and (1, 0)
    // give the two alternating colours.
    static uint32_t cell(const ChartingGridSprite& grid, int32_t x, int32_t y) {
        return grid.graphic->bitmap->getPixel32(x, y);
    }
    void setting(const char* key, const rt::Value& value) { rt::setField(editor->chartEditorSave->get_data(), key, value); }
    // The slot's file as it is on disk.
    static std::string stored() {
        // A file that cannot be opened yields an empty text, so a search in it finds nothing.
        std::ifstream in(OrbSharedObject::getPath(CoolUtil::getSavePath(), "chart_editor_data"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Does not own the state. A test that opens a second editor goes on with the pointer it gets
    // back from that.
    ChartingState* editor = nullptr;
};

TEST_F(ChartingStateThemes, StartsWithTheDefaultLook) {
    EXPECT_EQ(editor->bg->color & 0xFFFFFF, 0x303030u);
    // The cast is needed because a full alpha byte makes the stored 32-bit value negative.
    EXPECT_EQ(editor->gridColors->get(0).toInt(), int32_t(0xFFDFDFDF));
    EXPECT_EQ(editor->gridColorsOther->get(1).toInt(), int32_t(0xFF4A4A4A));
    EXPECT_EQ(cell(*editor->gridBg, 0, 0), 0xFFDFDFDFu);
}

TEST_F(ChartingStateThemes, ABuiltInThemeRedrawsEveryGridAndIsSaved) {
    editor->changeTheme("dark");
    EXPECT_EQ(editor->theme, "dark");
    EXPECT_EQ(editor->bg->color & 0xFFFFFF, 0x222222u);
    EXPECT_EQ(cell(*editor->gridBg, 0, 0), 0xFF3F3F3Fu);
    EXPECT_EQ(cell(*editor->gridBg, 1, 0), 0xFF2F2F2Fu);
    EXPECT_EQ(cell(*editor->prevGridBg, 0, 0), 0xFF1F1F1Fu);
    EXPECT_EQ(cell(*editor->nextGridBg, 1, 0), 0xFF111111u);
    EXPECT_EQ(rt::getField(editor->chartEditorSave->get_data(), "theme").toString(), "dark");
    EXPECT_NE(stored().find("dark"), std::string::npos);

    // The same theme again sets the colours but keeps the grids as they are.
    const OrbGraphic* before = editor->gridBg->graphic.get();
    editor->changeTheme("dark");
    EXPECT_EQ(editor->gridBg->graphic.get(), before);
    // The second argument turns saving off: the colours change on screen, but the file keeps the
    // earlier theme.
    editor->changeTheme("qweave", false);
    EXPECT_EQ(editor->bg->color & 0xFFFFFF, 0x673AB7u);
    EXPECT_EQ(stored().find("qweave"), std::string::npos) << "not flushed";
}

TEST_F(ChartingStateThemes, AnUnknownNameIsKeptAndLooksLikeTheDefault) {
    editor->changeTheme("dark");
    editor->changeTheme("Light");
    EXPECT_EQ(editor->theme, "Light");
    // Names are matched with their case, so "Light" is not "light". The background tells them
    // apart, 303030 against A0A0A0, since the first grid cell is DFDFDF in both.
    EXPECT_EQ(editor->bg->color & 0xFFFFFF, 0x303030u);
    EXPECT_EQ(cell(*editor->gridBg, 0, 0), 0xFFDFDFDFu);
}

TEST_F(ChartingStateThemes, TheCustomThemeReadsItsColourTexts) {
    struct Case {
        const char* background;
        uint32_t color;
    };
    // A 0x or # prefix, no prefix at all and surrounding white space are all accepted. Text that
    // gives no colour turns white instead of keeping the last colour.
    for (const Case& c : {Case{"0x00FF00", 0x00FF00}, Case{"ff0000", 0xFF0000}, Case{"zzz", 0xFFFFFF},
                          Case{"\t#0000FF\n", 0x0000FF}, Case{"", 0xFFFFFF}}) {
        setting("customBgColor", std::string(c.background));
        editor->changeTheme("custom");
        EXPECT_EQ(editor->bg->color & 0xFFFFFF, c.color) << c.background;
    }
    // White space is only forgiven around the digits: the first text has spaces between them and
    // comes out white, while its neighbour is still read.
    setting("customGridColors", rt::make<rt::Array>(std::initializer_list<rt::Value>{" DF DF DF", "BFBFBF"}));
    setting("customNextGridColors", rt::make<rt::Array>(std::initializer_list<rt::Value>{"112233", 5}));
    editor->changeTheme("custom");
    EXPECT_EQ(cell(*editor->gridBg, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(cell(*editor->gridBg, 1, 0), 0xFFBFBFBFu);
    EXPECT_EQ(cell(*editor->nextGridBg, 0, 0), 0xFF112233u);
    EXPECT_EQ(cell(*editor->nextGridBg, 1, 0), 0xFFFFFFFFu) << "what is not text is white";
    // Something that is not a list at all.
    setting("customGridColors", 7);
    editor->changeTheme("custom");
    EXPECT_EQ(cell(*editor->gridBg, 0, 0), 0xFFFFFFFFu);
}

TEST_F(ChartingStateThemes, TheStoredThemeIsAppliedAtCreation) {
    editor->changeTheme("light");
    ChartingState* again = open(rt::make<ChartingState>());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->theme, "light");
    // The background is what proves the stored theme was applied, because the grid cell below has
    // this colour in the default look too.
    EXPECT_EQ(again->bg->color & 0xFFFFFF, 0xA0A0A0u);
    EXPECT_EQ(cell(*again->gridBg, 0, 0), 0xFFDFDFDFu);
}

}  // namespace
