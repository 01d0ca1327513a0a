/*
 * Checks which bitmap the pool hands out, and which it disposes of when it is full. The pool is
 * static, so its contents and its limit are shared by every test that uses it.
 */
#include <gtest/gtest.h>

#include "orb/util/OrbBitmapDataPool.h"

using platform::BitmapData;
using Pool = OrbBitmapDataPool;

namespace {

// Empties the pool and restores the limit of 8 both before and after each test, since a limit or
// bitmap left over would change the next test's counts.
struct PoolTest : ::testing::Test {
    void SetUp() override {
        Pool::clear();
        Pool::set_maxLength(8);
    }
    void TearDown() override { SetUp(); }
};

}  // namespace

TEST_F(PoolTest, GetReusesByTransparencySizeAndExactness) {
    auto fresh = Pool::get(10, 10);
    EXPECT_EQ(fresh->getPixel32(0, 0), 0xFFFFFFFFu);

    auto big = rt::make<BitmapData>(20, 20, true, 0xFF112233);
    Pool::put(big);
    EXPECT_NE(Pool::get(10, 10, true, std::nullopt, true), big);  // exact size asked
    EXPECT_NE(Pool::get(10, 10, false), big);                       // opaque asked
    // Neither refusal took the bitmap out of the pool.
    EXPECT_EQ(Pool::length, 1);
    auto reused = Pool::get(10, 10, true, 0u);
    EXPECT_EQ(reused, big);
    EXPECT_EQ(Pool::length, 0);
    EXPECT_EQ(reused->getPixel32(9, 9), 0u);             // requested area filled
    EXPECT_EQ(reused->getPixel32(10, 10), 0xFF112233u);  // the rest kept

    auto older = rt::make<BitmapData>(5, 5), newer = rt::make<BitmapData>(5, 5);
    Pool::put(older);
    Pool::put(newer);
    // Among equal fits the one put in last comes out first.
    EXPECT_EQ(Pool::get(5, 5), newer);
}

TEST_F(PoolTest, EvictionDisposesOldestFirst) {
    std::vector<rt::Ref<BitmapData>> bitmaps;
    for (int i = 0; i < 9; ++i) bitmaps.push_back(rt::make<BitmapData>(4, 4)), Pool::put(bitmaps.back());
    EXPECT_EQ(Pool::length, 8);
    EXPECT_TRUE(bitmaps[0]->disposed());
    EXPECT_FALSE(bitmaps[1]->disposed());

    Pool::set_maxLength(2);
    EXPECT_EQ(Pool::length, 2);
    // Of the nine, the first went when the ninth came in; lowering the limit to 2 leaves the last
    // two, 7 and 8.
    for (int i = 1; i < 7; ++i) EXPECT_TRUE(bitmaps[size_t(i)]->disposed()) << i;
    EXPECT_FALSE(bitmaps[7]->disposed());

    Pool::set_maxLength(0);  // keeps nothing
    auto extra = rt::make<BitmapData>(4, 4);
    Pool::put(extra);
    EXPECT_TRUE(extra->disposed());
    EXPECT_EQ(Pool::length, 0);

    Pool::set_maxLength(8);
    Pool::put(rt::make<BitmapData>(4, 4));
    Pool::clear();
    EXPECT_EQ(Pool::length, 0);
}
