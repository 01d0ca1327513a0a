/*
 * Makes texts from Lua and checks the resulting OrbText objects, both their properties and, for a
 * huge text, the drawn pixels. Scripts name a text by its tag, and the C++ side takes the same
 * object from the state's variables. The texture limit decides how wide a picture may get, so the
 * second test works out its expected width from the GL context if there is one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <SDL.h>

#include "LuaHost.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/text/OrbText.h"

using TextFunctionsTest = LuaGame;

TEST_F(TextFunctionsTest, TextsAreMadeChangedReadAndPlaced) {
    // The tag 'score.line' is stored without its dot, which is why the later calls use
    // 'scoreline'.
    const auto script = source(
        "luaDebugMode = true\n"
        "function go() makeLuaText('score.line', 'hello', 200, 10, 20)\n"
        "  setTextSize('scoreline', 24) setTextAlignment('scoreline', ' RIGHT ') setTextBorder('scoreline', 0, 'red')\n"
        "  setTextColor('scoreline', '0x80FF0000') addLuaText('scoreline')\n"
        "  return {getTextString('scoreline'), getTextSize('scoreline'), getTextWidth('scoreline'), setTextSize('none', 1),\n"
        "          getTextSize('none')} end\n"
        "function remove() removeLuaText('scoreline') end");
    EXPECT_EQ(script->call("go").toString(), "[hello,24,200,false,-1]");
    const rt::Ref<OrbText> text(state->variables->get("scoreline").as<OrbText>());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->get_alignment(), "right");
    // A border size of 0 switches the style to NONE, yet the colour 'red' is still stored.
    EXPECT_EQ(text->borderStyle, OrbTextBorderStyle::NONE);
    EXPECT_EQ(text->borderColor, 0xFFFF0000u);
    // Only the low 24 bits are compared, leaving the 0x80 alpha of the given colour out of the
    // check.
    EXPECT_EQ(text->color & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(text->scrollFactor->x, 0);
    EXPECT_EQ(logged(), (std::vector<std::string>{"setTextSize: Object none doesn't exist!",
                                                  "getTextSize: Object none doesn't exist!"}));
    script->call("remove");
    EXPECT_FALSE(state->variables->exists("scoreline"));
}

// A script's megabyte of text, outlined as every Lua text is, is drawn into one texture's worth
// of picture on one line, its outline around the glyphs.
TEST_F(TextFunctionsTest, AMegabyteOfOutlinedTextIsCutToOneTexture) {
    // Five bytes times 209716 are 1048580, just over the 1048576 of a megabyte. The Lua string
    // keeps that length; only the picture is cut.
    const auto script = source(
        "function go() local big = string.rep('word ', 209716)\n"
        "  makeLuaText('big', big, 0, 0, 0) addLuaText('big')\n"
        "  return {#big, getProperty('big.width'), getProperty('big.height')} end");
    const rt::Value sizes = script->call("go");
    const rt::Ref<OrbText> text(state->variables->get("big").as<OrbText>());
    ASSERT_TRUE(text);
    const platform::BitmapData& picture = *text->graphic->bitmap;
    // With a GL context the device's limit counts, but never more than 16384; without one 16384 is
    // used.
    const int32_t side = SDL_GL_GetCurrentContext() ? std::min(OrbG::bitmap->get_maxTextureSize(), 16384) : 16384;
    EXPECT_EQ(sizes.toString(), "[1048580," + std::to_string(side) + "," + std::to_string(picture.height()) + "]");
    EXPECT_EQ(picture.width(), side);
    EXPECT_LT(picture.height(), 100);
    EXPECT_EQ(text->borderStyle, OrbTextBorderStyle::OUTLINE);
    // White glyphs in black outlines, out to the picture's far end.
    int white = 0, black = 0;
    // Scans only the last 200 columns, so glyphs that stopped before the right edge would leave
    // the counts too low. Each comparison adds 1 or 0.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = side - 200; x < side; ++x) {
            white += picture.getPixel32(x, y) == 0xFFFFFFFF;
            black += picture.getPixel32(x, y) == 0xFF000000;
        }
    EXPECT_GT(white, 50);
    EXPECT_GT(black, white);
    EXPECT_TRUE(logged().empty());
}
