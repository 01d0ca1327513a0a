/*
 * Tests how an animation controller picks, steps, replaces and drops named animations, and what of
 * this reaches the sprite it belongs to. The tests play an animation by name, feed elapsed seconds
 * to update, and then read the same result from several sides: the animation's position, the
 * controller's frame index, the frame the sprite shows and the lines a callback log collected. A
 * position counts within an animation's own sequence, while a frame index counts within the
 * sprite's frames, so the two often differ. Later tests cover ownership: animations, controllers
 * and sprites are released in different orders, some from inside a callback, and the survivors
 * must have lost their back pointers.
 */
#include <gtest/gtest.h>

#include "AnimatedSprite.h"
#include "orb/math/OrbRandom.h"
#include "runtime/ClassInfo.h"

namespace {

// A sprite of five frames f0..f4 and a controller with "idle" (0, 1, 2) and "walk" (3, 4).
struct Controlled : ::testing::Test {
    // Must stay declared before the controller, because members are initialised in declaration
    // order and the next one reads the sprite's animation.
    rt::Ref<OrbSprite> sprite = spriteWithFrames(5);
    rt::Ref<OrbAnimationController> c = sprite->animation;
    CallbackLog log;

    void SetUp() override {
        c->add("idle", intList({0, 1, 2}), 10);
        c->add("walk", intList({3, 4}), 10);
    }
    // Looks the name up in the map at every call, so after an entry is replaced it yields the new
    // animation, not the one that may still be current. The result is dereferenced unchecked, so
    // the name must exist.
    OrbAnimation& anim(const char* name) { return *c->getByName(name); }
};

TEST(OrbAnimationController, NewControllerHasNothingCurrent) {
    const auto c = rt::make<OrbAnimationController>(nullptr);
    EXPECT_EQ(c->frameIndex, -1);
    EXPECT_EQ(c->get_name(), std::nullopt);
    EXPECT_TRUE(c->get_finished());
    EXPECT_FALSE(c->get_paused());
    EXPECT_EQ(c->get_curAnim(), nullptr);
    EXPECT_EQ(c->timeScale, 1);
    EXPECT_TRUE(c->getNameList().empty());
    // Nothing to act on: all quiet.
    EXPECT_EQ(warningOf([&] {
                  c->set_paused(true);
                  c->pause(), c->resume(), c->stop(), c->reset(), c->finish(), c->reverse();
                  c->remove("x");
                  c->update(1);
              }),
              "");
    // The paused flag lives in the current animation; with none there is nowhere to store it, and
    // it still reads false.
    EXPECT_FALSE(c->get_paused());
}

TEST_F(Controlled, PlayUnknownOrNullNameWarns) {
    c->play("idle");
    // An unknown name warns and leaves the running animation alone, whereas the null name further
    // down warns too but also stops the current one and clears it.
    EXPECT_EQ(warningOf([&] { c->play("run"); }), "No animation called \"run\"");
    EXPECT_EQ(c->get_name(), "idle");
    EXPECT_FALSE(anim("idle").finished);
    EXPECT_EQ(warningOf([&] { c->play(std::nullopt); }), "No animation called \"null\"");
    EXPECT_EQ(c->get_curAnim(), nullptr);
    EXPECT_TRUE(anim("idle").finished && anim("idle").paused);
}

TEST_F(Controlled, PlayingAgainOnlyUnpausesUnlessForced) {
    c->play("idle");
    // At 10 frames a second a frame lasts 0.1 s, so 0.15 s makes one step to position 1 and leaves
    // 0.05 s on the timer.
    c->update(0.15);
    c->pause();
    c->play("idle");
    EXPECT_FALSE(c->get_paused());
    EXPECT_EQ(anim("idle").curFrame, 1);
    // With force set the start position counts: the animation restarts at 2, where the unforced
    // call before it stayed at 1.
    c->play("idle", true, false, 2);
    EXPECT_EQ(anim("idle").curFrame, 2);
    EXPECT_EQ(shownIndex(*sprite), 2);
}

// The old animation stops where it was, without a finish report; the new one shows at once.
TEST_F(Controlled, PlayingAnotherStopsTheCurrent) {
    log.attach(*c);
    c->play("idle");
    c->update(0.15);
    // Drops the lines logged for "idle", so that what remains comes from the switch alone.
    log.lines.clear();
    c->play("walk");
    EXPECT_EQ(anim("idle").curFrame, 1);
    EXPECT_TRUE(anim("idle").finished && anim("idle").paused);
    EXPECT_EQ(shownIndex(*sprite), 3);
    // A frame line holds the animation's name, the position in its sequence and the sprite's frame
    // index: "walk" starts at position 0, which is frame 3.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"frame walk 0 3"}));
    EXPECT_EQ(c->get_name(), "walk");
}

// A replay that shows no new frame marks the sprite dirty only for flipped animations, since
// replaying by the animation's own name compares its flips against none.
TEST_F(Controlled, ReplayOfAFlippedAnimationMarksTheSpriteDirty) {
    c->add("mirrorX", intList({0}), 10, true, true);
    c->add("mirrorY", intList({1}), 10, true, false, true);
    for (const auto& [name, dirty] : {std::pair{"idle", false}, {"mirrorX", true}, {"mirrorY", true}}) {
        c->play(name);
        // Cleared after the first play, which shows a new frame, so a set flag can come only from
        // the replay.
        sprite->dirty = false;
        c->play(name);
        EXPECT_EQ(sprite->dirty, dirty) << name;
    }
}

TEST_F(Controlled, FrameIndexWrapsByTheFrameCount) {
    struct Case {
        int32_t set;
        int32_t stored;
        int32_t shown;
    };
    // The index is reduced by the remainder over five frames, which in C++ keeps the sign: 7
    // becomes 2, 5 becomes 0 and -7 becomes -2. A negative result is stored as it is, but the
    // sprite shows frame 0 for it.
    const Case cases[] = {{7, 2, 2}, {4, 4, 4}, {5, 0, 0}, {-1, -1, 0}, {-7, -2, 0}};
    for (const Case& k : cases) {
        // Puts a frame on the sprite that no case expects, so the shown index must come from the
        // call under test.
        sprite->set_frame(sprite->frames->frames[3]);
        EXPECT_EQ(c->set_frameIndex(k.set), k.stored) << k.set;
        EXPECT_EQ(c->frameIndex, k.stored) << k.set;
        EXPECT_EQ(shownIndex(*sprite), k.shown) << k.set;
    }
    // Without frames there is no count to wrap by: the index stays -1 and no callback runs.
    const auto bare = rt::make<OrbSprite>();
    const rt::Ref<OrbAnimationController> none = bare->animation;
    log.attach(*none);
    EXPECT_EQ(none->set_frameIndex(3), -1);
    EXPECT_TRUE(log.lines.empty());
}

// Every frame step calls back, also when the index stays the same.
TEST_F(Controlled, CallbackOnEveryFrameStep) {
    // Both positions hold index 2, so the position changes on a step while the frame index does
    // not.
    c->add("same", intList({2, 2}), 10);
    log.attach(*c);
    c->play("same");
    c->update(0.1001);
    c->update(0.1001);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"frame same 0 2", "frame same 1 2", "frame same 0 2"}));
    log.lines.clear();
    // Leaves no current animation, so the next frame report carries a null name and repeats the
    // frame index 4 in place of a position.
    c->play(std::nullopt);
    c->set_frameIndex(4);
    c->fireFinishCallback("x");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"frame null 4 4", "finish x"}));
}

