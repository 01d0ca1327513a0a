#include <gtest/gtest.h>

#include "LuaHost.h"
#include "orb/text/OrbText.h"

using TextFunctionsTest = LuaGame;

TEST_F(TextFunctionsTest, TextsAreMadeChangedReadAndPlaced) {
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
    EXPECT_EQ(text->borderStyle, OrbTextBorderStyle::NONE);
    EXPECT_EQ(text->borderColor, 0xFFFF0000u);
    EXPECT_EQ(text->color & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(text->scrollFactor->x, 0);
    EXPECT_EQ(logged(), (std::vector<std::string>{"setTextSize: Object none doesn't exist!",
                                                  "getTextSize: Object none doesn't exist!"}));
    script->call("remove");
    EXPECT_FALSE(state->variables->exists("scoreline"));
}
