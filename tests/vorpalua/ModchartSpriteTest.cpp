/*
 * Checks on a sprite made in C++ that it takes the antialiasing preference once, when made, and
 * that playing a name moves it to the offset stored under that name.
 */
#include <gtest/gtest.h>

#include "backend/ClientPrefs.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/math/OrbBasePoint.h"
#include "vorpalua/ModchartSprite.h"

namespace {

TEST(ModchartSpriteTest, OffsetsFollowThePlayedAnimationName) {
    ClientPrefs::data->antialiasing = false;
    auto sprite = rt::make<ModchartSprite>();
    ClientPrefs::data->antialiasing = true;
    EXPECT_FALSE(sprite->antialiasing);
    EXPECT_EQ(sprite->x, 0);

    sprite->addOffset("idle", 5);
    EXPECT_EQ(sprite->animOffsets->get("idle").toString(), "[5,0]");
    sprite->addOffset("idle", -3, 7);
    // No such animation: the offset still applies.
    sprite->playAnim("idle");
    EXPECT_EQ(sprite->offset->x, -3);
    EXPECT_EQ(sprite->offset->y, 7);
    // A name with no stored offset leaves the last one in place.
    sprite->playAnim("unlisted");
    EXPECT_EQ(sprite->offset->x, -3);

    // A stored list may lack its second number, which then counts as 0.
    sprite->animOffsets->set("single", rt::make<rt::Array>(std::initializer_list<rt::Value>{9}));
    sprite->playAnim("single");
    EXPECT_EQ(sprite->offset->x, 9);
    EXPECT_EQ(sprite->offset->y, 0);
    sprite->destroy();
}

}  // namespace
