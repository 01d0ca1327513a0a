#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <SDL.h>

#include "TextFixture.h"
#include "orb/graphics/atlas/OrbAtlas.h"
#include "orb/system/OrbAssets.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/text/OrbTextAlign.h"
#include "runtime/Error.h"

namespace {

using Text = TextFixture;
using platform::TextFormatAlign;

TEST_F(Text, RebuildsOnlyWhenMarked) {
    auto text = rt::make<OrbText>(0, 0, 0, std::string("abc"), 16);
    text->regenGraphic();
    const rt::Ref<OrbGraphic> first = text->graphic;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->key.value_or("").rfind("text", 0), 0u);
    EXPECT_FALSE(text->_regen);

    struct Case {
        const char* what;
        void (*change)(OrbText&);
        bool marks;
    };
    const Case cases[] = {
        {"same text", [](OrbText& t) { t.set_text("abc"); }, false},
        {"new text", [](OrbText& t) { t.set_text("xyz"); }, true},
        {"same size", [](OrbText& t) { t.set_size(t.get_size()); }, true},
        {"same bold", [](OrbText& t) { t.set_bold(false); }, false},
        {"border size without a style", [](OrbText& t) { t.set_borderSize(3); }, false},
        {"border colour without a style", [](OrbText& t) { t.set_borderColor(0xFF00FF00); }, false},
        {"a style", [](OrbText& t) { t.set_borderStyle(OrbTextBorderStyle::SHADOW); }, true},
        {"same style", [](OrbText& t) { t.set_borderStyle(OrbTextBorderStyle::SHADOW); }, false},
        {"quality clamped to the same", [](OrbText& t) { t.set_borderQuality(7); }, false},
        {"same word wrap", [](OrbText& t) { t.set_wordWrap(false); }, false},
    };
    for (const Case& c : cases) {
        text->regenGraphic();
        c.change(*text);
        EXPECT_EQ(text->_regen, c.marks) << c.what;
    }

    // A rebuild at the same size keeps the graphic; a longer text makes a fresh one and the old
    // one leaves the cache.
    text->set_fieldWidth(60);
    text->regenGraphic();
    const rt::Ref<OrbGraphic> kept = text->graphic;
    text->set_text("abd");
    text->regenGraphic();
    EXPECT_EQ(text->graphic, kept);
    text->set_text("a much longer text that wraps");
    text->regenGraphic();
    EXPECT_NE(text->graphic, kept);
    EXPECT_FALSE(OrbG::bitmap->get(*kept->key));
    EXPECT_TRUE(OrbG::bitmap->get(*text->graphic->key));
}

TEST_F(Text, BitmapFollowsTheField) {
    auto text = rt::make<OrbText>(0, 0, 0, std::nullopt, 16);
    EXPECT_EQ(text->get_text(), "");
    EXPECT_EQ(text->textField->text(), " ");
    EXPECT_TRUE(text->get_autoSize());
    EXPECT_FALSE(text->get_wordWrap());
    const int lineHeight = int(std::ceil(text->textField->textHeight()));
    EXPECT_GT(lineHeight, 0);
    EXPECT_EQ(bitmapOf(*text).height(), lineHeight + OrbText::VERTICAL_GUTTER);

    struct Case {
        double fieldWidth, fieldHeight;
        int width, height;  // -1: text height + gutter
        bool wordWrap, autoSize;
    };
    const Case cases[] = {
        {50, 0, 50, -1, true, false},
        {50.2, 20, 51, 20, true, false},
        {33, 19.5, 33, 20, true, false},
        {40, 0, 40, -1, true, false},
    };
    for (const Case& c : cases) {
        text->set_fieldWidth(c.fieldWidth);
        text->set_fieldHeight(c.fieldHeight);
        EXPECT_EQ(int(text->get_width()), c.width) << c.fieldWidth;
        EXPECT_EQ(int(text->get_height()), c.height < 0 ? lineHeight + 4 : c.height) << c.fieldWidth;
        EXPECT_EQ(text->get_wordWrap(), c.wordWrap);
        EXPECT_EQ(text->get_autoSize(), c.autoSize);
    }
    // Back to automatic width: the field fits the text again.
    text->set_text("wide wide wide wide");
    text->set_fieldWidth(0);
    EXPECT_TRUE(text->get_autoSize());
    EXPECT_GT(text->get_width(), 40);
}

// A text too large for one texture (a script's megabyte of it), wrapped at a width or on one
// line, is cut to the largest picture a texture can hold instead of failing its rebuild.
TEST_F(Text, ATextLargerThanATextureIsCutToOne) {
    // The driver's texture limit where a graphics context is current, never more than a bitmap's side.
    const int32_t side = SDL_GL_GetCurrentContext() ? std::min(OrbG::bitmap->get_maxTextureSize(), 16384) : 16384;
    std::string huge;
    while (huge.size() < (1u << 20)) huge += "word ";
    for (const double fieldWidth : {1280.0, 0.0}) {
        auto text = rt::make<OrbText>(0, 0, fieldWidth, std::string("short"), 20);
        text->set_text(huge);
        EXPECT_NO_THROW(text->regenGraphic()) << fieldWidth;
        const platform::BitmapData& picture = bitmapOf(*text);
        EXPECT_LE(picture.width(), side) << fieldWidth;
        EXPECT_LE(picture.height(), side) << fieldWidth;
        EXPECT_EQ(fieldWidth > 0 ? picture.height() : picture.width(), side) << "cut where the text goes on";
    }
}