TEST_F(Controlled, FrameNameSelectsAFrame) {
    c->play("walk");
    // A frame name that is not found changes nothing, while a known one, as with "f1" below,
    // finishes the current animation and drops it, so that later updates do not step away from the
    // chosen frame.
    c->set_frameName("nope");
    EXPECT_EQ(c->get_name(), "walk");
    EXPECT_EQ(c->get_frameName(), "f3");
    c->set_frameName("f1");
    EXPECT_EQ(c->get_curAnim(), nullptr);
    EXPECT_TRUE(anim("walk").finished);
    EXPECT_EQ(c->frameIndex, 1);
    EXPECT_EQ(c->get_frameName(), "f1");
}

TEST_F(Controlled, PausedAndFinishedFollowTheCurrentAnimation) {
    c->play("idle");
    c->set_paused(true);
    EXPECT_TRUE(anim("idle").paused);
    c->set_paused(false);
    EXPECT_FALSE(anim("idle").paused);
    c->set_finished(false);
    EXPECT_FALSE(anim("idle").finished);
    // Setting finished to true moves the animation to its end, here position 2 of three, and does
    // not merely raise the flag.
    c->set_finished(true);
    EXPECT_TRUE(c->get_finished());
    EXPECT_EQ(anim("idle").curFrame, 2);
}

