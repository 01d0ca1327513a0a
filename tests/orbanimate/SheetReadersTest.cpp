// The Sparrow (Starling), EaselJS and numbered-sequence sheet readers of the atlas frames.
#include <gtest/gtest.h>

#include "AtlasFixture.h"
#include "orbanimate/frames/OrbAnimateFrames.h"
#include "runtime/ClassInfo.h"
#include "runtime/Json.h"
#include "runtime/Xml.h"

#include <pugixml.hpp>

namespace {

// Adds the sheet image as text to the shared fixture, for tests that write their own copy of it.
class SheetReaders : public AtlasFixture {
protected:
    std::string png() {
        const std::vector<uint8_t> bytes = sheetPng(folder / "scratch.png");
        // Built from a pair of iterators, so zero bytes inside the PNG do not cut the string
        // short.
        return {bytes.begin(), bytes.end()};
    }
};

// The order is region, angle, offset, source size; the expected lists below follow it.
std::vector<double> box(const OrbFrame& frame) {
    return {frame.frame->x, frame.frame->y, frame.frame->width, frame.frame->height, double(frame.angle),
            frame.offset->x, frame.offset->y, frame.sourceSize->x, frame.sourceSize->y};
}

}  // namespace

// Each sub-texture covers one rule: short size names with a pivot, rotation, the spelling of the
// rotation flag, and rotation together with trimming.
TEST_F(SheetReaders, SparrowReadsShortSizesPivotsAndRotation) {
    write("short/sparrow.xml", R"(<TextureAtlas imagePath="sheet.png">)"
                               R"(<SubTexture name="short" x="2" y="0" w="2" h="1" pivotX="5" pivotY="3"/>)"
                               R"(<SubTexture name="turned" x="0" y="0" width="2" height="1" rotated="true"/>)"
                               R"(<SubTexture name="upper" x="0" y="0" width="2" height="1" rotated="True"/>)"
                               R"(<SubTexture name="trimmed" x="0" y="0" width="2" height="1" rotated="true" )"
                               R"(frameX="-1" frameY="-1" frameWidth="4" frameHeight="3"/></TextureAtlas>)");
    write("short/sheet.png", png());
    serve();
    // A missing description gives a null reference, so callers must test the result.
    EXPECT_FALSE(OrbAnimateFrames::fromSparrow(rt::Value("atlas:short/missing.xml")));
    const rt::Ref<OrbAtlasFrames> frames = OrbAnimateFrames::fromSparrow(rt::Value("atlas:short/sparrow.xml"));
    ASSERT_TRUE(frames);
    // w and h serve as the size, the pivot 5, 3 becomes the offset -5, -3, and the source size
    // falls back to the region's 2 by 1.
    EXPECT_EQ(box(*frames->getByName("short")), (std::vector<double>{2, 0, 2, 1, 0, -5, -3, 2, 1}));
    // Rotation leaves the region as it lies in the sheet but swaps the source size, from 2 by 1 to
    // 1 by 2.
    EXPECT_EQ(box(*frames->getByName("turned")), (std::vector<double>{0, 0, 2, 1, -90, 0, 0, 1, 2}));
    // The flag is compared by exact spelling: "True" does not count as rotated.
    EXPECT_EQ(frames->getByName("upper")->angle, 0);
    // An explicit frame size is used as given, 4 by 3, without the swap for rotation. The frame
    // position -1, -1 is negated to 1, 1.
    EXPECT_EQ(box(*frames->getByName("trimmed")), (std::vector<double>{0, 0, 2, 1, -90, 1, 1, 4, 3}));

    // A parsed document keeps the long names the reader gave it; Starling is the same reader.
    OrbG::bitmap->reset();
    const rt::Ref<rt::Xml> document = rt::Xml::parse(R"(<A imagePath="sheet.png"><SubTexture name="s" x="0" y="0" w="1" h="2"/></A>)");
    const rt::Value args[] = {rt::Value(document), rt::Value("atlas:short/sheet.png")};
    const rt::Value starling =
        rt::callMethod(rt::Value(rt::ClassInfo::byName("orbanimate.frames.OrbAnimateFrames")), "fromStarling", args);
    ASSERT_TRUE(starling.as<OrbAtlasFrames>());
    EXPECT_EQ(box(*starling.as<OrbAtlasFrames>()->getByName("s")), (std::vector<double>{0, 0, 1, 2, 0, 0, 0, 1, 2}));
    // The reader renames w and h inside the caller's own document, so that document is changed by
    // the call.
    EXPECT_STREQ(document->document().document_element().first_child().attribute("width").value(), "1");
    EXPECT_FALSE(document->document().document_element().first_child().attribute("w"));
}

