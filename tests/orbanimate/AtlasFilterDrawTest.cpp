// Filtered instances and masked layers of an atlas draw through their cached bitmaps, read back
// from the GL frame.
#include <gtest/gtest.h>

#include "AtlasFixture.h"
#include "runtime/Json.h"
#include "orbanimate/OrbAnimate.h"
#include "orbanimate/data/AnimationData.h"
#include "orbanimate/filters/BevelFilter.h"
#include "orbanimate/filters/GradientBevelFilter.h"
#include "orbanimate/filters/GradientGlowFilter.h"

namespace {

class AtlasFilterDraw : public AtlasFixture {
protected:
    // An atlas whose main symbol's only layers are the given layer records, over the fixture's
    // sheet and its symbol "box" (the red sprite on its frame 0).
    void writeAtlas(const std::string& layers) {
        write("filtered/Animation.json",
              R"({"AN":{"N":"Stage","SN":"main","TL":{"L":[)" + layers +
                  R"(]}},"SD":{"S":[{"SN":"box","TL":{"L":[{"LN":"sprites","FR":[{"I":0,"DU":1,"E":[{"ASI":{"N":"red","POS":{"x":0,"y":0}}}]}]}]}}]},"MD":{"FRT":10}})");
        write("filtered/spritemap.json", spriteMapJson());
        const std::vector<uint8_t> png = sheetPng(folder / "scratch.png");
        write("filtered/sheet.png", std::string(png.begin(), png.end()));
        serve();
        window();
    }
    rt::Ref<platform::BitmapData> drawn(OrbAnimate& sprite) {
        sprite.anim->update(0.01);
        sprite.draw();
        return renderedFrame();
    }
};

int channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }

}  // namespace

// A glow on a movie-clip instance reaches outside the box; the box itself stays red, and the
// cached bitmap drawn again on the next frame.
TEST_F(AtlasFilterDraw, FilteredInstanceDrawsThroughItsCachedBitmap) {
    writeAtlas(R"({"LN":"L","FR":[{"I":0,"DU":1,"E":[{"SI":{"SN":"box","IN":"","ST":"MC","TRP":{"x":0,"y":0},)"
               R"("M3D":[4,0,0,0,0,4,0,0,0,0,1,0,16,8,0,1],)"
               R"("F":{"GF_0":{"C":"#00FF00","A":1,"BLX":4,"BLY":4,"STR":2,"Q":1,"IN":false,"KK":false}}}}]}]})");
    auto sprite = rt::make<OrbAnimate>(0, 0, std::string("atlas:filtered"));
    for (int pass = 0; pass < 2; ++pass) {
        const auto frame = drawn(*sprite);
        EXPECT_TRUE(nearColor(frame->getPixel32(20, 12), 0xFFFF0000)) << std::hex << frame->getPixel32(20, 12);
        const uint32_t glow = frame->getPixel32(14, 12);
        EXPECT_GT(channel(glow, 8), 30) << std::hex << glow;
        EXPECT_LT(channel(glow, 16), 30) << std::hex << glow;
        EXPECT_TRUE(nearColor(frame->getPixel32(2, 40), 0xFF000000));
    }
}

// A clipped layer shows only where its clipper draws: the clipper's red 8 × 8 box clips the
// clipped layer's 16 × 16 blue box to its top-left quarter.
TEST_F(AtlasFilterDraw, ClippedLayerShowsOnlyInsideItsMask) {
    writeAtlas(R"({"LN":"M","LT":"Clp","FR":[{"I":0,"DU":1,"E":[{"ASI":{"N":"red","POS":{"x":0,"y":0},)"
               R"("M3D":[4,0,0,0,0,4,0,0,0,0,1,0,8,8,0,1]}}]}]},)"
               R"({"LN":"C","Clpb":"M","FR":[{"I":0,"DU":1,"E":[{"ASI":{"N":"blue","POS":{"x":0,"y":0},)"
               R"("M3D":[8,0,0,0,0,8,0,0,0,0,1,0,4,4,0,1]}}]}]})");
    auto sprite = rt::make<OrbAnimate>(0, 0, std::string("atlas:filtered"));
    for (int pass = 0; pass < 2; ++pass) {
        const auto frame = drawn(*sprite);
        EXPECT_TRUE(nearColor(frame->getPixel32(10, 10), 0xFF0000FF)) << pass << std::hex << frame->getPixel32(10, 10);
        EXPECT_TRUE(nearColor(frame->getPixel32(15, 15), 0xFF0000FF)) << pass;
        for (auto [x, y] : {std::pair{5, 5}, {17, 10}, {10, 17}, {19, 19}})
            EXPECT_TRUE(nearColor(frame->getPixel32(x, y), 0xFF000000))
                << pass << " " << x << "," << y << std::hex << " " << frame->getPixel32(x, y);
    }
}

TEST(AtlasFilterRecords, BevelAndGradientRecordsBecomeFilters) {
    const rt::Value record = rt::Json::parse(
        R"({"BF_0":{"DST":3,"AL":90,"HC":"#FF0000","HA":0.5,"SC":"#0000FF","SA":1,"BLX":2,"BLY":2,"STR":1,"Q":1,"TP":"outer","KK":false},)"
        R"("GGF_1":{"DST":4,"AL":45,"BLX":4,"BLY":4,"STR":1,"Q":1,"GE":[{"R":0,"C":"#FF0000","A":1},{"R":0.5,"C":"#00FF00","A":0.5}]},)"
        R"("GBF_2":{"TP":"full","GE":[{"R":0.5,"C":"#00FF00","A":0.5}]}})");
    const rt::Ref<rt::Array> filters = AnimationData::fromFilterJson(record);
    ASSERT_EQ(filters->length(), 3);
    const auto* bevel = filters->get(0).as<BevelFilter>();
    ASSERT_NE(bevel, nullptr);
    EXPECT_EQ(bevel->type(), "outer");
    EXPECT_EQ(bevel->highlightColor(), 0xFF0000);
    EXPECT_EQ(bevel->offsetY(), 3);
    const auto* glow = filters->get(1).as<GradientGlowFilter>();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->ratios()->get(1).toInt(), 127);
    EXPECT_EQ(glow->type(), "inner");
    const auto* gradientBevel = filters->get(2).as<GradientBevelFilter>();
    ASSERT_NE(gradientBevel, nullptr);
    EXPECT_EQ(gradientBevel->ratios()->get(0).toInt(), 128);
    EXPECT_EQ(gradientBevel->quality(), 0);
}