TEST_F(Controlled, RemovingTheCurrentAnimation) {
    c->play("idle");
    // Holding a reference keeps the animation alive after its removal, so that its cleared fields
    // can be read.
    const rt::Ref<OrbAnimation> idle = c->getByName("idle");
    c->remove("idle");
    EXPECT_EQ(c->get_curAnim(), nullptr);
    EXPECT_FALSE(c->exists("idle"));
    EXPECT_EQ(idle->frames, nullptr);
    EXPECT_EQ(idle->parent, nullptr);
    c->update(1);
    // Still the index from the first frame of "idle": with nothing current, a whole second of
    // update steps nothing.
    EXPECT_EQ(c->frameIndex, 0);
}

// The frame callback removes or replaces the animation that is stepping; the step ends quietly.
TEST_F(Controlled, AnimationRemovedOrReplacedFromItsOwnCallback) {
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        // Needed at the start of each pass, because the pass before it removed "idle".
        c->add("idle", intList({0, 1, 2}), 10);
        c->play("idle");
        int calls = 0;
        // Set after play, so the first call comes from within update, while "idle" is in the
        // middle of its step.
        c->callback = rt::Value(rt::makeFunction("cb", 3, [&](std::span<const rt::Value>) {
            ++calls;
            if (replace) c->add("idle", intList({4}), 10);
            else c->remove("idle");
            c->play("walk");
            return rt::Value();
        }));
        // Long enough for three steps of "idle", but the first one switches to "walk". That
        // animation is still on its first frame 3 afterwards, so the rest of the time is not
        // passed on to it.
        c->update(0.35);
        EXPECT_EQ(c->get_name(), "walk");
        EXPECT_EQ(shownIndex(*sprite), 3);
        // Removed before "idle" is played again, or the callback would remove or replace the entry
        // once more and switch back to "walk".
        c->callback = rt::Value();
        c->play("idle");
        // After a replacement the new entry shows frame 4. After a removal the name is unknown, so
        // playing it leaves the index at 3 from "walk".
        EXPECT_EQ(c->frameIndex, replace ? 4 : 3);
    }
}

TEST_F(Controlled, ReplacingAnEntryKeepsTheOldCurrent) {
    c->play("idle");
    const rt::Ref<OrbAnimation> old = c->getByName("idle");
    c->add("idle", intList({4}), 10);
    EXPECT_EQ(c->get_curAnim(), old);
    EXPECT_FALSE(old->finished);
    // Playing by name goes through the map again, which now leads to the new entry with frame 4.
    c->play("idle", true);
    EXPECT_EQ(shownIndex(*sprite), 4);
}

TEST_F(Controlled, Rename) {
    const rt::Ref<OrbAnimation> idle = c->getByName("idle");
    c->rename("idle", "rest");
    // The renamed entry moves to the end of the list, so names are not kept in the order in which
    // their animations were first added.
    EXPECT_EQ(c->getNameList(), (std::vector<std::string>{"walk", "rest"}));
    EXPECT_EQ(idle->name, "rest");
    c->rename("rest", "rest");
    EXPECT_EQ(c->getByName("rest"), idle);
    // Onto an existing name: that entry is replaced, its animation left alone.
    const rt::Ref<OrbAnimation> walk = c->getByName("walk");
    c->rename("rest", "walk");
    EXPECT_EQ(c->getNameList(), (std::vector<std::string>{"walk"}));
    EXPECT_EQ(c->getByName("walk"), idle);
    EXPECT_EQ(walk->name, "walk");
    EXPECT_EQ(warningOf([&] { c->rename("gone", "x"); }), "No animation called \"gone\"");
}

// Assigning starts the animation without showing its frame until its next frame change.
TEST_F(Controlled, AssigningCurAnim) {
    c->play("walk");
    const rt::Ref<OrbAnimation> idle = c->getByName("idle");
    // Written straight to the field, so that the 0 expected after the assignment proves a restart.
    idle->curFrame = 2;
    c->set_curAnim(idle);
    EXPECT_TRUE(anim("walk").finished);
    EXPECT_EQ(idle->curFrame, 0);
    EXPECT_FALSE(idle->finished);
    EXPECT_EQ(shownIndex(*sprite), 3);
    c->update(0.1001);
    EXPECT_EQ(shownIndex(*sprite), 1);
    // Assigning the animation that is already current does not restart it: the position stays 1.
    // Assigning null finishes it.
    c->set_curAnim(idle);
    EXPECT_EQ(idle->curFrame, 1);
    c->set_curAnim(nullptr);
    EXPECT_TRUE(idle->finished);
}

