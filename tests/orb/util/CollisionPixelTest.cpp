/*
 * Builds small solid sprites and checks when their pixels count as touching, both through
 * OrbCollision and through the OrbG wrapper. The same fixture covers the four walls built around a
 * camera and the pool that holds scratch bitmaps, which is static state and so is emptied around
 * the test that counts it.
 */
#include <gtest/gtest.h>

#include "../sprite/SpriteFixture.h"
#include "orb/util/OrbBitmapDataPool.h"
#include "orb/util/OrbCollision.h"
#include "runtime/ClassInfo.h"

using CollisionPixelTest = SpriteFixture;

namespace {

rt::Ref<OrbSprite> block(double x, double y, uint32_t color) {
    auto s = rt::make<OrbSprite>(x, y);
    s->makeGraphic(10, 10, color, true);
    return s;
}

}  // namespace

TEST_F(CollisionPixelTest, OverlapNeedsAlphaInBothSprites) {
    struct Case {
        double bx;
        uint32_t colorB;
        int32_t tolerance;
        bool hit;
    };
    // At x 7 the blocks share three columns, so alpha alone decides. An alpha of 0x80 is 128 and
    // misses a tolerance of 200, while tolerance 0 accepts even fully transparent pixels.
    const Case cases[] = {
        {7, 0xFFFFFFFF, 1, true},  {7, 0xFFFFFFFF, 255, true}, {10.5, 0xFFFFFFFF, 1, false},
        {9.5, 0xFFFFFFFF, 1, false},  // half a pixel of overlap
        {7, 0x00000000, 1, false},  {7, 0x00000000, 0, true}, {7, 0x80FFFFFF, 200, false},
    };
    for (const Case& c : cases) {
        auto a = block(0, 0, 0xFFFFFFFF), b = block(c.bx, 0, c.colorB);
        EXPECT_EQ(OrbCollision::pixelPerfectCheck(a, b, c.tolerance), c.hit) << c.bx << " " << c.tolerance;
    }
}

TEST_F(CollisionPixelTest, RotatedSpritesUseTwoPooledScratchBitmaps) {
    // Bitmaps left by an earlier check would add to the length read below.
    OrbBitmapDataPool::clear();
    auto a = block(0, 0, 0xFFFFFFFF), b = block(5, 5, 0xFFFFFFFF);
    a->set_angle(45);
    EXPECT_TRUE(OrbCollision::pixelPerfectCheck(a, b));
    // Only one sprite is turned, yet two bitmaps are in the pool once the check is over.
    EXPECT_EQ(OrbBitmapDataPool::length, 2);
    OrbBitmapDataPool::clear();
}

TEST_F(CollisionPixelTest, CameraWallsOutsideAndInside) {
    auto cam = rt::make<OrbCamera>(0, 0, 640, 480);
    auto expectWalls = [](const rt::Ref<OrbTypedGroup<OrbTileblock>>& group, const double (&walls)[4][4]) {
        for (int i = 0; i < 4; ++i) {
            // ASSERT_NE leaves only this lambda when the cast fails, which still keeps the null
            // pointer from being read.
            OrbSprite* wall = dynamic_cast<OrbSprite*>(group->member(i));
            ASSERT_NE(wall, nullptr);
            EXPECT_EQ(wall->x, walls[i][0]) << i;
            EXPECT_EQ(wall->y, walls[i][1]) << i;
            EXPECT_EQ(wall->frameWidth, walls[i][2]) << i;
            EXPECT_EQ(wall->frameHeight, walls[i][3]) << i;
            EXPECT_TRUE(wall->immovable);
        }
    };
    // Walls come in the order left, right, top, bottom. Outside, the top and bottom are 640 + 2 *
    // 10 = 660 wide to close the corners; inside, the sides shrink to 480 - 2 * 10 = 460 instead.
    const double outside[4][4] = {{-10, 0, 10, 480}, {640, 0, 10, 480}, {-10, -10, 660, 10}, {-10, 480, 660, 10}};
    const double inside[4][4] = {{0, 10, 10, 460}, {630, 10, 10, 460}, {0, 0, 640, 10}, {0, 470, 640, 10}};
    expectWalls(OrbCollision::createCameraWall(cam, true, 10), outside);
    expectWalls(OrbCollision::createCameraWall(cam, false, 10), inside);
}

TEST_F(CollisionPixelTest, GlobalPixelOverlapAsksForFullAlphaByDefault) {
    auto a = block(0, 0, 0xFFFFFFFF);
    EXPECT_TRUE(OrbG::pixelPerfectOverlap(a, block(5, 5, 0xFFFFFFFF)));
    EXPECT_FALSE(OrbG::pixelPerfectOverlap(a, block(20, 0, 0xFFFFFFFF)));
    auto faint = block(5, 5, 0x80FFFFFF);
    EXPECT_FALSE(OrbG::pixelPerfectOverlap(a, faint));
    // An alpha equal to the tolerance counts as a hit.
    EXPECT_TRUE(OrbG::pixelPerfectOverlap(a, faint, 0x80));
    const rt::Value args[] = {rt::Value(a), rt::Value(faint)};
    EXPECT_EQ(rt::callMethod(rt::Value(rt::ClassInfo::byName("orb.OrbG")), "pixelPerfectOverlap", args), rt::Value(false));
}
