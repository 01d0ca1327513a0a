/*
 * Runs short Lua scripts that draw, scale, order, animate and load sprites by tag, then checks
 * both the table the script returns and the sprite itself. The fixture registers each sprite where
 * scripts look tags up and adds it to the play state, so one tag serves for property access and
 * for drawing order. Most cases also pass the tag `nobody`, to pin what a call answers when no
 * object is found.
 */
#include <gtest/gtest.h>

#include "LuaHost.h"
#include "orb/OrbSprite.h"
#include "orb/animation/OrbAnimationController.h"

class ObjectFunctionsTest : public LuaGame {
protected:
    // A sprite under the tag in the state's and the play state's maps, and a member of the
    // play state.
    rt::Ref<OrbSprite> sprite(const std::string& tag, double x = 0, double y = 0) {
        auto made = rt::make<OrbSprite>(x, y);
        state->variables->set(tag, rt::Value(made));
        host->variables->set(tag, rt::Value(made));
        // Drawing order is the position among the play state's members, so without this the order
        // functions would not find the sprite.
        host->add(made.get());
        return made;
    }
};

TEST_F(ObjectFunctionsTest, GraphicsPixelsAndMidpoints) {
    sprite("box", 100, 10);
    const auto script = source(
        "function go() makeGraphic('box', 50, 20, 'red')\n"
        "  return {getPixelColor('box', 0, 0), getPixelColor('box', 60, 0), getPixelColor('nobody', 0, 0),\n"
        "          getMidpointX('box'), getMidpointY('box'), getGraphicMidpointX('box'), getMidpointX('nobody')} end");
    // The box is 50 by 20 at (100, 10), so its midpoint is 100 + 25 = 125 and 10 + 10 = 20. -65536
    // is 0xFFFF0000, opaque red; x = 60 lies outside the graphic and gives 0. A missing object
    // gives opaque black, 0xFF000000, for a pixel and 0 for a midpoint.
    EXPECT_EQ(script->call("go").toString(), "[-65536,0,-16777216,125,20,125,0]");
}

TEST_F(ObjectFunctionsTest, SizesScalesCentresAndBlends) {
    const auto box = sprite("box");
    const auto script = source(
        "luaDebugMode = true\n"
        "function go() makeGraphic('box', 100, 50) setGraphicSize('box', 200) local w = getProperty('box.width')\n"
        "  scaleObject('box', 3, 3, false) screenCenter('box', 'X ') setBlendMode('box', ' ADD ')\n"
        "  scaleObject('nobody', 1, 1) return {w, getProperty('box.width'), getProperty('box.scale.x')} end");
    // Widening 100 to 200 updates the hitbox. The later scale of 3 passes `false`, so the width
    // stays 200 while `scale.x` becomes 3.
    EXPECT_EQ(script->call("go").toString(), "[200,200,3]");
    // Centring uses the hitbox width of 200, not the 300 drawn. The axis is given as `X `, so the
    // space is ignored and y stays 0.
    EXPECT_DOUBLE_EQ(box->x, (OrbG::width - 200) / 2.0);
    EXPECT_EQ(box->y, 0);
    EXPECT_EQ(box->blend, platform::BlendMode::ADD);
    EXPECT_EQ(logged(), (std::vector<std::string>{"scaleObject: Couldnt find object: nobody"}));
}

TEST_F(ObjectFunctionsTest, OrderAndOverlap) {
    sprite("a", 0, 0);
    sprite("b", 5, 5);
    sprite("far", 500, 500);
    const auto script = source(
        "function go() makeGraphic('a', 10, 10) makeGraphic('b', 10, 10) makeGraphic('far', 10, 10)\n"
        "  local before = getObjectOrder('far') setObjectOrder('far', 0)\n"
        "  return {before, getObjectOrder('far'), getObjectOrder('a'), objectsOverlap('a', 'b'),\n"
        "          objectsOverlap('a', 'far'), objectsOverlap('a', 'nobody'), getObjectOrder('nobody')} end");
    // `far` was added third, so it starts at 2; moving it to 0 pushes `a` from 0 to 1. `a` covers
    // 0 to 10 and `b` 5 to 15, so they overlap. A missing object overlaps nothing and has order
    // -1.
    EXPECT_EQ(script->call("go").toString(), "[2,0,1,true,false,false,-1]");
}

TEST_F(ObjectFunctionsTest, AnimationsFromFrameNumbersStartWhenNoneShows) {
    const auto box = sprite("box");
    // Frames may come as text or as a table of numbers; both forms are accepted.
    const auto script = source("function go() makeGraphic('box', 10, 10)\n"
                               "  return {addAnimation('box', 'idle', '0'), addAnimation('box', 'other', {0}),\n"
                               "          addAnimation('nobody', 'idle')} end");
    EXPECT_EQ(script->call("go").toString(), "[true,true,false]");
    ASSERT_TRUE(box->animation->get_curAnim());
    // The first animation starts because nothing was showing; adding the second must not take over
    // from it.
    EXPECT_EQ(rt::getProperty(rt::Value(box->animation), "name"), rt::Value("idle"));
}

TEST_F(ObjectFunctionsTest, ImagesAndSheetsAreLoadedIntoNamedSprites) {
    const auto box = sprite("box");
    png("mods/images/tiles.png", 0xFF00FF00, 2);
    png("mods/images/sheet.png", 0xFF0000FF, 2);
    write("mods/images/sheet.xml",
          "<TextureAtlas imagePath=\"sheet.png\"><SubTexture name=\"idle0000\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>"
          "<SubTexture name=\"idle0001\" x=\"1\" y=\"0\" width=\"1\" height=\"1\"/></TextureAtlas>");
    const auto script = source(
        "luaDebugMode = true\n"
        "function go() loadGraphic('box', 'tiles', 1, 1) local tiles = getProperty('box.numFrames')\n"
        "  loadFrames('box', 'sheet', 'Sparrow V2')\n"
        "  return {tiles, getProperty('box.numFrames'), addAnimationByPrefix('box', 'idle', 'idle', 24, true),\n"
        "          addAnimationByPrefix('nobody', 'idle', 'idle')} end");
    // The 2 by 2 image cut into 1 by 1 tiles gives 4 frames; the sheet then replaces them with its
    // two named ones.
    EXPECT_EQ(script->call("go").toString(), "[4,2,true,false]");
    ASSERT_TRUE(box->animation->get_curAnim());
}

// Script sprites are the game's script sprite class, reached by its name.
TEST_F(ObjectFunctionsTest, ScriptSpritesAreMadeAddedOnTopAndRemoved) {
    if (!rt::ClassInfo::byName("vorpalua.ModchartSprite")) GTEST_SKIP() << "no script sprite class in this build";
    const auto script = source(
        "function go() makeLuaSprite('a.b', nil, 5, 6) addLuaSprite('ab', true)\n"
        "  local order = getObjectOrder('ab') local made = luaSpriteExists('ab')\n"
        "  removeLuaSprite('ab') return {made, order, luaSpriteExists('ab'), getObjectOrder('ab')} end");
    // Taken before the script runs: a sprite put on top is appended, so its index equals the old
    // member count.
    const std::string appended = std::to_string(host->length);
    EXPECT_EQ(script->call("go").toString(), "[true," + appended + ",false,-1]");
}
