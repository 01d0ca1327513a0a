/*
 * Loads sprites through loadAtlasEx from texts and from files, and checks the frames, the timeline
 * length and the origin that result. Further tests use a sprite with nothing loaded and call the
 * text helpers by name. The sheet image comes from the fixture's served assets, while the sheet
 * description and the animation are passed as text or as plain file paths.
 */
#include <gtest/gtest.h>

#include "AtlasFixture.h"
#include "orbanimate/VorpaOrbAnimate.h"
#include "runtime/ClassInfo.h"

namespace {

using VorpaAtlas = AtlasFixture;

// The UTF-8 byte-order mark, three bytes that may precede a text and are not part of its JSON.
const std::string BOM = "\xEF\xBB\xBF";

TEST_F(VorpaAtlas, LoadsFromTextsAndFiles) {
    serve();
    const std::string image = "atlas:short/sheet.png";
    // These files can be written after serve because they are opened by their path in the folder,
    // not by an "atlas:" key.
    write("upper/SPRITEMAP.JSON", spriteMapJson());
    write("upper/Animation.json", BOM + animationJson(true));
    const std::string sparrow = R"(<TextureAtlas imagePath="sheet.png"><SubTexture name="red" x="0" y="0" )"
                                R"(width="2" height="2"/><SubTexture name="blue" x="2" y="0" width="2" height="2"/>)"
                                R"(</TextureAtlas>)";
    // The atlas sheet reader's short size attributes and pivots.
    const std::string shortSparrow = R"(<TextureAtlas imagePath="sheet.png"><SubTexture name="red" x="0" y="0" )"
                                     R"(w="2" h="2" pivotX="1" pivotY="1.5"/><SubTexture name="blue" x="2" y="0" w="2" h="2"/></TextureAtlas>)";
    struct Case {
        const char* name;
        std::string spriteMap;
        std::string animation;
        // Most cases expect no offset; the pivot case overrides this with its negated pivot, 1,
        // 1.5 becoming -1, -1.5.
        std::vector<double> redOffset = {0, 0};
    };
    const Case cases[] = {
        {"texts with byte-order marks", BOM + spriteMapJson(), BOM + animationJson(false)},
        {"file paths, extension in any case", (folder / "upper/SPRITEMAP.JSON").string(),
         (folder / "upper/Animation.json").string()},
        {"Sparrow XML text", sparrow, animationJson(false)},
        {"Sparrow XML text with short sizes and a pivot", shortSparrow, animationJson(false), {-1, -1.5}},
    };
    for (const Case& c : cases) {
        // All cases share one image, so without the reset a later case would get the frames cut by
        // the first and its own sheet text would go untested.
        OrbG::bitmap->reset();
        auto sprite = rt::make<VorpaOrbAnimate>();
        sprite->loadAtlasEx(rt::Value(image), c.spriteMap, rt::Value(c.animation));
        ASSERT_TRUE(sprite->frames) << c.name;
        EXPECT_EQ(sprite->frames->frames.size(), 2u) << c.name;
        ASSERT_TRUE(sprite->frames->getByName("blue")) << c.name;
        EXPECT_EQ(sprite->frames->getByName("blue")->frame->width, 2) << c.name;
        const rt::Ref<OrbFrame> red = sprite->frames->getByName("red");
        EXPECT_EQ((std::vector<double>{red->offset->x, red->offset->y}), c.redOffset) << c.name;
        EXPECT_EQ(sprite->anim->get_length(), 4) << c.name;
        // Loading also moves the sprite's origin to the transformation point of the current symbol
        // instance.
        EXPECT_EQ(sprite->origin, sprite->anim->curInstance->symbol->transformationPoint) << c.name;
    }
}

TEST_F(VorpaAtlas, NothingLoadedIsSafe) {
    auto sprite = rt::make<VorpaOrbAnimate>();
    // Drawing, pausing and resuming must do nothing harmful before a load, and resuming must not
    // start playback.
    sprite->draw();
    sprite->pauseAnimation();
    sprite->resumeAnimation();
    EXPECT_FALSE(sprite->anim->isPlaying);
    EXPECT_THROW(sprite->loadAtlasEx(rt::Value(), std::nullopt, rt::Value()), rt::Error);
    // An animation path that cannot be read throws, even when a sheet text is given.
    EXPECT_THROW(sprite->loadAtlasEx(rt::Value(), std::string("{}"), rt::Value("/no/such/Animation.json")), rt::Error);
    // The sprite must still be destroyable after both loads have failed.
    sprite->destroy();
    EXPECT_EQ(VorpaOrbAnimate::_removeBOM(BOM + "x"), "x");
    EXPECT_EQ(VorpaOrbAnimate::_removeBOM(""), "");
}

// The text and name tests a script calls on a sprite and on its controller.
TEST_F(VorpaAtlas, ClassFunctionsAnswerOnTheSpriteAndItsController) {
    const rt::Value sprite = rt::ClassInfo::byName("orbanimate.VorpaOrbAnimate")->construct({});
    const rt::Value anim = rt::getField(sprite, "anim");
    struct Case {
        rt::Value target;
        const char* name;
        std::vector<rt::Value> args;
        rt::Value expected;
    };
    // A trailing backslash asks for the whole name: "walk\" matches "walk" but not "walk_left",
    // which the bare prefix accepts.
    const Case cases[] = {
        {sprite, "_removeBOM", {BOM + "abc"}, "abc"},
        {sprite, "_removeBOM", {"abc"}, "abc"},
        {anim, "startsWith", {"walk_left", "walk"}, true},
        {anim, "startsWith", {"walk_left", "walk\\"}, false},
        {anim, "startsWith", {"walk", "walk\\"}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rt::callMethod(c.target, c.name, c.args), c.expected) << c.name;
        // The same function must also answer on the class itself, without an instance.
        EXPECT_EQ(rt::callMethod(rt::Value(rt::classOf(c.target)), c.name, c.args), c.expected) << c.name;
    }
}

}  // namespace
