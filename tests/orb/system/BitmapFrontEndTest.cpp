/*
 * Checks the global graphic cache: which graphics survive a clean-up, how keys are made, how a
 * source finds the graphic already made for it, and how frames are shared per graphic. Graphics
 * enter the cache under a key and leave it through clearing, reset, removal or a use count that
 * falls to zero. Those ways out apply different rules to the same fields, so the tests set the
 * fields directly and compare the outcomes.
 */
#include <gtest/gtest.h>

#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"

namespace {

class BitmapFrontEndTest : public ::testing::Test {
protected:
    // The cache is global, so it is reset on both sides of a test to keep graphics from leaking
    // between tests.
    void SetUp() override { OrbG::bitmap->reset(); }
    void TearDown() override { OrbG::bitmap->reset(); }

    static rt::Ref<OrbGraphic> solid(const std::string& key) {
        return OrbG::bitmap->create(2, 2, 0xFFFFFFFF, false, key);
    }
};

TEST_F(BitmapFrontEndTest, ClearCacheKeepsPersistentAndUsedGraphicsResetDropsAll) {
    struct Case {
        const char* key;
        bool persist;
        int32_t useCount;
        bool destroyOnNoUse;
        bool kept;
    };
    // Clearing keeps a graphic if it is persistent, has a use count above zero, or has
    // destroyOnNoUse off. Counts of 0 and -1 are treated alike here.
    const Case cases[] = {{"free", false, 0, true, false},  {"unused", false, -1, true, false},
                          {"used", false, 1, true, true},   {"persist", true, 0, true, true},
                          {"undying", false, 0, false, false}};
    for (const Case& c : cases) {
        auto graphic = solid(c.key);
        graphic->persist = c.persist;
        graphic->useCount = c.useCount;
        graphic->destroyOnNoUse = c.destroyOnNoUse;
    }
    // An entry that is not a graphic; it is the one left in the cache after the reset.
    OrbG::bitmap->_cache->set("other", rt::Value(1));
    // Holding a reference keeps the object readable after the cache has dropped it.
    const auto persistent = OrbG::bitmap->get("persist");

    OrbG::bitmap->clearCache();
    for (const Case& c : cases) EXPECT_EQ(OrbG::bitmap->checkCache(c.key), c.kept) << c.key;
    OrbG::bitmap->reset();
    EXPECT_EQ(OrbG::bitmap->_cache->size(), 1u);
    EXPECT_TRUE(persistent->get_isDestroyed());
}

TEST_F(BitmapFrontEndTest, KeysShareOneGrowingCounter) {
    // The counter lives on in the global front end, so it must start from a known value for the
    // numbers below to hold.
    OrbG::bitmap->_lastUniqueKeyIndex = 0;
    // A free base name is returned as it is and does not use up a number.
    EXPECT_EQ(OrbG::bitmap->getUniqueKey(), "pixels");
    solid("pixels");
    solid("bg");
    EXPECT_EQ(OrbG::bitmap->getUniqueKey(), "pixels1");
    // The number goes on from "pixels1" although "bg1" is free: one counter serves all base names.
    EXPECT_EQ(OrbG::bitmap->getUniqueKey("bg"), "bg2");
    // An explicit key wins over the generated one.
    EXPECT_EQ(OrbG::bitmap->generateKey("a", "b"), "b");
    EXPECT_EQ(OrbG::bitmap->generateKey("a", std::nullopt), "a");
    // Even when a unique key is asked for, "a" needs no number, because nothing is cached under
    // it.
    EXPECT_EQ(OrbG::bitmap->generateKey("a", std::nullopt, true), "a");
    EXPECT_EQ(OrbG::bitmap->generateKey(std::nullopt, std::nullopt), "pixels3");
}

TEST_F(BitmapFrontEndTest, SourcesFindTheirCachedGraphic) {
    auto white = OrbG::bitmap->create(16, 16, 0xFFFFFFFF);
    // The key is built from size and colour, with the colour printed as a signed 32-bit number:
    // 0xFFFFFFFF is -1. An equal request therefore finds the same graphic.
    EXPECT_EQ(white->key, "16x16:-1");
    EXPECT_EQ(OrbG::bitmap->create(16, 16, 0xFFFFFFFF), white);
    EXPECT_EQ(OrbG::bitmap->add(rt::Value(white)), white);

    auto bitmap = rt::make<platform::BitmapData>(4, 4);
    auto first = OrbG::bitmap->add(rt::Value(bitmap));
    EXPECT_EQ(OrbG::bitmap->add(rt::Value(bitmap)), first);
    EXPECT_EQ(OrbG::bitmap->findKeyForBitmap(bitmap), first->key);
    // Asking for a unique graphic skips the lookup by bitmap and gives the new graphic a bitmap of
    // its own.
    auto copy = OrbG::bitmap->add(rt::Value(bitmap), true);
    EXPECT_NE(copy, first);
    EXPECT_NE(copy->bitmap, bitmap);

    // A value that is neither goes by its text as an asset id.
    EXPECT_EQ(OrbG::bitmap->add(rt::Value("no/such/image.png")), nullptr);
}

TEST_F(BitmapFrontEndTest, UseCountsDecideWhenAGraphicGoes) {
    struct Case {
        const char* key;
        int32_t useCount;
        bool persist;
        bool destroyOnNoUse;
        bool removedIfNoUse;
    };
    // Unlike clearing the cache, removeIfNoUse acts on a count of exactly 0 and ignores
    // destroyOnNoUse: -1 stays and "undying" goes.
    const Case cases[] = {{"negative", -1, false, true, false},
                          {"persistent", 0, true, true, false},
                          {"undying", 0, false, false, true},
                          {"used", 1, false, true, false}};
    for (const Case& c : cases) {
        auto graphic = solid(c.key);
        graphic->useCount = c.useCount;
        graphic->persist = c.persist;
        graphic->destroyOnNoUse = c.destroyOnNoUse;
        OrbG::bitmap->removeIfNoUse(graphic);
        EXPECT_EQ(!OrbG::bitmap->checkCache(c.key), c.removedIfNoUse) << c.key;
        EXPECT_EQ(graphic->get_isDestroyed(), c.removedIfNoUse) << c.key;
    }

    auto last = solid("last");
    last->incrementUseCount();
    // The count falls from 1 back to 0, and that step alone removes and destroys the graphic.
    last->decrementUseCount();
    EXPECT_FALSE(OrbG::bitmap->checkCache("last"));
    EXPECT_TRUE(last->get_isDestroyed());
    EXPECT_EQ(last->bitmap, nullptr);

    // The entry under the key goes even when it holds a newer graphic, which survives.
    auto older = solid("k");
    // Takes over the cache entry "k" from the older graphic, which still carries the same key.
    auto newer = OrbGraphic::createGraphic(rt::make<platform::BitmapData>(1, 1), std::string("k"));
    OrbG::bitmap->remove(older);
    EXPECT_TRUE(older->get_isDestroyed());
    EXPECT_FALSE(newer->get_isDestroyed());
    EXPECT_FALSE(OrbG::bitmap->checkCache("k"));
}

TEST_F(BitmapFrontEndTest, TheWholeImageIsOneSharedFrame) {
    auto graphic = OrbG::bitmap->create(100, 200, 0xFF00FF00);
    auto collection = graphic->get_imageFrame();
    // The collection is kept by the graphic, so asking again adds no second one.
    EXPECT_EQ(OrbImageFrame::fromGraphic(graphic), collection);
    EXPECT_EQ(graphic->getFramesCollections(OrbFrameCollectionType::IMAGE).size(), 1u);
    const auto frame = collection->get_frame();
    EXPECT_EQ(frame->frame->width, 100);
    EXPECT_EQ(frame->sourceSize->y, 200);

    auto region = OrbRect::get(10, 20, 30, 40);
    const auto uv = OrbImageFrame::fromGraphic(graphic, region)->get_frame()->uv;
    EXPECT_DOUBLE_EQ(uv->x, 0.1);
    EXPECT_DOUBLE_EQ(uv->y, 0.1);
    // Width and height of the uv rectangle hold its right and bottom edges, not its size: (10 +
    // 30) / 100 = 0.4 and (20 + 40) / 200 = 0.3.
    EXPECT_DOUBLE_EQ(uv->width, 0.4);
    EXPECT_DOUBLE_EQ(uv->height, 0.3);
}

}  // namespace