TEST_F(Controlled, RandomFrameComesFromTheGlobalGenerator) {
    c->play("idle");
    const rt::Ref<OrbRandom> saved = OrbG::random;
    OrbG::random = rt::make<OrbRandom>(99);
    // A second generator with the same seed predicts the draws. This holds only while randomFrame
    // makes exactly one draw per call, from 0 to 4 inclusive for five frames.
    OrbRandom same(99);
    for (int i = 0; i < 5; ++i) {
        c->randomFrame();
        EXPECT_EQ(c->frameIndex, same.int_(0, 4));
    }
    EXPECT_EQ(c->get_curAnim(), nullptr);
    // The generator is global, so the earlier one must be put back for the tests that run later.
    OrbG::random = saved;
}

TEST_F(Controlled, MapQueries) {
    EXPECT_TRUE(c->exists("idle"));
    EXPECT_FALSE(c->exists("run"));
    EXPECT_EQ(c->getByName("run"), nullptr);
    const auto list = c->getAnimationList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->name, "idle");
    EXPECT_EQ(list[1]->name, "walk");
    EXPECT_EQ(c->getFrameIndex(sprite->frames->frames[4].get()), 4);
    EXPECT_EQ(c->getFrameIndex(sprite->drawnFrame()), -1);  // a copy, not in the list
    EXPECT_EQ(c->getFrameDuration(9), 0);
}

TEST_F(Controlled, TeardownDestroysTheAnimations) {
    c->play("idle");
    const rt::Ref<OrbAnimation> idle = c->getByName("idle");
    c->clearAnimations();
    EXPECT_TRUE(c->getNameList().empty());
    EXPECT_EQ(c->get_curAnim(), nullptr);
    EXPECT_EQ(idle->parent, nullptr);

    // Clearing leaves the controller usable, so an animation can be added again; destroy then
    // takes away the map and the sprite as well.
    c->add("walk", intList({3}));
    log.attach(*c);
    c->destroy();
    EXPECT_EQ(c->_animations, nullptr);
    EXPECT_EQ(c->_sprite, nullptr);
    EXPECT_TRUE(c->callback.isNull());
    // Destroy resets the frame callback but keeps the finish callback.
    EXPECT_FALSE(c->finishCallback.isNull());
    // What a script may still do with it stays harmless.
    EXPECT_FALSE(c->exists("walk"));
    EXPECT_EQ(c->set_frameIndex(2), c->frameIndex);
}

// The controller dies before an animation a script holds.
// A sprite destroyed by its own animation's callbacks lets go of its controller mid-step: the
// step ends without touching the sprite or the animation's frames again.
TEST(OrbAnimationController, SpriteDestroyedFromItsAnimationCallbacks) {
    for (const bool onFinish : {false, true}) {
        SCOPED_TRACE(onFinish);
        const auto sprite = spriteWithFrames(3);
        // A plain pointer on purpose: a counted reference would keep the controller alive when the
        // sprite lets go of it. It must not be used after the update below.
        OrbAnimationController* c = sprite->animation.get();
        // The finish case needs an animation that does not loop, since a looped one would wrap and
        // not reach its end.
        c->add("a", intList({0, 1, 2}), 10, !onFinish);
        c->play("a");
        const rt::Ref<OrbAnimation> a = c->getByName("a");
        const rt::Value destroy(rt::makeFunction("destroy", -1, [&](std::span<const rt::Value>) {
            sprite->destroy();
            return rt::Value();
        }));
        (onFinish ? c->finishCallback : c->callback) = destroy;
        sprite->update(1);
        EXPECT_EQ(sprite->animation, nullptr);
        EXPECT_EQ(a->parent, nullptr);
        EXPECT_EQ(a->frames, nullptr);
    }
}

TEST(OrbAnimationController, AnimationOutlivesItsController) {
    const auto sprite = spriteWithFrames(2);
    // A controller of its own rather than the sprite's, so that clearing this variable drops the
    // last reference to it.
    auto c = rt::make<OrbAnimationController>(sprite.get());
    c->add("a", intList({0, 1}));
    c->add("b", intList({1}));
    const rt::Ref<OrbAnimation> held = c->getByName("a");
    c->play("a");
    // Gives two kinds of survivor: "held" is current but not in the map, "stored" is in the map
    // but not current. Both must lose their parent when the controller goes.
    c->add("a", intList({0}));  // still current, no longer in the map
    const rt::Ref<OrbAnimation> stored = c->getByName("b");
    c = nullptr;
    EXPECT_EQ(held->parent, nullptr);
    EXPECT_EQ(stored->parent, nullptr);
    held->play();
    held->update(1);
    EXPECT_EQ(held->curFrame, 0);
}

