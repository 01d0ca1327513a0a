/*
 * Checks how the background girls switch between two moods and how each step swings between the
 * two halves of the mood's animation. The sheet is written before the girls are built, and the
 * test follows one object through its calls, so each expectation depends on the steps before it.
 */
#include "../StageGame.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "states/stages/objects/BackgroundGirls.h"

namespace {

class BackgroundGirlsTest : public StageGame {
protected:
    // The name of the frame shown.
    static std::string frameName(const BackgroundGirls& girls) { return girls.frame->name.value_or(""); }
};

TEST_F(BackgroundGirlsTest, MoodsAndDanceDirections) {
    // With 30 frames per mood the left step begins at frame 0 and the right one at frame 15, so
    // the frame name tells both mood and direction.
    SheetFiles::sheet("retro/bgFreaks", {{"BG girls group", 30}, {"BG fangirls dissuaded", 30}});
    enterHost();
    BackgroundGirls girls(-100, 190);
    EXPECT_FALSE(girls.isPissed);
    EXPECT_TRUE(girls.danceDir);
    EXPECT_FALSE(girls.antialiasing);
    EXPECT_NEAR(girls.width, 48, 1e-9);
    EXPECT_EQ(girls.animation->get_curAnim()->name, "danceLeft");

    girls.dance();
    EXPECT_FALSE(girls.danceDir);
    EXPECT_EQ(girls.animation->get_curAnim()->name, "danceLeft");
    EXPECT_EQ(frameName(girls), "BG girls group0000");
    girls.dance();
    EXPECT_EQ(frameName(girls), "BG girls group0015");

    // Changing the mood also dances one step, which is why danceDir flips along with isPissed.
    girls.swapDanceType();
    EXPECT_TRUE(girls.isPissed);
    EXPECT_FALSE(girls.danceDir);
    EXPECT_EQ(frameName(girls), "BG fangirls dissuaded0000");
    girls.swapDanceType();
    EXPECT_FALSE(girls.isPissed);
    EXPECT_TRUE(girls.danceDir);
    EXPECT_EQ(frameName(girls), "BG girls group0015");
}

}  // namespace
