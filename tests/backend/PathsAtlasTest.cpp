/*
 * Loads sprite sheets through Paths and checks which description file is chosen, how several
 * sheets merge and how an animate atlas finds its parts. Each description carries its own frame
 * names, so the names in the result tell which file was read. Sheets need both an image and a
 * description, and the tests leave out one or the other to see what comes back. The fixture clears
 * the asset tracking and the graphics cache, which would otherwise answer for files of an earlier
 * test.
 */
#include "AtlasContent.h"
#include "ContentTree.h"
#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orbanimate/VorpaOrbAnimate.h"
#include "platform/display/BitmapData.h"

namespace {

class PathsAtlasTest : public ContentTree {
protected:
    void SetUp() override {
        ContentTree::SetUp();
        clear();
    }
    void TearDown() override {
        clear();
        ContentTree::TearDown();
    }
    static void clear() {
        Paths::currentTrackedAssets = rt::make<rt::StringMap>();
        Paths::localTrackedAssets = rt::make<rt::Array>();
        OrbG::bitmap->reset();
    }
    // Builds a description with one 4x4 frame, which fits the 8 pixel images used here.
    static std::string sparrow(const char* frame) {
        return std::string("<TextureAtlas><SubTexture name=\"") + frame + "\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/></TextureAtlas>";
    }
    // The same idea in JSON form, with a duration of 50 milliseconds.
    static std::string frameJson(const char* frame) {
        return std::string("{\"frames\": {\"") + frame +
               "\": {\"frame\": {\"x\":0,\"y\":0,\"w\":2,\"h\":2}, \"sourceSize\": {\"w\":2,\"h\":2}, "
               "\"spriteSourceSize\": {\"x\":0,\"y\":0,\"w\":2,\"h\":2}, \"duration\": 50}}}";
    }
    // A frame without a name shows up as an empty string, so the count of frames stays right.
    static std::vector<std::string> names(const rt::Ref<OrbAtlasFrames>& frames) {
        std::vector<std::string> out;
        for (const rt::Ref<OrbFrame>& f : frames->frames) out.push_back(f->name.value_or(""));
        return out;
    }
};

TEST_F(PathsAtlasTest, TheModDescriptionWinsOverTheBuiltInOne) {
    png("assets/shared/images/bf.png", 0xFFFFFFFF, 8);
    write("assets/shared/images/bf.xml", sparrow("builtin0000"));
    // Lists the built-in description in the asset store as text. The mod's file further down is
    // found on disk without such an entry.
    storeKnows({{"assets/shared/images/bf.xml", "TEXT"}});
    rt::Ref<OrbAtlasFrames> frames = Paths::getSparrowAtlas("bf");
    ASSERT_TRUE(frames);
    EXPECT_EQ(names(frames), std::vector<std::string>{"builtin0000"});

    // Drops the cached graphic and its tracking, so the second load looks for the description
    // again.
    clear();
    write("mods/images/bf.xml", sparrow("modded0000"));
    frames = Paths::getSparrowAtlas("bf");
    ASSERT_TRUE(frames);
    EXPECT_EQ(names(frames), std::vector<std::string>{"modded0000"});
    EXPECT_FALSE(Paths::getSparrowAtlas("nothing"));
}

TEST_F(PathsAtlasTest, GetAtlasPrefersXmlThenJsonThenPackerText) {
    // a has XML and JSON, b has JSON and text, and c has text alone, so each key settles one step
    // of the order.
    for (const char* key : {"a", "b", "c"}) png(std::string("mods/images/") + key + ".png", 0xFFFFFFFF, 8);
    write("mods/images/a.xml", sparrow("fromXml"));
    write("mods/images/a.json", frameJson("fromJsonA"));
    write("mods/images/b.json", frameJson("fromJson"));
    write("mods/images/b.txt", "fromTxtB = 0 0 2 2\n");
    write("mods/images/c.txt", "fromTxt = 0 0 2 2\n");
    EXPECT_EQ(names(Paths::getAtlas("a")), std::vector<std::string>{"fromXml"});
    const rt::Ref<OrbAtlasFrames> json = Paths::getAtlas("b");
    EXPECT_EQ(names(json), std::vector<std::string>{"fromJson"});
    // The file gives milliseconds and the frame holds seconds: 50 becomes 0.05.
    EXPECT_EQ(json->frames.at(0)->duration, 0.05);
    EXPECT_EQ(names(Paths::getAtlas("c")), std::vector<std::string>{"fromTxt"});
}

TEST_F(PathsAtlasTest, ASheetWithoutItsDescriptionLoadsNoFrames) {
    png("mods/images/modOnly.png", 0xFFFFFFFF, 8);
    png("assets/shared/images/builtIn.png", 0xFFFFFFFF, 8);
    using Loader = rt::Ref<OrbAtlasFrames> (*)(const std::string&, const std::optional<std::string>&, bool);
    // Default arguments do not carry over to a function pointer, so the call below passes all
    // three. The shared pointer type lets one loop cover the four loaders.
    for (Loader load : {Loader(&Paths::getSparrowAtlas), Loader(&Paths::getPackerAtlas),
                        Loader(&Paths::getAsepriteAtlas), Loader(&Paths::getAtlas)}) {
        // One image comes from a mod and one from the shared folder, since the description is
        // looked up differently for each.
        for (const char* key : {"modOnly", "builtIn"}) {
            SCOPED_TRACE(key);
            rt::Ref<OrbAtlasFrames> frames;
            EXPECT_NO_THROW(frames = load(key, std::nullopt, true));
            EXPECT_FALSE(frames);
        }
    }
}

TEST_F(PathsAtlasTest, MultiAtlasMergesSheetsAndLaterFramesWin) {
    png("mods/images/one.png", 0xFFFFFFFF, 8);
    png("mods/images/two.png", 0xFFFFFFFF, 8);
    write("mods/images/one.xml", "<TextureAtlas><SubTexture name=\"shared\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>"
                                 "<SubTexture name=\"onlyOne\" x=\"4\" y=\"4\" width=\"4\" height=\"4\"/></TextureAtlas>");
    write("mods/images/two.xml", "<TextureAtlas><SubTexture name=\"shared\" x=\"2\" y=\"2\" width=\"2\" height=\"2\"/></TextureAtlas>");
    const rt::Ref<OrbAtlasFrames> single = Paths::getMultiAtlas({" one "});
    // A single name is trimmed and gives the very collection that getAtlas returns, not a merged
    // copy.
    EXPECT_EQ(single, Paths::getAtlas("one"));

    // The first sheet is the base and lends its graphic as parent. The later ones add their
    // frames, and a later sheet that is missing is skipped.
    const rt::Ref<OrbAtlasFrames> merged = Paths::getMultiAtlas({"one", " two", "missing"});
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->parent, single->parent);
    const rt::Ref<OrbFrame> shared = merged->getByName("shared");
    ASSERT_TRUE(shared);
    // The frame comes from the second sheet and keeps that sheet's graphic, so frames in a merged
    // collection can point to different images.
    EXPECT_EQ(shared->parent, Paths::getAtlas("two")->parent);
    EXPECT_TRUE(merged->getByName("onlyOne"));
    // Without the first sheet there is no base to merge into, so the result is null even though
    // "one" exists.
    EXPECT_FALSE(Paths::getMultiAtlas({"missing", "one"}));
}

