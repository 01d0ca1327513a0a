/*
 * Checks how a health icon finds its image, cuts it into frames and follows a tracker. Each test
 * writes images of chosen sizes into the mods folder before it makes an icon, since the icon loads
 * its image on construction and again when changeIcon gets a new name.
 */
#include <gtest/gtest.h>

#include "StageContent.h"
#include "objects/HealthIcon.h"
#include "orb/animation/OrbAnimationController.h"

namespace {

using HealthIconTest = StageContent;

TEST_F(HealthIconTest, FramesAreSquaresSideBySide) {
    struct Case {
        int32_t width;
        int32_t height;
        int32_t frames;
        double frameWidth;
        double offset;
    };
    // The offset is the frame width less 150, divided by the number of frames: (200 - 150) / 3 is
    // 50 / 3 for the third image, and (60 - 150) / 1 is -90 for the last.
    const Case cases[] = {
        {300, 150, 2, 150, 0},
        {150, 150, 1, 150, 0},
        {600, 200, 3, 200, 50.0 / 3},
        // Narrower than half its height: still one frame, not a division by zero.
        {60, 150, 1, 60, -90},
    };
    for (const Case& c : cases) {
        const std::string name = "size" + std::to_string(c.width) + "x" + std::to_string(c.height);
        image("mods/images/icons/" + name + ".png", c.width, c.height);
        auto icon = rt::make<HealthIcon>(name, true);
        EXPECT_EQ(icon->get_numFrames(), c.frames) << name;
        EXPECT_EQ(icon->frameWidth, c.frameWidth) << name;
        EXPECT_DOUBLE_EQ(icon->iconOffsets->get(0).toFloat(), c.offset) << name;
        EXPECT_DOUBLE_EQ(icon->offset->x, c.offset) << name;
        const rt::Ref<OrbAnimation> anim = icon->animation->get_curAnim();
        ASSERT_TRUE(anim) << name;
        EXPECT_EQ(anim->get_numFrames(), c.frames) << name;
        EXPECT_TRUE(anim->flipX) << name;
        EXPECT_EQ(icon->scrollFactor->x, 0) << name;
    }
}

// A name is tried as it stands, then with "icon-" before it, and then the face is shown, though
// getCharacter still returns the name asked for. Names ending in "-pixel" turn smoothing off.
TEST_F(HealthIconTest, NamesFallBackToIconFilesAndTheFace) {
    image("mods/images/icons/icon-dad.png", 300, 150);
    image("mods/images/icons/icon-face.png", 150, 150);
    image("mods/images/icons/bf-pixel.png", 300, 150);
    auto icon = rt::make<HealthIcon>("dad");
    EXPECT_EQ(icon->graphic, Paths::image("icons/icon-dad"));
    icon->changeIcon("nobody");
    EXPECT_EQ(icon->getCharacter(), "nobody");
    EXPECT_EQ(icon->graphic, Paths::image("icons/icon-face"));
    EXPECT_TRUE(icon->antialiasing);
    icon->changeIcon("bf-pixel");
    EXPECT_FALSE(icon->antialiasing);

    // The current name loads nothing again; an empty first name loads nothing at all.
    const rt::Ref<OrbGraphic> shown = icon->graphic;
    // A new image on disk and empty caches make a reload visible: it would yield another graphic
    // than the one held in shown.
    image("mods/images/icons/bf-pixel.png", 150, 150);
    clearCaches();
    icon->changeIcon("bf-pixel");
    EXPECT_EQ(icon->graphic, shown);
    EXPECT_FALSE(rt::make<HealthIcon>("")->graphic);
}

TEST_F(HealthIconTest, StandsBesideItsTracker) {
    image("mods/images/icons/face.png", 300, 150);
    auto row = rt::make<OrbSprite>(100, 50);
    row->makeGraphic(400, 10);
    auto icon = rt::make<HealthIcon>();
    icon->sprTracker = row;
    icon->update(0);
    // The row's right edge is at 100 + 400 = 500, and the icon stands 12 beyond it and 30 above
    // the row's top.
    EXPECT_EQ(icon->x, 512);
    EXPECT_EQ(icon->y, 20);
}

}  // namespace