TEST(OrbAnimationController, ControllerOutlivesItsSprite) {
    auto sprite = spriteWithFrames(2);
    const rt::Ref<OrbAnimationController> kept = sprite->animation;
    kept->add("a", intList({0, 1}));
    kept->play("a");
    sprite = nullptr;  // freed without destroy, as a dropped script value would be
    EXPECT_EQ(kept->_sprite, nullptr);
    kept->update(1);
    EXPECT_EQ(kept->set_frameIndex(1), 0);
    EXPECT_EQ(kept->get_frameName(), std::nullopt);
}

TEST(OrbAnimationController, ReachableByName) {
    const auto sprite = spriteWithFrames(3);
    const rt::Value c = rt::ClassInfo::byName("orb.animation.OrbAnimationController")
                            ->construct(std::vector<rt::Value>{rt::Value(sprite)});
    rt::callMethod(c, "add", std::vector<rt::Value>{"a", rt::Value(intList({2, 1}))});
    // Writing the name property plays that animation; its first entry is 2, hence frame "f2". The
    // rate was left out of add, and 30 is read back below.
    rt::setProperty(c, "name", "a");
    EXPECT_EQ(rt::getProperty(c, "frameIndex").toInt(), 2);
    EXPECT_EQ(rt::getProperty(c, "frameName").toString(), "f2");
    EXPECT_EQ(rt::getProperty(c, "numFrames").toInt(), 3);
    EXPECT_EQ(rt::getProperty(rt::getProperty(c, "curAnim"), "frameRate").toFloat(), 30);
    EXPECT_EQ(rt::callMethod(c, "getNameList", {}).toString(), "[a]");
}

}  // namespace

namespace {

// While no animation is current, each update shows the copy for the sprite's angle.
TEST(OrbAnimationController, PrerotatedFollowsTheSpriteAngle) {
    const auto sprite = spriteWithFrames(4);
    // A baked angle of 90 gives 360 / 90 = 4 rotations, one for each sprite frame. The sprite's
    // angle of 100 is 1.1 steps, which shows copy 1, and 190 is 2.1 steps, which shows copy 2.
    sprite->bakedRotationAngle = 90;
    sprite->angle = 100;
    const auto c = sprite->animation;
    c->add("old", intList({0}));
    // Also removes the animations added so far, so "old" is gone afterwards.
    c->createPrerotated();
    EXPECT_TRUE(c->getNameList().empty());
    ASSERT_TRUE(c->_prerotated);
    EXPECT_EQ(c->_prerotated->parent, c.get());
    EXPECT_EQ(c->_prerotated->rotations, 4);
    EXPECT_EQ(shownIndex(*sprite), 1);

    sprite->angle = 190;
    c->update(0.5);
    EXPECT_EQ(shownIndex(*sprite), 2);
    // A current animation takes precedence.
    c->add("spin", intList({3}));
    c->play("spin");
    sprite->angle = 10;
    c->update(0);
    EXPECT_EQ(shownIndex(*sprite), 3);
    // While "spin" is current the pre-rotated animation is not updated and keeps the angle it saw
    // last.
    EXPECT_EQ(c->_prerotated->angle, 190);
    warningOf([&] { c->play(std::nullopt); });
    // No time has to pass: even an update of zero seconds picks up the angle 10, which selects
    // copy 0.
    c->update(0);
    EXPECT_EQ(shownIndex(*sprite), 0);

    // A copy of the controller is pre-rotated too, by its own sprite's baked angle.
    const auto other = spriteWithFrames(8);
    other->bakedRotationAngle = 45;
    other->angle = 46;
    const rt::Ref<OrbAnimationController> copy = other->animation;
    copy->copyFrom(c.get());
    ASSERT_TRUE(copy->_prerotated);
    EXPECT_EQ(copy->_prerotated->rotations, 8);
    // The angle 46 over 45 would select copy 1, but index 0 taken from the source controller
    // replaces it.
    EXPECT_EQ(copy->frameIndex, 0);  // the frame index of the copied controller comes last

    const rt::Ref<OrbPrerotatedAnimation> pre = c->_prerotated;
    c->clearPrerotated();
    EXPECT_EQ(c->_prerotated, nullptr);
    EXPECT_EQ(pre->parent, nullptr);
}

}  // namespace
