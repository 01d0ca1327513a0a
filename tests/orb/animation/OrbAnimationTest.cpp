/*
 * Tests the timing and position rules of a single animation, driven for the most part through the
 * controller of a real sprite. A helper builds the sprite, adds one animation "a" and logs the
 * callbacks; each test then plays it, feeds elapsed seconds and checks position, leftover time,
 * flags and the order of reports. Time gathers on a timer, and each frame duration it exceeds
 * moves the position by one in the playing direction, until the sequence loops or finishes. Tests
 * that change the global random generator or time scale put the old value back, since other tests
 * share them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AnimatedSprite.h"
#include "orb/math/OrbRandom.h"

namespace {

// A controller over a sprite of plain frames (or of the given ones) with one animation "a" of
// the given frame indices, current and started.
struct Played {
    rt::Ref<OrbSprite> sprite;
    rt::Ref<OrbAnimationController> controller;
    CallbackLog log;

    // The log is attached before anything plays, so it also holds the report of the first frame.
    // Without specs the sprite has eight plain frames, so indices 0 to 7 are valid in the
    // sequence.
    explicit Played(std::initializer_list<int32_t> frames, double rate = 10, bool looped = true,
                    std::vector<FrameSpec> specs = {}) {
        sprite = specs.empty() ? spriteWithFrames(8) : spriteWith(specs);
        controller = sprite->animation;
        controller->add("a", intList(frames), rate, looped);
        log.attach(*controller);
    }
    OrbAnimation& anim() const { return *controller->getByName("a"); }
    void play(bool force = false, bool reversed = false, int32_t frame = 0) {
        controller->play("a", force, reversed, frame);
    }
    // Positions after each of `steps` updates of `elapsed`.
    std::vector<int32_t> positions(int steps, double elapsed = 0.1001) {
        std::vector<int32_t> out;
        for (int i = 0; i < steps; ++i) {
            controller->update(elapsed);
            out.push_back(anim().curFrame);
        }
        return out;
    }
};

TEST(OrbAnimation, NewAnimationIsIdle) {
    const auto anim = rt::make<OrbAnimation>(nullptr, "idle", intList({0, 1}));
    EXPECT_TRUE(anim->finished);
    EXPECT_TRUE(anim->paused);
    EXPECT_EQ(anim->curFrame, 0);
    EXPECT_TRUE(anim->looped);
    EXPECT_EQ(anim->frameRate, 0);
    EXPECT_EQ(anim->get_numFrames(), 2);
}

TEST(OrbAnimation, FrameRateSetsTheDuration) {
    struct Case {
        double rate;
        double duration;
    };
    // The duration is 1 / rate for a positive rate; zero, negative and NaN rates all give 0
    // instead of a division result.
    const Case cases[] = {{10, 0.1}, {4, 0.25}, {0, 0}, {-5, 0}, {NAN, 0}};
    for (const Case& c : cases) {
        OrbAnimation anim(nullptr, "a", intList({0}));
        anim.set_frameRate(c.rate);
        EXPECT_DOUBLE_EQ(anim.frameDuration, c.duration) << c.rate;
    }
    OrbAnimation anim(nullptr, "a", intList({0}), 10);
    // Sets the duration directly and leaves the rate at 10, so afterwards the two need not agree.
    anim.set_delay(0.25);
    EXPECT_EQ(anim.frameRate, 10);
    EXPECT_EQ(anim.get_delay(), 0.25);
}

// Time accumulates strictly past the frame duration; a long step advances several frames.
TEST(OrbAnimation, TimerAdvancesPastTheDuration) {
    struct Case {
        std::vector<double> steps;
        int32_t position;
        double timer;
    };
    // Two steps of 0.06 make 0.12, which is one frame and 0.02 left over. A step of 0.35 makes
    // three frames, and 0.45 makes four, through 1, 2 and 3 back to 0. Exactly 0.1 does not exceed
    // the duration, so the position stays 0.
    const Case cases[] = {
        {{0.1}, 0, 0.1},
        {{0.06, 0.06}, 1, 0.02},
        {{0.35}, 3, 0.05},
        {{0.45}, 0, 0.05},  // wraps around the four frames
    };
    for (const Case& c : cases) {
        Played p({0, 1, 2, 3});
        p.play();
        for (double step : c.steps) p.controller->update(step);
        EXPECT_EQ(p.anim().curFrame, c.position) << c.steps.size() << " " << c.steps[0];
        EXPECT_NEAR(p.anim()._frameTimer, c.timer, 1e-9) << c.steps.size() << " " << c.steps[0];
    }
}

TEST(OrbAnimation, LoopPointInBothDirections) {
    Played forward({0, 1, 2, 3});
    // Positions before the loop point play once: forward, the step after 3 goes to 2 and not to 0.
    forward.anim().loopPoint = 2;
    forward.play();
    EXPECT_EQ(forward.positions(7), (std::vector<int32_t>{1, 2, 3, 2, 3, 2, 3}));

    Played backward({0, 1, 2, 3});
    // In reverse the loop point is the lower end: the step below 2 jumps to the last position, so
    // 0 and 1 are not reached.
    backward.anim().loopPoint = 2;
    backward.play(false, true);
    EXPECT_EQ(backward.anim().curFrame, 3);
    EXPECT_EQ(backward.positions(4), (std::vector<int32_t>{2, 3, 2, 3}));
}

// The last frame is held a full duration; the step past it finishes with one report, after the
// frame callbacks.
TEST(OrbAnimation, OneShotFinishesOnItsLastFrame) {
    Played p({4, 5, 6, 7}, 10, false);
    p.play();
    EXPECT_EQ(p.positions(4), (std::vector<int32_t>{1, 2, 3, 3}));
    EXPECT_TRUE(p.anim().finished);
    // Running out sets finished but not paused, unlike finish and reset, which set both.
    EXPECT_FALSE(p.anim().paused);
    EXPECT_EQ(shownIndex(*p.sprite), 7);
    // The finishing step sets the last position once more, so "frame a 3 7" appears twice before
    // the finish line.
    EXPECT_EQ(p.log.lines, (std::vector<std::string>{"frame a 0 4", "frame a 1 5", "frame a 2 6", "frame a 3 7",
                                                      "frame a 3 7", "finish a"}));
    p.positions(3);
    EXPECT_EQ(p.log.lines.size(), 6u);

    Played r({4, 5, 6, 7}, 10, false);
    r.play(false, true);
    EXPECT_EQ(r.positions(4), (std::vector<int32_t>{2, 1, 0, 0}));
    EXPECT_TRUE(r.anim().finished);
    EXPECT_EQ(r.log.lines.back(), "finish a");
}

TEST(OrbAnimation, PlayOnARunningAnimation) {
    struct Case {
        bool force;
        bool reversed;
        int32_t frame;
        int32_t position;
        bool reversedAfter;
    };
    // When play is called the animation is at position 1 with 0.05 s on the timer. The third case
    // restarts without force because the direction changes, and begins at the last position, 3.
    const Case cases[] = {
        {false, false, 2, 1, false},  // only unpauses
        {true, false, 2, 2, false},
        {false, true, 0, 3, true},
    };
    for (const Case& c : cases) {
        Played p({0, 1, 2, 3});
        p.play();
        p.controller->update(0.15);
        p.anim().pause();
        p.anim().play(c.force, c.reversed, c.frame);
        EXPECT_FALSE(p.anim().paused);
        EXPECT_EQ(p.anim().curFrame, c.position) << c.force << c.reversed;
        EXPECT_EQ(p.anim().reversed, c.reversedAfter);
        // The leftover time survives only where the animation was merely unpaused; a restart sets
        // the timer to 0.
        EXPECT_NEAR(p.anim()._frameTimer, c.position == 1 ? 0.05 : 0, 1e-9);
    }
}

TEST(OrbAnimation, PlayStartPosition) {
    struct Case {
        bool reversed;
        int32_t frame;
        int32_t position;
    };
    // The start frame is limited to the last position, so 9 becomes 3. In reverse it counts from
    // the end: 0 starts at 3, 1 at 2 and 9 at 0.
    const Case cases[] = {{false, 9, 3}, {true, 9, 0}, {true, 0, 3}, {true, 1, 2}, {false, 1, 1}};
    for (const Case& c : cases) {
        Played p({0, 1, 2, 3});
        p.play(false, c.reversed, c.frame);
        EXPECT_EQ(p.anim().curFrame, c.position) << c.reversed << " " << c.frame;
    }
    // A negative frame draws the position from the global generator.
    const rt::Ref<OrbRandom> saved = OrbG::random;
    OrbG::random = rt::make<OrbRandom>(1234);
    // Drawn from a separate generator with the same seed, over the four positions of the sequence
    // and not the sprite's eight frames.
    const int32_t expected = OrbRandom(1234).int_(0, 3);
    Played p({0, 1, 2, 3});
    p.play(false, false, -1);
    EXPECT_EQ(p.anim().curFrame, expected);
    OrbG::random = saved;
}

TEST(OrbAnimation, ZeroRateFinishesAtOnceAndReportsTwice) {
    Played p({0, 1}, 0);
    p.play();
    EXPECT_TRUE(p.anim().finished);
    EXPECT_EQ(p.log.lines, (std::vector<std::string>{"frame a 0 0", "finish a", "finish a"}));
    // Once finished, the animation takes no step however much time passes.
    p.controller->update(5);
    EXPECT_EQ(p.anim().curFrame, 0);
}

TEST(OrbAnimation, FinishAndResetLandAndReport) {
    struct Case {
        bool reversed;
        bool finish;  // else reset
        int32_t position;
    };
    const Case cases[] = {{false, true, 3}, {false, false, 0}, {true, true, 0}, {true, false, 3}};
    for (const Case& c : cases) {
        Played p({0, 1, 2, 3});
        // Starts at position 1, or at 2 in reverse, so neither end of the sequence is reached
        // before the call under test. Finish goes to the end in the playing direction and reset to
        // its start, so reversing swaps 3 and 0.
        p.play(false, c.reversed, 1);
        p.log.lines.clear();
        c.finish ? p.controller->finish() : p.controller->reset();
        EXPECT_EQ(p.anim().curFrame, c.position);
        EXPECT_TRUE(p.anim().finished && p.anim().paused);
        EXPECT_EQ(p.log.lines.back(), "finish a") << c.reversed << c.finish;
    }
}

TEST(OrbAnimation, ReverseKeepsARunningPositionAndRestartsAFinishedOne) {
    Played running({0, 1, 2, 3});
    running.play(false, false, 2);
    running.controller->reverse();
    EXPECT_EQ(running.anim().curFrame, 2);
    EXPECT_EQ(running.positions(2), (std::vector<int32_t>{1, 0}));

    Played done({0, 1, 2, 3}, 10, false);
    done.play(false, false, 3);
    // Position 3 is the last, so 0.15 s runs past its 0.1 s and finishes the animation. Reversing
    // it then starts it anew from the reversed start, which is 3 again.
    done.controller->update(0.15);
    ASSERT_TRUE(done.anim().finished);
    done.controller->reverse();
    EXPECT_TRUE(done.anim().reversed);
    EXPECT_FALSE(done.anim().finished);
    EXPECT_EQ(done.anim().curFrame, 3);
}

TEST(OrbAnimation, PositionOutsideTheSequence) {
    // The sequence has no 0, so a shown index of 0 can come only from the fallback for a position
    // outside it.
    Played p({5, 6, 7, 4});
    p.play();
    EXPECT_EQ(p.anim().set_curFrame(10), 10);
    EXPECT_EQ(p.anim().curFrame, 10);
    EXPECT_EQ(p.anim().curIndex, 0);
    EXPECT_EQ(shownIndex(*p.sprite), 0);
    p.controller->update(0.1001);
    // The next step adds one and does not bring the position back into the sequence.
    EXPECT_EQ(p.anim().curFrame, 11);
}

// A frame's own duration wins over the rate; without one the rate applies.
TEST(OrbAnimation, FrameDurationsFromTheCollection) {
    // The first frame lasts its own 0.5 s: 0.49 is not enough, and 0.02 more leaves 0.01. The
    // second has duration 0 and so uses 1 / 30 s, which the last update exceeds together with that
    // 0.01.
    Played p({0, 1}, 30, true, {{"long", 0.5}, {"short", 0}});
    p.play();
    p.controller->update(0.49);
    EXPECT_EQ(p.anim().curFrame, 0);
    p.controller->update(0.02);
    EXPECT_EQ(p.anim().curFrame, 1);
    EXPECT_NEAR(p.anim()._frameTimer, 0.01, 1e-9);
    p.controller->update(1.0 / 30);
    EXPECT_EQ(p.anim().curFrame, 0);
}

TEST(OrbAnimation, TimeScalesMultiply) {
    Played p({0, 1, 2, 3});
    p.play();
    const double saved = OrbG::animationTimeScale;
    OrbG::animationTimeScale = 0.5;
    p.controller->timeScale = 2;
    // 0.06 × 0.5 × 2 is 0.06 again. With the animation's own scale of 3, the next 0.02 also counts
    // as 0.06, making 0.12: one step and 0.02 left.
    p.controller->update(0.06);
    EXPECT_NEAR(p.anim()._frameTimer, 0.06, 1e-12);
    p.anim().timeScale = 3;
    p.controller->update(0.02);
    EXPECT_NEAR(p.anim()._frameTimer, 0.02, 1e-9);
    EXPECT_EQ(p.anim().curFrame, 1);
    OrbG::animationTimeScale = saved;
}

TEST(OrbAnimation, CloneSharesTheFrameList) {
    Played p({0, 1});
    p.anim().loopPoint = 1;
    const auto copy = rt::cast<OrbAnimation>(p.anim().clone(nullptr));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->parent, nullptr);
    EXPECT_EQ(copy->name, "a");
    EXPECT_EQ(copy->frameRate, 10);
    // The loop point is not carried over to the clone, though the name and rate are.
    EXPECT_EQ(copy->loopPoint, 0);
    copy->frames->push(2);
    EXPECT_EQ(intsOf(p.anim().frames.get()), (std::vector<int32_t>{0, 1, 2}));
}

TEST(OrbAnimation, CurIndexShowsOnlyForTheCurrentAnimation) {
    Played p({3, 4});
    p.controller->add("b", intList({5}));
    p.play();
    // On an animation that is not current the index is stored but does not reach the sprite.
    p.controller->getByName("b")->set_curIndex(5);
    EXPECT_EQ(p.controller->getByName("b")->curIndex, 5);
    EXPECT_EQ(shownIndex(*p.sprite), 3);
    // The index need not occur in the animation's sequence: 6 is not in {3, 4}, yet it is shown.
    p.anim().set_curIndex(6);
    EXPECT_EQ(shownIndex(*p.sprite), 6);
    EXPECT_EQ(p.controller->frameIndex, 6);
}

// A negative delay would keep the timer from ever running out.
TEST(OrbAnimation, NegativeDelayHoldsTheFrame) {
    Played p({0, 1});
    p.play();
    p.anim().set_delay(-0.1);
    p.controller->update(1);
    EXPECT_EQ(p.anim().curFrame, 0);
}

TEST(OrbAnimation, DestroyDropsListNameAndParent) {
    Played p({0, 1});
    // A reference of its own keeps the animation readable after destroy.
    rt::Ref<OrbAnimation> anim(&p.anim());
    anim->destroy();
    EXPECT_EQ(anim->frames, nullptr);
    EXPECT_EQ(anim->name, std::nullopt);
    EXPECT_EQ(anim->parent, nullptr);
}

}  // namespace
