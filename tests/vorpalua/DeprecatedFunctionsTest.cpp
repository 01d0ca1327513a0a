/*
 * Calls the old Lua sprite functions by their former names and checks that they still act on
 * tagged objects, which warnings they log and in what order. The last test follows one of them
 * through a sprite sheet to the frames it picks.
 */
#include <gtest/gtest.h>

#include "LuaHost.h"
#include "orb/OrbSprite.h"

using DeprecatedFunctionsTest = LuaGame;

TEST_F(DeprecatedFunctionsTest, OldNamesWorkOnTagsAndWarnOnlyWhenWarningsAreOn) {
    auto box = rt::make<OrbSprite>(1, 2);
    state->variables->set("box", rt::Value(box));
    const auto script = source(
        "luaDebugMode = true\n"
        "function go() setPropertyLuaSprite('box', 'scale.x', 3) setLuaSpriteScrollFactor('box', 0.5, 0.25)\n"
        "  return {getPropertyLuaSprite('box', 'scale.x'), getPropertyLuaSprite('box', 'x'), setLuaSpriteCamera('none'),\n"
        "          getPropertyLuaSprite('none', 'x') == nil} end\n"
        "function quiet() luaDeprecatedWarnings = false setLuaSpriteScrollFactor('box', 1, 1) end\n"
        "function scale() scaleLuaSprite('box', 2, 2) end");
    // The scale just set and the sprite's x of 1 are read back; for the missing tag, the camera
    // call gives false and the property read gives nil.
    EXPECT_EQ(script->call("go").toString(), "[3,1,false,true]");
    EXPECT_EQ(box->scrollFactor->y, 0.25);
    // Each call warns, repeated ones included, in the order the script makes them. The missing tag
    // adds a line of its own for the camera call, but none for the property read.
    EXPECT_EQ(logged(), (std::vector<std::string>{"setPropertyLuaSprite is deprecated! Use setProperty instead",
                                                  "setLuaSpriteScrollFactor is deprecated! Use setScrollFactor instead",
                                                  "getPropertyLuaSprite is deprecated! Use getProperty instead",
                                                  "getPropertyLuaSprite is deprecated! Use getProperty instead",
                                                  "setLuaSpriteCamera is deprecated! Use setObjectCamera instead",
                                                  "Lua sprite with tag: none doesn't exist!",
                                                  "getPropertyLuaSprite is deprecated! Use getProperty instead"}));
    host->debugLines.clear();
    script->call("quiet");
    EXPECT_TRUE(host->debugLines.empty());
    // Warnings were switched off by the previous call and stay off for this script, so the one
    // line logged is the error.
    script->call("scale");  // a plain sprite is no script sprite
    ASSERT_EQ(logged().size(), 1u);
    EXPECT_NE(logged()[0].find("CALLBACK ERROR! Exception: Null Object Reference"), std::string::npos);
}

// The old indices function starts the animation it adds when the sprite shows none.
TEST_F(DeprecatedFunctionsTest, AnimationByIndicesStartsWhenNoneIsPlaying) {
    if (!rt::ClassInfo::byName("vorpalua.ModchartSprite")) GTEST_SKIP() << "no script sprite class in this build";
    png("mods/images/pickSheet.png", 0xFF0000FF, 2);
    write("mods/images/pickSheet.xml",
          "<TextureAtlas imagePath=\"pickSheet.png\"><SubTexture name=\"idle0000\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>"
          "<SubTexture name=\"idle0001\" x=\"1\" y=\"0\" width=\"1\" height=\"1\"/></TextureAtlas>");
    const auto script = source(
        "function go() makeLuaSprite('s', nil, 0, 0) loadFrames('s', 'pickSheet')\n"
        "  luaSpriteAddAnimationByIndices('s', 'pick', 'idle', '1, 0,x')\n"
        "  return {getProperty('s.animation.name'), getProperty('s.animation.curAnim.frames')} end");
    // The index text "1, 0,x" is split at the commas: the blank before 0 does no harm, and "x",
    // being no number, counts as 0. The name is "pick" without any call to play it.
    EXPECT_EQ(script->call("go").toString(), "[pick,[1,0,0]]");
}
