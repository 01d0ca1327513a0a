/*
 * Tests the timing of a single tween: delays, loops, direction, pausing, and how its options and
 * type are normalised. The first group runs tweens under the manager and compares a log of
 * callbacks stamped with the time. The later groups build a tween without a manager and call start
 * and update themselves, to look at its fields directly.
 */
#include <cmath>

#include "TweenTest.h"
#include "orb/tweens/OrbEase.h"
#include "orb/tweens/misc/NumTween.h"
#include "orb/tweens/misc/VarTween.h"

namespace {

using Log = std::vector<std::string>;

class OrbTweenTiming : public TweenTest {
protected:
    // A number tween of `duration` seconds whose callbacks all log.
    rt::Ref<NumTween> logged(double duration, std::initializer_list<std::pair<rt::Name, rt::Value>> extra = {}) {
        // The callbacks are set after the extra options, so they would replace any callbacks given
        // there.
        rt::Value options = record(extra);
        rt::setField(options, "onStart", logs("start"));
        rt::setField(options, "onUpdate", logs("update"));
        rt::setField(options, "onComplete", logs("complete"));
        return OrbTween::num(0, 1, duration, options);
    }
};

TEST_F(OrbTweenTiming, StartDelayWaitsAndRunsStartStrictlyAfterIt) {
    auto tween = logged(2, {{"startDelay", rt::Value(1.0)}});
    step(0.5, 6);
    // At 1 the elapsed time equals the delay, which is not yet past it, so the tween updates
    // without starting. It ends at 1 + 2 = 3, and that step logs complete in place of update.
    EXPECT_EQ(log, (Log{"1:update", "1.5:start", "1.5:update", "2:update", "2.5:update", "3:complete"}));
    EXPECT_EQ(tween->scale, 1);
    EXPECT_TRUE(manager->_tweens->items.empty());  // a one-shot tween leaves its manager
}

TEST_F(OrbTweenTiming, LoopDelayPausesBetweenRuns) {
    logged(1, {{"type", rt::Value(OrbTween::LOOPING)}, {"loopDelay", rt::Value(0.5)}});
    step(0.5, 5);
    // The second run is timed from 1: the step at 1.5 just reaches the loop delay, the run starts
    // at 2 and ends at 2.5.
    EXPECT_EQ(log, (Log{"0.5:start", "0.5:update", "1:complete", "1.5:update", "2:start", "2:update", "2.5:complete"}));
}

TEST_F(OrbTweenTiming, PingPongAlternatesBeginningBackward) {
    std::vector<double> endScales;
    rt::Value options = record({{"type", rt::Value(OrbTween::PINGPONG | OrbTween::BACKWARD)}});
    rt::setField(options, "onComplete", logs("complete", [&](OrbTween& t) { endScales.push_back(t.scale); }));
    rt::setField(options, "onStart", logs("start"));
    OrbTween::num(0, 1, 1, options);
    step(0.5, 8);
    // The first run goes backward and ends at scale 0, the next goes forward and ends at 1, and so
    // on.
    EXPECT_EQ(endScales, (std::vector<double>{0, 1, 0, 1}));
    EXPECT_EQ(log, (Log{"0.5:start", "1:complete", "1.5:start", "2:complete", "2.5:start", "3:complete", "3.5:start",
                        "4:complete"}));
}

TEST_F(OrbTweenTiming, OneHugeStepStartsAndEndsTheRun) {
    auto tween = logged(2, {{"startDelay", rt::Value(1.0)}});
    manager->completeAll();
    // completeAll advances the tween far enough to start and finish it, but completion is left to
    // the next step of the manager.
    EXPECT_EQ(log, (Log{"0:start"}));
    EXPECT_TRUE(tween->finished);
    step(0.1);
    EXPECT_EQ(log, (Log{"0:start", "0.1:complete"}));
}

TEST_F(OrbTweenTiming, ZeroDurationStaysInactiveWithoutCallbacks) {
    auto tween = OrbTween::tween(rt::Value(target), record({{"x", rt::Value(5)}}), 0,
                                 record({{"onStart", logs("start")}, {"onComplete", logs("complete")}}));
    step(0.5, 4);
    EXPECT_FALSE(tween->active);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(target->x, 0);
}

TEST_F(OrbTweenTiming, TypeSixCompletesOnEveryStepOnceEnded) {
    auto tween = logged(1, {{"type", rt::Value(6)}});
    step(0.5, 4);
    // The run ends at 1, and the steps at 1.5 and 2 count again, which makes three executions.
    EXPECT_EQ(tween->executions, 3);
    EXPECT_TRUE(tween->active);
    EXPECT_TRUE(tween->finished);
}

TEST_F(OrbTweenTiming, FinishedPersistTweenRunsAgainWhenReactivated) {
    auto tween = logged(1, {{"type", rt::Value(OrbTween::PERSIST)}});
    step(1);
    ASSERT_FALSE(tween->active);
    EXPECT_EQ(manager->_tweens->length(), 1);
    tween->set_active(true);
    step(0.5);
    // The second run ends after half a second despite its duration of one, because reactivating a
    // finished persistent tween does not set its time back to zero.
    EXPECT_EQ(log, (Log{"1:start", "1:complete", "1.5:start", "1.5:complete"}));
}

TEST_F(OrbTweenTiming, PausedLoopingTweenRestartsFromItsBeginningWhenResumed) {
    rt::Ref<NumTween> looping;
    // Captures the variable by reference, since the looping tween is created later. That order
    // matters: both tweens end on the same step, and the one created first completes first, so
    // looping is already paused when its own run ends and its restart is held back.
    rt::Value pause = logs("pause", [&](OrbTween&) { looping->set_active(false); });
    OrbTween::num(0, 1, 1, record({{"onComplete", pause}}));
    looping = logged(1, {{"type", rt::Value(OrbTween::LOOPING)}});
    step(1);
    EXPECT_TRUE(looping->_waitingForRestart);
    step(1);
    EXPECT_EQ(looping->executions, 1);
    looping->set_active(true);
    // The held-back restart happens on activation and counts from zero, unlike the persistent
    // tween above.
    EXPECT_EQ(looping->_secondsSinceStart, 0);
    step(0.5);
    EXPECT_EQ(log.back(), "2.5:update");
}

struct TypeCase {
    int32_t given;
    int32_t stored;
    bool backward;
};

TEST(OrbTweenType, SetterNormalises) {
    // A type of 0 becomes 8, the default, and 16 alone gains the lowest bit to become 17. The
    // others are stored unchanged, and backward follows the bit worth 16, so it is true for 16 and
    // 20.
    const TypeCase cases[] = {{0, 8, false}, {16, 17, true}, {20, 20, true}, {2, 2, false}, {9, 9, false}};
    for (const TypeCase& c : cases) {
        auto tween = rt::make<OrbTween>(rt::Value(), nullptr);
        rt::setProperty(rt::Value(tween), "type", rt::Value(c.given));
        EXPECT_EQ(tween->type, c.stored) << c.given;
        EXPECT_EQ(tween->backward, c.backward) << c.given;
    }
}

TEST(OrbTweenOptions, RecordIsResolvedAndRead) {
    EXPECT_EQ(rt::getField(OrbTween::resolveTweenOptions(rt::Value()), "type").toInt(), 8);

    const rt::Value options(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"ease", OrbEase::byName("quadIn")}, {"startDelay", rt::Value(-1.5)}, {"loopDelay", rt::Value(0.25)}}));
    auto tween = rt::make<OrbTween>(options, nullptr);
    EXPECT_EQ(rt::getField(options, "type").toInt(), 8);  // written into the caller's record
    EXPECT_EQ(tween->type, 8);
    // The sign of a delay is dropped, so -1.5 is stored as 1.5.
    EXPECT_EQ(tween->startDelay, 1.5);
    EXPECT_EQ(tween->loopDelay, 0.25);
    // The first run waits for the start delay; the loop delay does not apply yet.
    EXPECT_EQ(tween->_delayToUse, 1.5);
    tween->duration = 2;
    tween->start();
    tween->update(2.5);  // one second past the delay: half way, eased
    EXPECT_EQ(tween->scale, 0.25);
}

TEST(OrbTweenPercent, ReadAndWrittenAroundTheDelay) {
    auto tween = rt::make<OrbTween>(rt::Value(), nullptr);
    tween->duration = 2;
    tween->setDelays(1, 0);
    tween->start();
    tween->update(0.5);
    // Inside the delay the percentage reads as 0, not as a negative number.
    EXPECT_EQ(rt::getProperty(rt::Value(tween), "percent").toFloat(), 0);
    rt::setProperty(rt::Value(tween), "percent", rt::Value(0.5));
    // Writing 0.5 puts the time at the delay plus half the duration: 1 + 0.5 * 2 = 2.
    EXPECT_EQ(tween->_secondsSinceStart, 2);
}

}  // namespace
