/*
 * Writes small sheet descriptions into the atlas fixture, loads them through OrbAnimateFrames and
 * compares the numbers of the frames cut from them. Each test writes its files, calls serve and
 * then loads by "atlas:" key. A graphic that already has a frame collection hands that one back,
 * so two descriptions of one image need a bitmap reset between them to be read separately.
 */
#include <gtest/gtest.h>

#include "AtlasFixture.h"
#include "orbanimate/frames/OrbAnimateFrames.h"

namespace {

using SheetFormats = AtlasFixture;

// Flattens a frame in a fixed order: region, angle, offset, source size. One comparison then
// covers all nine numbers.
std::vector<double> box(const OrbFrame& frame) {
    return {frame.frame->x, frame.frame->y, frame.frame->width, frame.frame->height, double(frame.angle),
            frame.offset->x, frame.offset->y, frame.sourceSize->x, frame.sourceSize->y};
}

TEST_F(SheetFormats, Cocos2DPropertyListsByFormat) {
    const auto plist = [](const char* format, const char* frameKeys) {
        return std::string(R"(<plist><dict><key>frames</key><dict><key>blue</key><dict>)") + frameKeys +
               R"(</dict></dict><key>metadata</key><dict><key>format</key>)" + format +
               R"(<key>target</key><dict><key>name</key><string>sheet.png</string></dict></dict></dict></plist>)";
    };
    write("short/v2.plist", plist("<integer>2</integer>",
                                  "<key>frame</key><string>{{2,0},{2,2}}</string><key>offset</key>"
                                  "<string>{1,1}</string><key>sourceSize</key><string>{4,4}</string>"));
    write("short/v3.plist", plist("<integer>3</integer>",
                                  "<key>frame</key><string>{{0,0},{1,1}}</string><key>textureRect</key>"
                                  "<string>{{2,0},{2,1}}</string><key>textureRotated</key><true/>"
                                  "<key>spriteOffset</key><string>{0,1}</string>"));
    serve();
    const rt::Ref<OrbAtlasFrames> v2 = OrbAnimateFrames::fromCocos2D("atlas:short/v2.plist");
    ASSERT_TRUE(v2);
    // The offset {1,1} comes back negated as -1, -1.
    EXPECT_EQ(box(*v2->getByName("blue")), (std::vector<double>{2, 0, 2, 2, 0, -1, -1, 4, 4}));
    OrbG::bitmap->reset();
    const rt::Ref<OrbAtlasFrames> v3 = OrbAnimateFrames::fromCocos2D("atlas:short/v3.plist");
    ASSERT_TRUE(v3);
    // The region is taken from textureRect, not from the 1 by 1 frame beside it. The rotated flag
    // gives -90, and a missing sourceSize gives 0, 0.
    EXPECT_EQ(box(*v3->getByName("blue")), (std::vector<double>{2, 0, 2, 1, -90, 0, -1, 0, 0}));
    // A description that does not exist gives a null reference, not an exception.
    EXPECT_FALSE(OrbAnimateFrames::fromCocos2D("atlas:short/none.plist"));
}

TEST_F(SheetFormats, TexturePackerJsonAndSharedSheets) {
    write("short/tp.json", R"({"frames":{"red":{"frame":{"x":0,"y":0,"w":2,"h":2},"rotated":false,"trimmed":false,)"
                           R"("spriteSourceSize":{"x":0,"y":0,"w":2,"h":2},"sourceSize":{"w":2,"h":2}}},)"
                           R"("meta":{"image":"sheet.png"}})");
    serve();
    // There is deliberately no bitmap reset after this load, because the next one must find the
    // same graphic.
    const rt::Ref<OrbAtlasFrames> packed = OrbAnimateFrames::fromJson(rt::Value("atlas:short/tp.json"));
    ASSERT_TRUE(packed);
    EXPECT_EQ(box(*packed->getByName("red")), (std::vector<double>{0, 0, 2, 2, 0, 0, 0, 2, 2}));
    // Another description of the same sheet gets the collection already cut from it.
    EXPECT_EQ(OrbAnimateFrames::fromSpriteMap(rt::Value("atlas:short/spritemap.json")), packed);
    EXPECT_FALSE(OrbAnimateFrames::fromJson(rt::Value("atlas:short/none.json")));
}

}  // namespace
