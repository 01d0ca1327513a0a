/*
 * Checks how text descriptions of sprite sheets become lists of frames, for several atlas formats,
 * and how the resulting collections are shared, merged and animated. A reader takes an image and a
 * description, attaches a collection to the image's graphic and fills it frame by frame. Because a
 * graphic hands back a collection it already has, a test that needs a real read must bring a fresh
 * image. Descriptions are given either as literal text or as ids such as atlas:hero.xml, which
 * resolve through the asset library registered by the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/atlas/AseAtlasColor.h"
#include "orb/graphics/atlas/AseAtlasTagDirection.h"
#include "orb/graphics/atlas/AseAtlasTagRepeat.h"
#include "orb/graphics/frames/OrbAtlasFrames.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "platform/assets/Assets.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"

namespace {

// One frame as a reader should leave it: name, rectangle on the sheet, turn in degrees, untrimmed
// size, and the place of the trimmed picture inside that size.
struct Expected {
    const char* name;
    double x, y, w, h;
    int32_t angle;
    double sourceW, sourceH, offsetX, offsetY;
};

class AtlasReadersTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrbG::renderTile = true;
        OrbG::renderBlit = false;
        std::vector<platform::AssetLibrary::Asset> assets;
        for (const char* file : {"hero.xml", "hero.txt", "packer.txt", "walk.json"})
            assets.push_back({file, file, "TEXT", ""});
        // The library name registered here is the part before the colon in the ids used below.
        platform::Assets::registerLibrary(
            "atlas", rt::make<platform::AssetLibrary>(std::string(TEST_FIXTURES) + "/atlas", assets));
    }
    // Both the library and the bitmap cache are global, so they are emptied here; otherwise
    // graphics of one test would still be cached in the next.
    void TearDown() override {
        platform::Assets::unloadLibrary("atlas");
        OrbG::bitmap->reset();
    }

    // A fresh 256×256 image each time, so every read starts without a cached collection.
    static rt::Value sheet() { return rt::Value(rt::make<platform::BitmapData>(256, 256)); }

    static void expectFrames(const OrbAtlasFrames& atlas, std::initializer_list<Expected> expected) {
        // A failed ASSERT returns from this helper alone, not from the test that called it. It
        // must come first, since the loop indexes frames by the expected count.
        ASSERT_EQ(atlas.frames.size(), expected.size());
        size_t i = 0;
        for (const Expected& e : expected) {
            const OrbFrame& f = *atlas.frames[i++];
            SCOPED_TRACE(e.name);
            // The name is optional, and an unset one compares unequal to any text, so a nameless
            // frame fails here without being dereferenced.
            EXPECT_EQ(f.name, e.name);
            EXPECT_EQ(f.frame->x, e.x);
            EXPECT_EQ(f.frame->y, e.y);
            EXPECT_EQ(f.frame->width, e.w);
            EXPECT_EQ(f.frame->height, e.h);
            EXPECT_EQ(f.angle, e.angle);
            EXPECT_EQ(f.sourceSize->x, e.sourceW);
            EXPECT_EQ(f.sourceSize->y, e.sourceH);
            EXPECT_EQ(f.offset->x, e.offsetX);
            EXPECT_EQ(f.offset->y, e.offsetY);
        }
    }
};

TEST_F(AtlasReadersTest, SparrowReadsTrimsTurnsAndFlipsOfDirectSubTextures) {
    // For the turned idle0001 the rectangle stays 100 by 50 as stored on the sheet, while the
    // source size has its sides swapped to 50 by 100.
    auto atlas = OrbAtlasFrames::fromSparrow(sheet(), rt::Value("atlas:hero.xml"));
    ASSERT_TRUE(atlas);
    // The repeated name and the nested element are not read.
    expectFrames(*atlas, {{"idle0000", 10, 20, 100, 50, 0, 110, 60, 5, 3},
                          {"idle0001", 10, 80, 100, 50, -90, 50, 100, 0, 0},
                          {"idle0002", 120, 0, 30, 40, 0, 30, 40, 0, 0},
                          {"walk0000", 150, 0, 20, 20, 0, 20, 20, 0, 0}});
    EXPECT_TRUE(atlas->frames[2]->flipX);
    EXPECT_FALSE(atlas->frames[2]->flipY);
}

TEST_F(AtlasReadersTest, TheFirstDescriptionOfAnImageDecidesItsFrames) {
    const rt::Value image = sheet();
    auto first = OrbAtlasFrames::fromSparrow(image, rt::Value("atlas:hero.xml"));
    // This text has no name attribute and would raise if it were parsed. That the first collection
    // comes back shows that the look-up precedes parsing; the next line does the same with another
    // format and no description at all.
    EXPECT_EQ(OrbAtlasFrames::fromSparrow(image, rt::Value("<a><SubTexture/></a>")), first);
    EXPECT_EQ(OrbAtlasFrames::fromSpriteSheetPacker(image, rt::Value()), first);
    // With nothing cached, a null description gives null instead of an error, and so does an image
    // that cannot be found.
    EXPECT_EQ(OrbAtlasFrames::fromSparrow(sheet(), rt::Value()), nullptr);
    EXPECT_EQ(OrbAtlasFrames::fromSparrow(rt::Value("no/such.png"), rt::Value("<a/>")), nullptr);
    // Collections are looked up by border. No collection with a border of 1 exists, while 5e-8 is
    // close enough to zero to match the borderless one.
    EXPECT_EQ(OrbAtlasFrames::findFrame(OrbG::bitmap->add(image), OrbBasePoint::get(1, 1)), nullptr);
    EXPECT_EQ(OrbAtlasFrames::findFrame(OrbG::bitmap->add(image), OrbBasePoint::get(5e-8, 0)), first);
}

// The collection is attached to the graphic before its text is read, so an error halfway leaves
// the frames read up to then in place for later callers.
TEST_F(AtlasReadersTest, MalformedDescriptionsRaiseAndLeaveTheirCollectionRegistered) {
    struct Case {
        const char* xml;
        const char* message;  // empty: any error
        size_t framesKept;
    };
    // In the first case k is complete and is added, then m has frameX without frameY and raises,
    // which leaves one frame. The other two fail before a frame is added.
    const Case cases[] = {
        {"<a><SubTexture name='k' x='0' y='0' width='1' height='1'/><SubTexture name='m' x='0' y='0' width='1' "
         "height='1' frameX='0'/></a>",
         "SubTexture is missing attribute frameY", 1},
        {"<a><SubTexture x='0'/></a>", "SubTexture is missing attribute name", 0},
        {"<a><unclosed></a>", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        const rt::Value image = sheet();
        try {
            OrbAtlasFrames::fromSparrow(image, rt::Value(c.xml));
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& e) {
            if (*c.message) {
                EXPECT_EQ(e.value().toString(), c.message);
            }
        }
        // The same bad text does not raise the second time, because the partly filled collection
        // is found and the text is not read again.
        auto kept = OrbAtlasFrames::fromSparrow(image, rt::Value(c.xml));
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->frames.size(), c.framesKept);
    }
    EXPECT_THROW(OrbAtlasFrames::fromTexturePackerJson(sheet(), rt::Value("{\"frames\": [{}]}")), rt::Error);
    EXPECT_THROW(OrbAtlasFrames::fromTexturePackerJson(sheet(), rt::Value("{frames")), rt::Error);
}

TEST_F(AtlasReadersTest, TexturePackerJsonListsAndObjectsGiveTheSameFrames) {
    const char* asObject =
        R"({"frames": {"walk_0": {"frame": {"x": 2, "y": 4, "w": 30, "h": 40}, "rotated": true,
            "sourceSize": {"w": 32, "h": 48}, "spriteSourceSize": {"x": 1, "y": 3}, "duration": 100},
            "walk_1": {"frame": {"x": 50, "y": 0, "w": 10, "h": 10},
            "sourceSize": {"w": 10, "h": 10}, "spriteSourceSize": {"x": 0, "y": 0}}}})";
    for (const rt::Value& description : {rt::Value("atlas:walk.json"), rt::Value(asObject)}) {
        // For a rotated entry the reader swaps the sides: w 30 and h 40 become a rectangle 40 wide
        // and 30 high, turned by -90.
        auto atlas = OrbAtlasFrames::fromTexturePackerJson(sheet(), description);
        ASSERT_TRUE(atlas);
        expectFrames(*atlas, {{"walk_0", 2, 4, 40, 30, -90, 32, 48, 1, 3}, {"walk_1", 50, 0, 10, 10, 0, 10, 10, 0, 0}});
        // This reader leaves the duration at 0 even where the description carries one, as the
        // object form above does with 100.
        EXPECT_EQ(atlas->frames[0]->duration, 0);
    }
    auto aseprite = OrbAtlasFrames::fromAseprite(sheet(), rt::Value("atlas:walk.json"));
    EXPECT_DOUBLE_EQ(aseprite->frames[0]->duration, 0.1);
    EXPECT_EQ(aseprite->frames[1]->duration, 0);
    // A description without a frames entry gives an empty collection, unlike a frames list holding
    // an incomplete entry, which raises.
    EXPECT_EQ(OrbAtlasFrames::fromTexturePackerJson(sheet(), rt::Value("{}"))->frames.size(), 0u);
}

// The tag name does not matter, so other is read like sprite. The turn needs a lower-case y, sides
// are not swapped as in the JSON form, and a missing number counts as 0, which gives b an
// untrimmed size of 0 by 0.
TEST_F(AtlasReadersTest, TexturePackerXmlReadsEveryChildAsASprite) {
    auto atlas = OrbAtlasFrames::fromTexturePackerXml(
        sheet(), rt::Value("<TextureAtlas><sprite n='a' x='1' y='2' w='30' h='40' r='y' oX='3' oY='4' oW='50' "
                           "oH='60'/><other n='b' x='5' y='6' w='7' h='8' r='Y' oX='9'/></TextureAtlas>"));
    ASSERT_TRUE(atlas);
    expectFrames(*atlas, {{"a", 1, 2, 30, 40, -90, 50, 60, 3, 4}, {"b", 5, 6, 7, 8, 0, 0, 0, 9, 0}});
}

TEST_F(AtlasReadersTest, LibGdxMeasuresOffsetsFromTheBottomAndNamesByIndex) {
    auto atlas = OrbAtlasFrames::fromLibGdx(sheet(), rt::Value("atlas:hero.txt"));
    ASSERT_TRUE(atlas);
    expectFrames(*atlas, {{"hero_3", 2, 4, 30, 40, 0, 32, 48, 1, 3}, {"turned", 40, 4, 10, 20, 90, 10, 20, 0, 0}});
    // Blanks around the numbers are skipped, and a minus sign is accepted.
    const rt::Value d = OrbAtlasFrames::getDimensions("  xy: 12,  -7");
    EXPECT_EQ(rt::getField(d, "x").toInt(), 12);
    EXPECT_EQ(rt::getField(d, "y").toInt(), -7);
    // A header with its "size:" line missing loses four lines; the index 0 is kept in the name.
    auto short_ = OrbAtlasFrames::fromLibGdx(
        sheet(), rt::Value("p.png\nformat: A\nfilter: B\nrepeat: none\nx\nrotate: false\nxy: 0, 0\nsize: 1, 1\n"
                           "orig: 1, 1\noffset: 0, 0\nindex: 0\nleft over"));
    // After the header a frame takes seven lines, from its name to its index. The single line left
    // at the end is too short for another frame and is dropped.
    ASSERT_EQ(short_->frames.size(), 1u);
    EXPECT_EQ(short_->frames[0]->name, "x_0");
}

TEST_F(AtlasReadersTest, LibGdxNumbersBeyondThirtyTwoBitsRaise) {
    const std::string header = "p.png\nformat: A\nfilter: B\nrepeat: none\n";
    // The offset from the top is original height minus height minus offset from the bottom:
    // 2147483647 - 1 + 2147483648 = 4294967294. That exceeds 32 bits, so the sum must be worked
    // out in a wider type.
    const std::string frame = "rotate: false\nxy: 0, 0\nsize: 1, 1\norig: 1, 2147483647\noffset: 0, -2147483648\n";
    // Numbers at the 32-bit limits are read; the offset from the bottom is worked out without overflow.
    auto atlas = OrbAtlasFrames::fromLibGdx(sheet(), rt::Value(header + "x\n" + frame + "index: -1\n"));
    ASSERT_EQ(atlas->frames.size(), 1u);
    EXPECT_EQ(atlas->frames[0]->offset->y, 4294967294.0);
    // One past either limit, a hexadecimal number of 33 bits, and a number too long even for 64
    // bits; none may wrap round to a valid value.
    for (const char* line : {"xy: 2147483648, 0", "xy: 0, -2147483649", "xy: 0x100000000, 0", "xy: 0, 99999999999999999999999"}) {
        SCOPED_TRACE(line);
        try {
            OrbAtlasFrames::getDimensions(line);
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& e) {
            // Searching backwards from position 0 finds the text only at the very start, so this
            // is a prefix test.
            EXPECT_EQ(e.value().toString().rfind("Number out of range: ", 0), 0u);
        }
    }
    EXPECT_EQ(rt::getField(OrbAtlasFrames::getDimensions("xy: -2147483648, 0x7fffffff"), "y").toInt(), INT32_MAX);
}

TEST_F(AtlasReadersTest, SpriteSheetPackerTrimsNamesAndCountsMissingNumbersAsZero) {
    // Numbers are split at single spaces, so a double space yields an empty piece that counts as
    // 0: 1, two spaces, 2 and 3 read as 1, 0, 2, 3.
    auto atlas = OrbAtlasFrames::fromSpriteSheetPacker(sheet(), rt::Value("atlas:packer.txt"));
    ASSERT_TRUE(atlas);
    // Two spaces shift the later numbers.
    expectFrames(*atlas, {{"idle", 10, 20, 30, 40, 0, 30, 40, 0, 0}, {"run", 1, 0, 2, 3, 0, 2, 3, 0, 0}});
}

TEST_F(AtlasReadersTest, AsepriteValueTypes) {
    EXPECT_EQ(AseAtlasColor::toOrbColor("#00ff00"), 0x00ff00);
    EXPECT_EQ(AseAtlasColor::toOrbColor(std::nullopt), std::nullopt);
    struct Repeat {
        std::optional<std::string> text;
        bool loops;
    };
    // A missing repeat count loops for ever and a count above 1 loops, but a text that is no
    // number does not: it differs from a missing one.
    for (const Repeat& r : {Repeat{std::nullopt, true}, {"1", false}, {"2", true}, {"0", false}, {"abc", false}})
        EXPECT_EQ(AseAtlasTagRepeat::get_loops(r.text), r.loops) << r.text.value_or("null");
    EXPECT_EQ(AseAtlasTagRepeat::toInt("abc"), std::nullopt);
    EXPECT_TRUE(AseAtlasTagDirection::isReverse("pingpong_reverse"));
    // An unknown direction counts as reverse, whereas pingpong counts as forward too.
    EXPECT_TRUE(AseAtlasTagDirection::isReverse("sideways"));
    EXPECT_FALSE(AseAtlasTagDirection::isPingPong("reverse"));
    EXPECT_TRUE(AseAtlasTagDirection::isForward("pingpong"));
}

TEST_F(AtlasReadersTest, MergedAtlasesCountOneUseOfEachOtherGraphic) {
    auto own = OrbAtlasFrames::fromSpriteSheetPacker(sheet(), rt::Value("a = 0 0 4 4"));
    const rt::Value otherImage = sheet();
    auto other = OrbAtlasFrames::fromSpriteSheetPacker(otherImage, rt::Value("b = 0 0 4 4\na = 4 4 4 4"));
    auto bordered = other->addBorder(OrbBasePoint::get(1, 1));
    EXPECT_EQ(other->addBorder(OrbBasePoint::get(1, 1)), bordered);
    // A border is taken off both sides, so 4 - 2 * 1 leaves 2.
    EXPECT_EQ(bordered->frames[0]->frame->width, 2);

    // The first frame of a name wins: "a" of the other sheet comes before this one's.
    auto again = other->concat(own);
    EXPECT_EQ(again->get_numFrames(), 2);
    EXPECT_EQ(other->parent->useCount, 1);
    own->addAtlas(other);
    // The graphic of other was already counted by the line before, so adding a second atlas that
    // uses it does not count it again. The use rises from 1 to 2 once, and destroying own takes
    // back just that one.
    own->addAtlas(again);
    EXPECT_EQ(own->get_numFrames(), 2);
    // Merging shares the frame objects and does not copy them.
    EXPECT_EQ(own->getByName("b"), other->getByName("b"));
    EXPECT_EQ(other->parent->useCount, 2);
    own->destroy();
    EXPECT_EQ(other->parent->useCount, 1);
}

TEST_F(AtlasReadersTest, ASpriteAnimatesSparrowFramesByPrefix) {
    auto sprite = rt::make<OrbSprite>();
    sprite->set_frames(OrbAtlasFrames::fromSparrow(sheet(), rt::Value("atlas:hero.xml")));
    sprite->animation->addByPrefix("idle", "idle", 10, false);
    sprite->animation->play("idle");
    std::vector<std::string> shown;
    // The animation holds indices into the sprite's frames, so they are turned back into names;
    // walk0000 must not be among them.
    for (const rt::Value& index : sprite->animation->get_curAnim()->frames->items)
        shown.push_back(sprite->frames->getByIndex(index.toInt())->name.value_or("null"));
    EXPECT_EQ(shown, (std::vector<std::string>{"idle0000", "idle0001", "idle0002"}));
    EXPECT_EQ(sprite->frame->name, "idle0000");
    EXPECT_EQ(sprite->get_graphic()->useCount, 1);
    sprite->destroy();
}

}  // namespace