TEST_F(PathsAtlasTest, AnimateAtlasTakesTheFirstSpriteMapOfTheFolder) {
    const std::string folder = "mods/images/pico/";
    png(folder + "spritemap1.png", 0xFFFFFFFF, 4);
    write(folder + "spritemap1.json", AtlasTexts::spriteMapJson());
    // This text would fail to parse, so the test passes just if the search stops at the first
    // sprite map.
    write(folder + "spritemap2.json", "not read");
    write(folder + "Animation.json", AtlasTexts::animationJson(false));
    auto sprite = rt::make<VorpaOrbAnimate>();
    Paths::loadAnimateAtlas(sprite, rt::Value("pico"));
    ASSERT_TRUE(sprite->frames);
    EXPECT_TRUE(sprite->frames->getByName("blue"));
    EXPECT_EQ(sprite->graphic, Paths::image("pico/spritemap1"));
    EXPECT_EQ(sprite->anim->get_length(), 4);
}

TEST_F(PathsAtlasTest, AnimateAtlasWithAGivenSpriteMapLooksOnlyForTheImage) {
    // The map and the animation are passed in by path, and the folder only supplies the image.
    write("given/map.json", AtlasTexts::spriteMapJson());
    write("given/Animation.json", AtlasTexts::animationJson(true));
    png("mods/images/pico/spritemap.png", 0xFFFFFFFF, 4);
    // The folder's own map must be ignored here, as reading it would fail.
    write("mods/images/pico/spritemap.json", "not read");
    auto sprite = rt::make<VorpaOrbAnimate>();
    Paths::loadAnimateAtlas(sprite, rt::Value("pico"), "given/map.json", "given/Animation.json");
    ASSERT_TRUE(sprite->frames);
    EXPECT_EQ(sprite->graphic, Paths::image("pico/spritemap"));
    EXPECT_EQ(sprite->anim->get_length(), 4);

    // A folder without any sprite map cannot be loaded.
    folder("mods/images/empty");
    // A folder that exists but has no sprite map raises an error instead of leaving the sprite
    // without frames.
    EXPECT_THROW(Paths::loadAnimateAtlas(rt::make<VorpaOrbAnimate>(), rt::Value("empty")), rt::Error);
}

}  // namespace
