/*
 * Checks one background soldier from construction to death. His x is worked out anew from the song
 * position until his time passes; then he changes to "shot", stops following the song, and dies
 * when that animation ends. Construction and resetShit draw from OrbG::random, so the tests either
 * replay the seed or overwrite the drawn values. Conductor::songPosition is shared and is set
 * before each update.
 */
#include "../StageGame.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/ClassInfo.h"
#include "states/stages/objects/GunnersBG.h"

namespace {

class GunnersBGTest : public StageGame {
protected:
    // The end points and the visible window scale with the game's width, and the numbers in these
    // tests are worked out for 1280.
    GunnersBGTest() {
        gameWidth = 1280;
        gameHeight = 720;
    }
    void SetUp() override {
        StageGame::SetUp();
        // "John Shot 2" is longer, so the chosen shot shows in its frame count.
        SheetFiles::sheet("gunnerKilled1", {{"gunner running", 4}, {"John Shot 1", 3}, {"John Shot 2", 5}});
        enterHost();
    }
    static std::string playing(const GunnersBG& soldier) {
        return soldier.animation->get_curAnim()->name.value_or("");
    }
    // A soldier at rest with a known end point and speed.
    static rt::Ref<GunnersBG> soldier(bool right, double strumTime, double x) {
        // Sets the fields directly and does not call resetShit, so the offset and speed are fixed
        // numbers but flipX is not set from the direction.
        auto made = rt::make<GunnersBG>(x, 300, right);
        made->endingOffset = 100;
        made->tankSpeed = 0.5;
        made->strumTime = strumTime;
        return made;
    }
};

TEST_F(GunnersBGTest, ConstructionAndResetDrawFromTheSharedGenerator) {
    OrbG::random->set_initialSeed(5);
    auto made = rt::make<GunnersBG>(10, 20, true);
    OrbRandom replay(5);
    // Construction draws the kind of shot first and then the starting frame, 0 to 3 for the four
    // frames of "gunner running".
    const int32_t shot = replay.int_(1, 2);
    const int32_t frame = replay.int_(0, 3);
    EXPECT_EQ(playing(*made), "run");
    const rt::Ref<OrbAnimation> run = made->animation->get_curAnim();
    EXPECT_EQ(run->curFrame, frame);
    EXPECT_EQ(run->frameRate, 24);
    EXPECT_TRUE(run->looped);
    const rt::Ref<OrbAnimation> shotAnim = made->animation->getByName("shot");
    ASSERT_TRUE(shotAnim);
    EXPECT_EQ(shotAnim->get_numFrames(), shot == 1 ? 3 : 5);
    EXPECT_FALSE(shotAnim->looped);
    EXPECT_EQ(std::make_pair(made->x, made->y), std::make_pair(10.0, 20.0));
    EXPECT_EQ(std::make_pair(made->scale->x, made->scale->y), std::make_pair(0.8, 0.8));
    // The sheet's frames are 8 wide, so the hitbox at scale 0.8 is 6.4.
    EXPECT_NEAR(made->width, 6.4, 1e-9);
    EXPECT_EQ(std::make_tuple(made->tankSpeed, made->endingOffset, made->strumTime), std::make_tuple(0.7, 0.0, 0.0));
    EXPECT_TRUE(made->goingRight);
    EXPECT_FALSE(made->flipX) << "only resetShit flips";

    made->resetShit(1, 2, true);
    // The end offset is drawn before the speed; the other order would give different values from
    // the same seed.
    EXPECT_EQ(made->endingOffset, replay.float_(50, 200));
    EXPECT_EQ(made->tankSpeed, replay.float_(0.6, 1));
    EXPECT_TRUE(made->flipX);
    made->resetShit(3, 4, false);
    replay.float_(50, 200);
    replay.float_(0.6, 1);
    EXPECT_EQ(std::make_pair(made->x, made->y), std::make_pair(3.0, 4.0));
    EXPECT_FALSE(made->goingRight);
    EXPECT_FALSE(made->flipX);

    // Built by name without arguments, a soldier stands at 0 and runs left.
    const rt::Value scripted = rt::ClassInfo::byName("states.stages.objects.GunnersBG")->construct({});
    EXPECT_EQ(rt::getField(scripted, "goingRight"), rt::Value(false));
    EXPECT_EQ(rt::getField(scripted, "x"), rt::Value(0));
}

// x follows the song: a right-runner from the left to 0.02 W − endingOffset, a left-runner from the
// right to 0.74 W + endingOffset; visibility tests the position of the frame before. Past its time
// the soldier plays "shot" where the move of that frame put him, and dies once it has played out.
TEST_F(GunnersBGTest, RunsWithTheSongIsShotAtItsTimeAndDies) {
    struct Row {
        double songPosition;
        double x;
        bool visible;
        const char* anim;
    };
    // W = 1280: the end points are 25.6 − 100 and 947.2 + 100; visible while −640 < x < 1536.
    const std::vector<Row> right{{-5000, -74.4 - 3000, true, "run"},
                                 {0, -74.4 - 500, false, "run"},
                                 {990, -74.4 - 5, true, "run"},
                                 {1004, -74.4 + 2, true, "shot"},
                                 {3000, -74.4 + 2, true, "shot"}};
    // The distance is mirrored for a left-runner. He is still hidden in the third row, because the
    // x of the row before, 1547.2, lies beyond 1536.
    const std::vector<Row> left{{-5000, 1047.2 + 3000, true, "run"},
                                {0, 1047.2 + 500, false, "run"},
                                {990, 1047.2 + 5, false, "run"},
                                {1004, 1047.2 - 2, true, "shot"},
                                {3000, 1047.2 - 2, true, "shot"}};
    for (const bool goingRight : {true, false}) {
        auto runner = soldier(goingRight, 1000, 0);
        // Needed for flipX, but it also draws a new offset and speed, so both are set again below.
        runner->resetShit(0, 300, goingRight);
        runner->endingOffset = 100;
        runner->tankSpeed = 0.5;
        for (const Row& row : goingRight ? right : left) {
            Conductor::songPosition = row.songPosition;
            // No time passes for the animation, so the song position alone moves him and "shot"
            // cannot play out within the table.
            runner->update(0);
            EXPECT_NEAR(runner->x, row.x, 1e-9) << goingRight << " " << row.songPosition;
            EXPECT_EQ(runner->visible, row.visible) << goingRight << " " << row.songPosition;
            EXPECT_EQ(playing(*runner), row.anim) << goingRight << " " << row.songPosition;
            EXPECT_EQ(runner->y, 300);
        }
        // Only a right-runner gets the fixed offset when shot. The other keeps half the difference
        // between the full width 8 and the scaled 6.4, which is 0.8.
        if (goingRight) EXPECT_EQ(std::make_pair(runner->offset->x, runner->offset->y), std::make_pair(300.0, 200.0));
        else EXPECT_NEAR(runner->offset->x, 0.5 * (8 - 6.4), 1e-9) << "a left-runner keeps the hitbox offset";
        EXPECT_EQ(runner->flipX, goingRight);
        // One second is enough to play out even the longer shot of five frames.
        runner->update(1);
        EXPECT_FALSE(runner->alive);
        EXPECT_FALSE(runner->exists);
        // Reset after the shot, he stays on "shot" and is not moved by the song.
        runner->revive();
        // resetShit restores position and direction but not the animation, and a soldier on "shot"
        // ignores the song, so x stays at 40.
        runner->resetShit(40, 50, goingRight);
        Conductor::songPosition = 5000;
        runner->update(0);
        EXPECT_EQ(runner->x, 40);
        EXPECT_EQ(playing(*runner), "shot");
    }
}

TEST_F(GunnersBGTest, ASoldierWhoseTimeHasPassedMovesOnceThenIsShot) {
    auto late = soldier(false, 10, 2000);
    Conductor::songPosition = 410;
    late->update(0);
    // He is 410 - 10 = 400 ms late, and at speed 0.5 that puts him 200 past his end point, at
    // 847.2. The move still happens in the update that shoots him.
    EXPECT_NEAR(late->x, 947.2 + 100 - 200, 1e-9);
    EXPECT_FALSE(late->visible) << "2000 was outside the window";
    EXPECT_EQ(playing(*late), "shot");
    Conductor::songPosition = 2000;
    late->update(0);
    EXPECT_NEAR(late->x, 947.2 + 100 - 200, 1e-9);
    // This update tests 847.2, which is inside the window, so he appears one update after being
    // shot.
    EXPECT_TRUE(late->visible);
}

}  // namespace
