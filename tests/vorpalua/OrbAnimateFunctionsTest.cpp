/*
 * Makes atlas sprites from a small atlas written into the mods folder, first through Lua scripts
 * and then directly in C++. A script's call returns whether the sprite was found, not whether an
 * animation came of it, so the cases look into the sprite's animation list afterwards. The loaded
 * atlas stays in static caches, which the fixture empties after each test.
 */
#include <gtest/gtest.h>

#include "../backend/AtlasContent.h"
#include "LuaHost.h"
#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "vorpalua/ModchartAnimateSprite.h"

namespace {

// The atlas folder "images/pico" of the mods, whose one symbol is named "idle dance" (two
// frames), and scripts that make atlas sprites from it.
class OrbAnimateFunctionsTest : public LuaGame {
protected:
    void SetUp() override {
        LuaGame::SetUp();
        std::string animation = AtlasTexts::animationJson(false);
        // Replaces each quoted `box`, 5 characters with its quotes, in the JSON text. The search
        // resumes at the replaced spot and still ends, since the new text does not contain the
        // old.
        for (size_t at = 0; (at = animation.find("\"box\"", at)) != std::string::npos;)
            animation.replace(at, 5, "\"idle dance\"");
        png("mods/images/pico/spritemap1.png", 0xFFFFFFFF, 4);
        write("mods/images/pico/spritemap1.json", AtlasTexts::spriteMapJson());
        write("mods/images/pico/Animation.json", animation);
    }
    void TearDown() override {
        LuaGame::TearDown();
        // The tracked assets and the bitmap cache are static; left filled, they would carry this
        // test's atlas over into the next one.
        Paths::currentTrackedAssets = rt::make<rt::StringMap>();
        Paths::localTrackedAssets = rt::make<rt::Array>();
        OrbG::bitmap->reset();
    }
    ModchartAnimateSprite* tagged(const std::string& tag) { return state->variables->get(tag).as<ModchartAnimateSprite>(); }
    // The frame count of a named animation, played.
    int32_t lengthOf(ModchartAnimateSprite& sprite, const std::string& name) {
        // -1 tells an animation that was never added from one with frames. Playing changes the
        // current animation, so checks on what is playing must come before calls to this.
        if (sprite.anim->getByName(name).isNull()) return -1;
        sprite.anim->play(name, true);
        return sprite.anim->get_length();
    }
};

TEST_F(OrbAnimateFunctionsTest, AtlasSpritesAreMadeUnderTagsWithoutDotsAndTakeSymbolAnimations) {
    const auto script = source(
        "function go()\n"
        "  makeOrbAnimateSprite('pi.co', 5, 6, 'pico')\n"
        "  return {addAnimationBySymbol('pi.co', 'dance', 'idle'), addAnimationBySymbol('pico', 'dance', 'idle', 12, true),\n"
        "    addAnimationBySymbolIndices('pico', 'picked', 'idle dance', '0, 1,x'),\n"
        "    addAnimationBySymbolIndices('pico', 'first', 'idle dance'),\n"
        "    addAnimationBySymbolIndices('pico', 'listed', 'idle dance', {1, 1, 0, 1}),\n"
        "    addAnimationBySymbolIndices('pico', 'inexact', 'idle'), addAnimationBySymbol('pico', 'none', 'walk'),\n"
        "    addAnimationBySymbolIndices('nobody', 'x', 'idle dance')}\n"
        "end");
    // The tag `pi.co` is stored as `pico`, and the add functions do not drop the dot, so the first
    // call finds no sprite. The calls for `inexact` and `none` return true although they add
    // nothing.
    EXPECT_EQ(script->call("go").toString(), "[false,true,true,true,true,true,true,false]");
    ModchartAnimateSprite* sprite = tagged("pico");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->x, 5);
    EXPECT_EQ(sprite->y, 6);
    EXPECT_TRUE(sprite->active);
    EXPECT_TRUE(sprite->frames->getByName("blue"));
    // `idle` is enough to find the symbol `idle dance` here, and the script's rate of 12 is kept.
    EXPECT_EQ(rt::getField(sprite->anim->getByName("dance"), "frameRate").toFloat(), 12);
    // The atlas's main timeline plays from the load on, so the new animations only wait.
    EXPECT_EQ(sprite->anim->curInstance, sprite->anim->stageInstance);
    // The text `0, 1,x` gives three frames: the entry that is no number still takes a place.
    EXPECT_EQ(lengthOf(*sprite, "picked"), 3);
    // With no indices given, a single frame is used.
    EXPECT_EQ(lengthOf(*sprite, "first"), 1);
    // Repeated indices are kept, so {1, 1, 0, 1} plays four frames.
    EXPECT_EQ(lengthOf(*sprite, "listed"), 4);
    // By indices the full symbol name is needed, so `idle` adds nothing here.
    EXPECT_EQ(lengthOf(*sprite, "inexact"), -1);
    EXPECT_EQ(lengthOf(*sprite, "none"), -1);
}