// Auto-size fits the width only: a height set above 0 sizes the bitmap while the field keeps
// fitting its width to the text.
TEST_F(Text, HeightHoldsUnderAutoSize) {
    auto text = rt::make<OrbText>(0, 0, 0, std::string("abc"), 16);
    const int lineHeight = int(std::ceil(text->textField->textHeight()));
    const int width = int(text->get_width());
    struct Case {
        double fieldHeight;
        int height;  // -1: text height + gutter
    };
    for (const Case& c : {Case{20, 20}, Case{57.5, 58}, Case{3, 3}, Case{0, -1}, Case{-2, -1}}) {
        text->set_fieldHeight(c.fieldHeight);
        EXPECT_TRUE(text->get_autoSize());
        EXPECT_EQ(int(text->get_height()), c.height < 0 ? lineHeight + OrbText::VERTICAL_GUTTER : c.height)
            << c.fieldHeight;
        if (c.height >= 0) {
            EXPECT_EQ(text->get_fieldHeight(), c.fieldHeight);
        }
        EXPECT_EQ(int(text->get_width()), width) << c.fieldHeight;
    }
    // A held height goes on holding while the width follows a longer text.
    text->set_fieldHeight(20);
    text->set_text("abcabcabc");
    EXPECT_GT(int(text->get_width()), width);
    EXPECT_EQ(int(text->get_height()), 20);
}

TEST_F(Text, StampsItsBitmapOnAnAtlas) {
    auto atlas = rt::make<OrbAtlas>("texts");
    auto text = rt::make<OrbText>(0, 0, 0, std::string("\xE2\x96\x88"), 16);
    text->set_color(0xFF00FF00);
    bitmapOf(*text);
    const rt::Ref<OrbGraphic> own = text->graphic;
    const std::string key = *own->key;
    const int w = own->bitmap->width(), h = own->bitmap->height();
    text->set_color(0xFF0000FF);  // marked: the stamp rebuilds first
    ASSERT_TRUE(text->stampOnAtlas(atlas));
    EXPECT_FALSE(text->_regen);
    EXPECT_EQ(text->graphic, atlas->get_graphic());
    EXPECT_FALSE(OrbG::bitmap->get(key));
    const rt::Ref<OrbNode> node = atlas->getNode(key);
    ASSERT_TRUE(node);
    EXPECT_EQ(text->frameWidth, w);
    EXPECT_EQ(text->frameHeight, h);
    platform::BitmapData& packed = *atlas->bitmapData;
    const Box box = boxOf(packed, [](uint32_t p) { return opaqueRgb(p, 0x0000FF); });
    ASSERT_FALSE(box.empty());
    EXPECT_GE(box.left, node->get_x());
    EXPECT_LT(box.right, node->get_x() + w);
    // An atlas with no room takes nothing and the text keeps its own bitmap.
    auto tiny = rt::make<OrbAtlas>("tiny", false, 1, false, OrbBasePoint::get(4, 4), OrbBasePoint::get(4, 4));
    auto other = rt::make<OrbText>(0, 0, 0, std::string("wide text"), 16);
    EXPECT_FALSE(other->stampOnAtlas(tiny));
    EXPECT_EQ(other->graphic->key.value_or("").rfind("text", 0), 0u);
    atlas->destroy();
    tiny->destroy();
}