TEST_F(SheetReaders, EaselJSSheetsAreNamedByTheirLine) {
    // The numbers of a frame are x, y, width, height, image index and the registration point. Two
    // sheets in one file check that each line yields frames under its own name.
    write("short/sheets.js",
          "// generated\n"
          "lib.my_sheet = new createjs.SpriteSheet({images: [\"sheet.png\"], frames: [[0,0,2,2,0,10,10], "
          "[2,0,2,2,0,12,8]]});\n"
          "my_other = new createjs.SpriteSheet({images: [\"sheet.png\"], frames: [[2,0,2,2,0,0,0]]});\n");
    write("short/sheet.png", png());
    serve();
    const rt::Ref<OrbAnimateFrames> frames = OrbAnimateFrames::fromEaselJS("atlas:short/sheets.js");
    // The name is the line's text before the ".", followed by a four-digit frame index that starts
    // at 0000.
    ASSERT_TRUE(frames->getByName("lib0000"));
    // The offset is measured from the first frame's registration point: 10 - 12 gives -2 and 10 -
    // 8 gives 2.
    EXPECT_EQ(box(*frames->getByName("lib0001")), (std::vector<double>{2, 0, 2, 2, 0, -2, 2, 2, 0}));
    // Without a "." before the call the whole text up to it names the sheet.
    ASSERT_TRUE(frames->getByName("my other = new createjs0000"));
}

TEST_F(SheetReaders, SequencesStopAtTheFirstMissingNumber) {
    const std::string image = png();
    // The walk files run from 1 to 3 without a hole, while the run file has only number 2.
    for (const char* name : {"seq/walk0001.png", "seq/walk0002.png", "seq/walk0003.png", "gap/run0002.png"})
        write(name, image);
    serve();
    const rt::Ref<OrbAtlasFrames> walk = OrbAnimateFrames::fromSequence("atlas:seq/walk");
    ASSERT_EQ(walk->frames.size(), 3u);
    // Frames are numbered from 0 whatever the files say, so walk0001.png becomes walk0000 and
    // walk0003.png becomes walk0002.
    EXPECT_TRUE(walk->getByName("walk0000"));
    EXPECT_TRUE(walk->getByName("walk0002"));
    EXPECT_EQ(walk->getByName("walk0002")->frame->width, 4);
    // The search gives up before it reaches number 2. The result is an empty collection, not null.
    EXPECT_TRUE(OrbAnimateFrames::fromSequence("atlas:gap/run")->frames.empty());
}

namespace {

// Finds the class by its registered name, so these calls pass through the same argument conversion
// as a script's.
rt::Value callStatic(const char* cls, const char* name, std::vector<rt::Value> args) {
    return rt::callMethod(rt::Value(rt::ClassInfo::byName(cls)), name, args);
}

}  // namespace

// The image lookup and the frame cutting that every reader shares, called by name.
TEST_F(SheetReaders, ImageLookupAndSlicingByName) {
    write("short/sheet.png", png());
    serve();
    const char* frames = "orbanimate.frames.OrbAnimateFrames";
    // A failed lookup is reported by the crash field of the result and does not throw.
    EXPECT_TRUE(rt::getField(callStatic(frames, "findImage", {}), "crash").toBool());
    // With null as the first argument, the image is found by the asset key in the second.
    const rt::Value found = callStatic(frames, "findImage", {rt::Value(), rt::Value("atlas:short/sheet.png")});
    ASSERT_FALSE(rt::getField(found, "crash").toBool());
    const rt::Value graphic = rt::getField(found, "graphic");
    ASSERT_TRUE(graphic.as<OrbGraphic>());
    EXPECT_TRUE(rt::getField(found, "frames").isNull());  // nothing cut from it yet

    // Making the collection also ties it to its graphic, which the later findImage call relies on.
    const rt::Value collection(rt::make<OrbAtlasFrames>(rt::Ref<OrbGraphic>(graphic.as<OrbGraphic>())));
    const rt::Value region(OrbRect::get(1, 0, 2, 1));
    // The second argument marks the piece as rotated: the 2 by 1 region is stored as 1 by 2 at
    // -90, and the point 3, 4 is negated into the offset.
    callStatic(frames, "sliceFrame", {"cut", true, region, rt::Value(), rt::Value(OrbBasePoint::get(3, 4)), collection});
    const rt::Ref<OrbFrame> cut = collection.as<OrbAtlasFrames>()->getByName("cut");
    ASSERT_TRUE(cut);
    EXPECT_EQ(box(*cut), (std::vector<double>{1, 0, 1, 2, -90, -3, -4, 1, 0}));
    // The raw objects are compared because the lookup must return this very collection, not an
    // equal one.
    EXPECT_EQ(rt::getField(callStatic(frames, "findImage", {graphic}), "frames").rawObject(), collection.rawObject());
    // Null, a text and a number each stand in for both the region and the collection.
    for (const rt::Value& bad : {rt::Value(), rt::Value("x"), rt::Value(1e308)})
        EXPECT_THROW(callStatic(frames, "sliceFrame", {"n", false, bad, rt::Value(), rt::Value(), bad}), rt::Error);

    const rt::Value made = rt::ClassInfo::byName(frames)->construct({});
    EXPECT_EQ(rt::getField(made, "parents").asArray()->items.size(), 0u);
    const rt::Value zip = rt::getProperty(rt::Value(rt::ClassInfo::byName(frames)), "zip");
    ASSERT_NE(zip.asArray(), nullptr);
    EXPECT_EQ(zip.asArray()->items.size(), OrbAnimateFrames::zip.size());
    // When both fields are present, resolution wins over scale.
    EXPECT_EQ(callStatic("orbanimate.data._SpriteMapData.Meta_Impl_", "get_resolution",
                         {rt::Json::parse(R"({"scale":"0.5","resolution":2})")})
                  .toString(),
              "2");
}
