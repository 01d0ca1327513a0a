/*
 * Exercises a texture atlas that packs images into a binary tree of rectangles, checking node
 * positions, atlas growth, text export and size limits. Images go in through single, batch or
 * queued adds, and the resulting nodes are then read back as rectangles, pixels or frames. The
 * fixture builds atlases with a border of 1, so a node is one pixel wider and taller than its
 * image. Frames register a graphic in a global cache, which is why teardown destroys the atlases
 * and then resets that cache.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/atlas/OrbAtlas.h"
#include "orb/graphics/frames/OrbAtlasFrames.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"

namespace {

class AtlasPackerTest : public ::testing::Test {
protected:
    // Both flags are globals that TearDown does not restore, so the values outlive the fixture.
    void SetUp() override {
        OrbG::renderTile = true;
        OrbG::renderBlit = false;
    }
    void TearDown() override {
        for (auto& atlas : atlases) atlas->destroy();
        OrbG::bitmap->reset();
    }
    // The list keeps a reference too, so an atlas used only as a temporary still lives until
    // TearDown destroys it.
    rt::Ref<OrbAtlas> atlas(const std::string& name, bool powerOfTwo = false, bool rotate = false) {
        return atlases.emplace_back(rt::make<OrbAtlas>(name, powerOfTwo, 1, rotate));
    }
    static rt::Value image(int w, int h, uint32_t color = 0xFFFF0000) {
        return rt::Value(rt::make<platform::BitmapData>(w, h, true, color));
    }
    static void expectRect(const OrbNode& node, int x, int y, int w, int h) {
        EXPECT_EQ(node.get_x(), x);
        EXPECT_EQ(node.get_y(), y);
        EXPECT_EQ(node.get_width(), w);
        EXPECT_EQ(node.get_height(), h);
    }
    std::vector<rt::Ref<OrbAtlas>> atlases;
};

TEST_F(AtlasPackerTest, PowersOfTwo) {
    // Zero and negatives give 1, and an exact power stays put: 128 remains 128 while 129 goes up
    // to 256.
    const std::pair<double, int32_t> cases[] = {{0, 1}, {-5, 1}, {1, 1}, {3, 4}, {128, 128}, {129, 256}};
    for (const auto& [n, expected] : cases) EXPECT_EQ(OrbAtlas::getNextPowerOfTwo(n), expected) << n;
}

TEST_F(AtlasPackerTest, FirstImageDividesTheRootAndSecondGrowsToTheRight) {
    auto a = atlas("a");
    EXPECT_EQ(a->get_width(), 128);
    EXPECT_EQ(a->bitmapData, nullptr);
    auto first = a->addNode(image(100, 40), rt::Value("first"));
    ASSERT_TRUE(first);
    expectRect(*first, 0, 0, 101, 41);
    // The 101x41 node cuts the 128x128 root into a 41-high strip and the 87 rows below; the strip
    // keeps 128 - 101 = 27 free columns.
    expectRect(*a->root->left, 0, 0, 128, 41);
    expectRect(*a->root->right, 0, 41, 128, 87);
    expectRect(*a->root->left->right, 101, 0, 27, 41);
    EXPECT_EQ(a->bitmapData->width(), 128);
    // A known key returns the existing node and the 5x5 image is not packed; without a key nothing
    // is added.
    EXPECT_EQ(a->addNode(image(5, 5), rt::Value("first")), first);
    EXPECT_EQ(a->addNode(image(5, 5)), nullptr);

    auto b = atlas("b");
    b->addNode(image(100, 100, 0xFF0000FF), rt::Value("one"));
    auto two = b->addNode(image(100, 100, 0xFF00FF00), rt::Value("two"));
    ASSERT_TRUE(two);
    // Only 27 pixels remain beside or below the first node, so the atlas widens to 128 + 101 =
    // 229.
    expectRect(*two, 128, 0, 101, 101);
    EXPECT_EQ(b->get_width(), 229);
    EXPECT_EQ(b->get_height(), 128);
    EXPECT_EQ(b->bitmapData->width(), 229);
    EXPECT_EQ(b->bitmapData->getPixel32(5, 5), 0xFF0000FFu);
    EXPECT_EQ(b->bitmapData->getPixel32(130, 5), 0xFF00FF00u);
    // Column 100 is the border of the first node, so it stays transparent.
    EXPECT_EQ(b->bitmapData->getPixel32(100, 5), 0u);

    auto p = atlas("p", true);
    p->addNode(image(100, 100), rt::Value("one"));
    expectRect(*p->addNode(image(100, 100), rt::Value("two")), 128, 0, 101, 101);
    // The atlas size rounds 229 up to 256, but the bitmap covers just the 229 columns in use.
    EXPECT_EQ(p->get_width(), 256);
    EXPECT_EQ(p->bitmapData->width(), 229);

    EXPECT_EQ(atlas("big")->addNode(image(1024, 4), rt::Value("wide")), nullptr);
}

TEST_F(AtlasPackerTest, FreeSpaceIsReusedAndTurnedOnlyWhenSmaller) {
    auto a = atlas("a", false, true);
    a->addNode(image(100, 40), rt::Value("first"));
    // The small free leaf beside the first image wins over the large one below it.
    auto small = a->addNode(image(20, 30), rt::Value("small"));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->get_x(), 101);
    EXPECT_FALSE(small->rotated);
    // Turned and upright fits land in the same leaf: equal areas keep it upright.
    auto turned = a->addNode(image(60, 20), rt::Value("turned"));
    // The node needs 61x21, or 21x61 turned. What is left of the 27x41 leaf holds neither, so both
    // land in the 128x87 space below.
    ASSERT_TRUE(turned);
    EXPECT_FALSE(turned->rotated);
    EXPECT_EQ(a->get_width(), 128);
    auto frame = turned->getImageFrame();
    ASSERT_TRUE(frame);
    auto frames = a->getAtlasFrames();
    EXPECT_EQ(frames->get_numFrames(), 3);
    const OrbFrame& f = *frames->getByName("turned");
    EXPECT_EQ(f.angle, turned->rotated ? -90 : 0);
    // The source size leaves out the border and stays 60x20.
    EXPECT_EQ(f.sourceSize->x, 60);
    EXPECT_EQ(f.sourceSize->y, 20);
}

TEST_F(AtlasPackerTest, BatchesPackLargestFirstAndExportLibGdxText) {
    auto a = atlas("a");
    std::vector<rt::Ref<platform::BitmapData>> bitmaps{rt::make<platform::BitmapData>(50, 10),
                                                       rt::make<platform::BitmapData>(80, 5),
                                                       rt::make<platform::BitmapData>(80, 20)};
    // Three bitmaps with two names are refused as a whole, before any node is added.
    EXPECT_EQ(a->addNodes(bitmaps, {"x", "y"}), nullptr);
    EXPECT_EQ(a->nodes->size(), 0u);
    EXPECT_EQ(a->addNodes(bitmaps, {"w50h10", "w80h5", "w80h20"}), a.get());
    EXPECT_FALSE(a->_tempStorage);
    std::vector<std::string> order;
    for (const auto& [key, node] : a->nodes->entries()) order.push_back(key);
    // Area does not decide the order: 80x5 covers 400 pixels, fewer than the 500 of 50x10, yet
    // comes first.
    EXPECT_EQ(order, (std::vector<std::string>{"w80h20", "w80h5", "w50h10"}));

    EXPECT_EQ(atlas("empty")->generateFromQueue()->getLibGdxData(),
              "\nempty\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n");
    auto one = atlas("a1");
    one->addToQueue(rt::make<platform::BitmapData>(100, 40), "img")->generateFromQueue();
    EXPECT_EQ(one->getLibGdxData(),
              "\na1\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\nimg\n  rotate: false\n  xy: 0, 0\n"
              "size: 101, 41\norig: 101, 41\n  offset: 0, 0\n  index: -1\n");
    one->allowRotation = true;
    EXPECT_NE(one->getLibGdxData().find("size: 41, 101\norig: 41, 101\n"), std::string::npos);
}

TEST_F(AtlasPackerTest, SizeLimitsRefuseBadValues) {
    auto a = rt::make<OrbAtlas>("m", false, 1, false, OrbBasePoint::get(2048, 2048), OrbBasePoint::get(4096, 4096));
    atlases.push_back(a);
    EXPECT_EQ(a->minWidth, 128);
    EXPECT_EQ(a->maxWidth, 4096);
    // A maximum of 64 is below the minimum of 128, so the setter returns the unchanged 4096.
    EXPECT_EQ(a->set_maxWidth(64), 4096);
    auto b = atlas("b");
    b->addNode(image(299, 199), rt::Value("i"));
    // This setter returns the requested value even when the width does not change, so read the
    // width back.
    EXPECT_EQ(b->set_width(2000), 2000);
    EXPECT_EQ(b->get_width(), 300);
    b->maxWidth = 400;
    // The 300-wide content would need 512, over the limit of 400; with 1024 allowed, 300x200
    // becomes 512x256.
    EXPECT_FALSE(b->set_powerOfTwo(true));
    b->maxWidth = 1024;
    EXPECT_TRUE(b->set_powerOfTwo(true));
    EXPECT_EQ(b->get_width(), 512);
    EXPECT_EQ(b->get_height(), 256);
    EXPECT_EQ(b->root->left->left->get_width(), 300);
}

TEST_F(AtlasPackerTest, AtlasGraphicLivesInTheCacheUntilTheAtlasGoes) {
    auto a = atlas("cached");
    a->addNode(image(10, 10), rt::Value("i"));
    auto frame = a->getNode("i")->getImageFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->get_frame()->frame->width, 10);
    EXPECT_TRUE(OrbG::bitmap->checkCache("cached"));
    a->clear();
    EXPECT_FALSE(OrbG::bitmap->checkCache("cached"));
    EXPECT_EQ(a->nodes->size(), 0u);
    // Clearing drops the nodes and the cached graphic, but the atlas still accepts images, even
    // under an old key.
    EXPECT_TRUE(a->addNode(image(10, 10), rt::Value("i")));
    a->onClear();
    // TearDown still destroys this atlas, so destroying must cope with a null root.
    EXPECT_EQ(a->root, nullptr);
}

}  // namespace