// Labels of one size pass a picture on: the one taking it draws its own text into it, exactly as
// into a picture of its own, and the one it came from draws into a new one when drawn again.
// With a format's transparent border colour, the border layer goes along.
TEST_F(Text, TakesThePictureOfATextOfTheSameSize) {
    for (const bool formatted : {false, true}) {
        SCOPED_TRACE(formatted ? "with a border layer" : "plain");
        // Made empty, then given the text, as the editor's event labels are.
        const auto label = [&](const char* text) {
            auto made = rt::make<OrbText>(0, 0, 200, std::string(), 12);
            if (formatted) made->setFormat(std::nullopt, 12, 0xFFFFFFFF, "right");
            else made->set_alignment("right");
            made->set_text(text);
            return made;
        };
        const auto pixelsOf = [](OrbText& text) {
            const platform::BitmapData& b = bitmapOf(text);
            std::vector<uint32_t> out;
            for (int y = 0; y < b.height(); ++y)
                for (int x = 0; x < b.width(); ++x) out.push_back(b.getPixel32(x, y));
            return out;
        };
        const char* const first = "Event: A (10 ms)\nValue 1: x\nValue 2: y";
        const char* const second = "Event: B (3010 ms)\nValue 1: z\nValue 2: w";
        const std::vector<uint32_t> firstAlone = pixelsOf(*label(first)), secondAlone = pixelsOf(*label(second));
        ASSERT_NE(firstAlone, secondAlone) << "the texts are drawn";
        const auto shown = label(first);
        pixelsOf(*shown);
        EXPECT_EQ(shown->_hasBorderAlpha, formatted);
        const rt::Ref<OrbGraphic> picture = shown->graphic;

        const auto next = label(second);
        ASSERT_TRUE(next->takePicture(*shown));
        EXPECT_EQ(pixelsOf(*next), secondAlone);
        EXPECT_EQ(next->graphic, picture) << "drawn into the picture taken";
        EXPECT_EQ(shown->graphic, nullptr);
        EXPECT_EQ(pixelsOf(*shown), firstAlone);
        EXPECT_NE(shown->graphic, picture);

        // Nothing changes when the sizes do not suit: a text of another height, one whose own
        // picture fits already, or the text itself.
        EXPECT_FALSE(label("one line")->takePicture(*next));
        EXPECT_FALSE(shown->takePicture(*next)) << "its picture fits";
        EXPECT_FALSE(next->takePicture(*next));
        EXPECT_EQ(next->graphic, picture);
        EXPECT_EQ(pixelsOf(*next), secondAlone);
    }
}

TEST_F(Text, AlignmentConversions) {
    struct Case {
        std::optional<std::string> given;
        TextFormatAlign platform;
        const char* read;
    };
    const Case cases[] = {
        {"center", TextFormatAlign::CENTER, "center"},  {"justify", TextFormatAlign::JUSTIFY, "justify"},
        {"right", TextFormatAlign::RIGHT, "right"},     {"left", TextFormatAlign::LEFT, "left"},
        {"Center", TextFormatAlign::LEFT, "left"},      {std::nullopt, TextFormatAlign::LEFT, "left"},
    };
    auto text = rt::make<OrbText>(0, 0, 0, std::string("a"));
    for (const Case& c : cases) {
        EXPECT_EQ(OrbTextAlign::toOpenFL(c.given), c.platform);
        text->set_alignment(c.given);
        EXPECT_EQ(text->get_alignment(), c.read);
        EXPECT_EQ(OrbTextAlign::fromOpenFL(c.platform), c.read);
    }
    EXPECT_EQ(OrbTextAlign::fromOpenFL(std::nullopt), "left");
}

TEST_F(Text, ColourGoesThroughTheFormatOnly) {
    auto text = rt::make<OrbText>(0, 0, 0, std::string("\xE2\x96\x88"), 16);
    text->set_color(0x80FF0000);
    EXPECT_EQ(text->color, 0x80FF0000u);
    EXPECT_EQ(text->_defaultFormat->color, 0xFF0000u);
    EXPECT_FALSE(text->useColorTransform);
    EXPECT_FALSE(boxOf(bitmapOf(*text), [](uint32_t p) { return opaqueRgb(p, 0xFF0000); }).empty());
    text->set_color(0xFFFF0000);
    EXPECT_EQ(text->color, 0x80FF0000u);
}

TEST_F(Text, SetFormatAndFontSelection) {
    auto text = rt::make<OrbText>(0, 0, 0, std::string("a"));
    EXPECT_EQ(text->get_font(), OrbAssets::FONT_DEFAULT);
    text->set_systemFont("Other");
    EXPECT_FALSE(text->get_embedded());
    EXPECT_EQ(text->get_font(), OrbAssets::FONT_DEFAULT);
    text->setFormat(std::nullopt, 12, 0xFF00FF00, std::nullopt, std::nullopt, 0, false);
    EXPECT_EQ(text->get_systemFont(), "Other");
    text->set_borderSize(5);
    text->setFormat(std::nullopt, 12, 0xFF00FF00, "right", OrbTextBorderStyle::OUTLINE, 0xFF000000);
    EXPECT_EQ(text->get_systemFont(), OrbAssets::FONT_DEFAULT);
    EXPECT_TRUE(text->get_embedded());
    EXPECT_EQ(text->get_size(), 12);
    EXPECT_EQ(text->get_alignment(), "right");
    EXPECT_EQ(text->borderStyle, OrbTextBorderStyle::OUTLINE);
    EXPECT_EQ(text->borderSize, 1);
}

TEST_F(Text, DestroyedTextAnswersWithoutItsField) {
    auto text = rt::make<OrbText>(0, 0, 0, std::string("a"));
    text->destroy();
    EXPECT_EQ(text->get_fieldWidth(), 0);
    EXPECT_FALSE(text->get_autoSize());
    EXPECT_EQ(text->set_text("b"), "b");
    text->regenGraphic();
    EXPECT_THROW(text->get_size(), rt::Error);
    EXPECT_THROW(text->set_color(0xFF0000), rt::Error);
}

}  // namespace
