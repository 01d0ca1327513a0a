/*
 * Checks how long cached graphics live, which keys they are found under, and what is destroyed
 * with them. The tests go through the shared OrbG::bitmap cache, creating graphics, running one of
 * its clean-up calls, then asking the cache or the graphic what is left. Local references keep old
 * objects reachable after their removal, so their destroyed state can still be read.
 */
#include <gtest/gtest.h>

#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Error.h"

namespace {

class GraphicCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrbG::renderTile = true;
        OrbG::renderBlit = false;
        // Starts from a fresh cache, so that white pixels or keys left by earlier tests cannot
        // satisfy a lookup here.
        OrbG::bitmap->reset();
    }
    void TearDown() override { OrbG::bitmap->reset(); }
};

TEST_F(GraphicCacheTest, WhitePixelIsOnePersistentFrameUntilReset) {
    auto pixel = OrbG::bitmap->get_whitePixel();
    auto graphic = OrbG::bitmap->get("whitePixels");
    ASSERT_TRUE(graphic);
    EXPECT_TRUE(graphic->persist);
    EXPECT_EQ(pixel->frame->width, 10);
    EXPECT_EQ(graphic->bitmap->getPixel32(9, 9), 0xFFFFFFFFu);
    EXPECT_EQ(OrbG::bitmap->get_whitePixel(), pixel);
    // clearCache spares persistent graphics, so the same frame comes back; reset destroys them
    // too, and the next read builds a new one.
    OrbG::bitmap->clearCache();
    EXPECT_EQ(OrbG::bitmap->get_whitePixel(), pixel);
    OrbG::bitmap->reset();
    EXPECT_TRUE(graphic->get_isDestroyed());
    EXPECT_NE(OrbG::bitmap->get_whitePixel(), pixel);
}

// A clean-up that destroys every graphic it does not track takes the white pixel's too: the next
// read makes a white pixel again, not a frame of a destroyed graphic.
TEST_F(GraphicCacheTest, WhitePixelIsMadeAgainAfterItsGraphicIsDestroyed) {
    auto pixel = OrbG::bitmap->get_whitePixel();
    // Persistence does not protect against remove, so the getter must notice that the frame it
    // remembers has lost its graphic.
    OrbG::bitmap->remove(OrbG::bitmap->get("whitePixels"));
    auto again = OrbG::bitmap->get_whitePixel();
    ASSERT_NE(again, pixel);
    ASSERT_TRUE(again->parent);
    EXPECT_FALSE(again->parent->get_isDestroyed());
    EXPECT_EQ(again->parent->bitmap->getPixel32(9, 9), 0xFFFFFFFFu);
}

TEST_F(GraphicCacheTest, ClearUnusedKeepsGraphicsThatAskToStay) {
    struct Case {
        const char* key;
        int32_t useCount;
        bool persist, destroyOnNoUse, kept;
    };
    // A graphic goes only when all three conditions allow it: no uses, not persistent, and
    // destroyOnNoUse set. Each kept row blocks removal through exactly one of them.
    const Case cases[] = {{"free", 0, false, true, false},
                          {"undying", 0, false, false, true},
                          {"persistent", 0, true, true, true},
                          {"used", 1, false, true, true}};
    for (const Case& c : cases) {
        auto graphic = OrbG::bitmap->create(2, 2, 0xFFFFFFFF, false, c.key);
        graphic->useCount = c.useCount;
        graphic->persist = c.persist;
        graphic->destroyOnNoUse = c.destroyOnNoUse;
    }
    OrbG::bitmap->clearUnused();
    for (const Case& c : cases) EXPECT_EQ(OrbG::bitmap->checkCache(c.key), c.kept) << c.key;
}

TEST_F(GraphicCacheTest, GraphicsOfFramesAreKeyedByParentAndName) {
    auto sheet = OrbG::bitmap->create(32, 32, 0xFF00FF00, false, "bf");
    auto region = OrbImageFrame::fromGraphic(sheet, OrbRect::get(0, 0, 16, 16))->get_frame();
    auto copy = OrbGraphic::fromFrame(region);
    // The key is the parent's key, a colon, then the frame's name, or its rectangle while it has
    // no name. Naming the region therefore changes the key, and the next call makes a second
    // graphic.
    EXPECT_EQ(copy->key, "bf:(x: 0 | y: 0 | w: 16 | h: 16)");
    EXPECT_EQ(copy->width, 16);
    EXPECT_EQ(OrbGraphic::fromFrame(region), copy);
    region->name = "leaf";
    auto named = OrbGraphic::fromFrame(region);
    EXPECT_EQ(named->key, "bf:leaf");
    // Without caching the graphic has no key and is found by no later call.
    auto uncached = OrbGraphic::fromFrame(region, false, "elsewhere", false);
    EXPECT_EQ(uncached->key, std::nullopt);
    EXPECT_FALSE(OrbG::bitmap->checkCache("elsewhere"));
    uncached->destroy();  // no cache destroys it; it and its frames hold each other until then
    EXPECT_EQ(named->get_imageFrame()->get_frame()->name, "leaf");
    // The sheet's own image frame already belongs to a graphic, so that graphic is returned rather
    // than a copy.
    EXPECT_EQ(OrbGraphic::fromFrames(sheet->get_imageFrame()), sheet);
    EXPECT_THROW(OrbGraphic::fromGraphic(nullptr), rt::Error);

    auto empty = sheet->getEmptyFrame(OrbBasePoint::weak(5, 6));
    EXPECT_EQ(empty->type, OrbFrame::TYPE_EMPTY);
    EXPECT_EQ(empty->sourceSize->x, 5);
    EXPECT_EQ(empty->frame->width, 0);
}

TEST_F(GraphicCacheTest, DestroyDestroysOnlyTheListedKindsOfCollections) {
    auto graphic = OrbG::bitmap->create(8, 8, 0xFFFFFFFF);
    auto image = graphic->get_imageFrame();
    auto other = rt::make<OrbFramesCollection>(graphic, OrbFrameCollectionType::TILES);
    // Destruction follows this list of kinds: IMAGE is listed, so the image collection loses its
    // frames and parent, while the unlisted TILES collection keeps its parent even though that
    // graphic is destroyed.
    graphic->frameCollectionTypes.push_back(OrbFrameCollectionType::IMAGE);
    OrbG::bitmap->remove(graphic);
    EXPECT_TRUE(image->frames.empty());
    EXPECT_EQ(image->parent, nullptr);
    EXPECT_EQ(other->parent, graphic);
}

}  // namespace