TEST_F(OrbAnimateFunctionsTest, ANewSpriteUnderAUsedTagReplacesTheOldOneAndLoadsItsAtlasLater) {
    const auto script = source("function make() makeOrbAnimateSprite('pico', 1, 2, 'pico') addLuaSprite('pico', true) end\n"
                               "function again() makeOrbAnimateSprite('pico') end\n"
                               "function add() return addAnimationBySymbol('pico', 'dance', 'idle') end\n"
                               "function load() loadAnimateAtlas('pico', 'pico') loadAnimateAtlas('nothing', 'pico') end");
    script->call("make");
    // Holding a reference keeps the first sprite in memory after it is replaced, so its `alive`
    // can be read and its address cannot be reused by the second.
    const rt::Ref<ModchartAnimateSprite> first(tagged("pico"));
    ASSERT_TRUE(first);
    ASSERT_EQ(host->members->items.back(), rt::Value(first));
    script->call("again");
    ModchartAnimateSprite* second = tagged("pico");
    ASSERT_NE(second, first.get());
    EXPECT_FALSE(first->alive);
    EXPECT_EQ(std::find(host->members->items.begin(), host->members->items.end(), rt::Value(first)),
              host->members->items.end());
    // Position and atlas are optional: the new sprite stands at 0 and has no frames until one is
    // loaded.
    EXPECT_EQ(second->x, 0);
    EXPECT_FALSE(second->frames);
    // Without an atlas there is no symbol to add.
    EXPECT_EQ(script->call("add"), rt::Value(true));
    EXPECT_TRUE(second->anim->getByName("dance").isNull());
    script->call("load");
    EXPECT_TRUE(second->frames);
    // These are the four frames of the atlas's main timeline, which is current after the load.
    EXPECT_EQ(second->anim->get_length(), 4);
}

TEST_F(OrbAnimateFunctionsTest, ScriptAtlasSpritesMoveToTheOffsetOfWhatTheyPlay) {
    ClientPrefs::data->antialiasing = false;
    auto sprite = rt::make<ModchartAnimateSprite>();
    EXPECT_FALSE(sprite->antialiasing);
    ClientPrefs::data->antialiasing = true;
    EXPECT_FALSE(sprite->antialiasing);
    EXPECT_TRUE(rt::make<ModchartAnimateSprite>()->antialiasing);

    Paths::loadAnimateAtlas(sprite, rt::Value("pico"));
    sprite->anim->addBySymbol("dance", "idle");
    // A start value other than 0 shows that `Stage`, which has no stored offset, leaves the offset
    // alone instead of clearing it.
    sprite->offset->set(1, 1);
    sprite->addOffset("dance", 3, 4);
    sprite->playAnim("Stage");
    EXPECT_EQ(sprite->offset->x, 1);
    sprite->playAnim("dance");
    EXPECT_EQ(sprite->offset->x, 3);
    EXPECT_EQ(sprite->offset->y, 4);
    // Storing an offset does not move the sprite: x stays 3 until the animation is played again,
    // and the omitted y becomes 0.
    sprite->addOffset("dance", -2);
    EXPECT_EQ(sprite->offset->x, 3);
    sprite->playAnim("dance");
    EXPECT_EQ(sprite->offset->x, -2);
    EXPECT_EQ(sprite->offset->y, 0);
}

}  // namespace
