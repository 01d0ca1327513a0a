/*
 * Drives timers through their manager with hand-made time steps, so no test waits on a real clock.
 * A started timer enters the manager's list; each update first advances the timers and then calls
 * the functions of those that completed a loop. The fixture owns the manager, hands out timers
 * tied to it, and records when completion functions run. Tests read the list directly to see when
 * a timer joins or leaves it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "orb/OrbG.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "runtime/Function.h"

namespace {

struct TimerFixture : ::testing::Test {
    rt::Ref<OrbTimerManager> manager = rt::make<OrbTimerManager>();
    double now = 0;

    // The manager and its timers hold each other until it is destroyed.
    void TearDown() override { manager->destroy(); }

    rt::Ref<OrbTimer> timer() { return rt::make<OrbTimer>(manager); }
    // A completion function that records the time of each call and then runs `then`.
    rt::Value recorder(std::vector<double>& at, std::function<void(OrbTimer&)> then = {}) {
        // Holds `at` by reference, so the vector must live as long as the timer may still call
        // this function; `then` is copied and may be a temporary.
        return rt::Value(rt::makeFunction("f", 1, [this, &at, then](std::span<const rt::Value> a) {
            at.push_back(now);
            if (then) then(*a[0].as<OrbTimer>());
            return rt::Value();
        }));
    }
    void step(double seconds, int times = 1) {
        for (int i = 0; i < times; ++i) {
            // The clock moves before the update, so a completion function records the time at the
            // end of the step that triggered it.
            now += seconds;
            manager->update(seconds);
        }
    }
    // The pointers own nothing; they serve for comparing members and order while the timers are
    // alive.
    std::vector<OrbTimer*> list() {
        std::vector<OrbTimer*> out;
        for (const auto& v : manager->_timers->items) out.push_back(v.as<OrbTimer>());
        return out;
    }
};

TEST_F(TimerFixture, ThreeLoopsOfTwoSecondsSteppedByHalfSeconds) {
    std::vector<double> at;
    bool lastSeenDone = false;
    auto t = timer();
    t->start(2, recorder(at, [&](OrbTimer& self) {
        lastSeenDone = self.finished && !self.active && self.get_loopsLeft() == 0 && self.get_elapsedLoops() == 3;
    }), 3);
    // Sixteen half-second steps reach 8 seconds, one loop length beyond the last due call at 6, so
    // a fourth call would show. Half seconds are exact in binary, which lets the times be compared
    // for equality.
    step(0.5, 16);
    EXPECT_EQ(at, (std::vector<double>{2, 4, 6}));
    EXPECT_TRUE(lastSeenDone);
    EXPECT_TRUE(list().empty());
}

TEST_F(TimerFixture, DefaultStartIsOneLoopOfOneSecond) {
    auto t = timer();
    t->start();
    EXPECT_EQ(t->time, 1);
    EXPECT_EQ(t->loops, 1);
    step(0.5);
    EXPECT_FALSE(t->finished);
    step(0.5);
    EXPECT_TRUE(t->finished);
    EXPECT_FALSE(t->active);
    EXPECT_FALSE(t->_inManager);
    EXPECT_TRUE(list().empty());
}

TEST_F(TimerFixture, OneStepCanCompleteSeveralLoopsButCallsOnce) {
    struct Case {
        double time;
        int32_t loops;
        double step;
        int32_t elapsedLoops;
        bool finished;
    };
    // A step of 0.35 holds three loops of 0.1. A timer of no time finishes both its loops in one
    // step. The negative case counts as 2 seconds and 3 loops, and 4.5 seconds hold two of them.
    for (const Case& c : {Case{0.1, 0, 0.35, 3, false}, Case{0, 2, 0.1, 2, true}, Case{-2, -3, 4.5, 2, false}}) {
        std::vector<double> at;
        // Must come before the replacement: the old manager and its timers hold each other, and
        // dropping the reference alone would not free them.
        manager->destroy();
        manager = rt::make<OrbTimerManager>();
        auto t = timer();
        t->start(c.time, recorder(at), c.loops);
        step(c.step);
        EXPECT_EQ(t->get_elapsedLoops(), c.elapsedLoops) << c.time;
        EXPECT_EQ(t->finished, c.finished) << c.time;
        EXPECT_EQ(at.size(), 1u) << c.time;
    }
}

TEST_F(TimerFixture, NegativeArgumentsAreTakenAbsolute) {
    auto t = timer();
    t->start(-2, rt::Value(), -3);
    EXPECT_EQ(t->time, 2);
    EXPECT_EQ(t->loops, 3);
}

TEST_F(TimerFixture, EndlessTimerOfNoTimeCompletesOneLoopPerStep) {
    auto t = timer();
    t->start(0, rt::Value(), 0);
    step(0.1, 3);
    EXPECT_EQ(t->get_elapsedLoops(), 3);
    // The loops left are the loops asked for minus those done, so an endless timer, with 0 loops,
    // counts below zero: 0 - 3 = -3.
    EXPECT_EQ(t->get_loopsLeft(), -3);
    EXPECT_FALSE(t->finished);
}

// Counts a script set by name to the ends of the integer range: the loops left stop at its ends.
TEST_F(TimerFixture, LoopsLeftOfCountsAtTheIntegerEnds) {
    auto t = timer();
    const rt::Value byName(t);
    struct Case {
        int32_t loops, done, left;
    };
    // 0 - INT32_MIN is one more than an int32_t can hold and stops at INT32_MAX; INT32_MIN - 1
    // stops at INT32_MIN. The last case is the plain 5 - 2.
    for (const Case& c : {Case{0, INT32_MIN, INT32_MAX}, Case{INT32_MIN, 1, INT32_MIN}, Case{5, 2, 3}}) {
        rt::setProperty(byName, "loops", c.loops);
        rt::setProperty(byName, "_loopsCounter", c.done);
        EXPECT_EQ(rt::getProperty(byName, "loopsLeft"), rt::Value(c.left)) << c.loops << " " << c.done;
    }
}

TEST_F(TimerFixture, ResetKeepsFunctionAndLoops) {
    std::vector<double> at;
    auto t = timer();
    auto f = recorder(at);
    t->start(2, f, 4);
    step(1.5);
    struct Case {
        double arg;
        double time;
    };
    // A negative argument keeps the time in use, so -1 leaves 2 and, once 0.5 is set, -4 leaves
    // 0.5.
    for (const Case& c : {Case{-1, 2}, Case{0.5, 0.5}, Case{-4, 0.5}}) {
        t->reset(c.arg);
        EXPECT_EQ(t->time, c.time);
        EXPECT_EQ(t->loops, 4);
        EXPECT_TRUE(t->onComplete.equals(f));
        EXPECT_EQ(t->_timeCounter, 0);
    }
    // Three resets of a running timer must not enter it in the list again, or one update would
    // advance it several times.
    EXPECT_EQ(list().size(), 1u);
}

TEST_F(TimerFixture, Progress) {
    auto t = timer();
    EXPECT_EQ(t->get_progress(), 0);
    t->start(2);
    step(0.5);
    EXPECT_EQ(t->get_progress(), 0.25);
}

TEST_F(TimerFixture, TimerWithNegativeTimeIsSkipped) {
    auto t = timer();
    t->start(1);
    // Written straight into the field, because start() would make the value positive.
    rt::setField(rt::Value(t), "time", -1);
    step(5);
    EXPECT_EQ(t->_timeCounter, 0);
}

TEST_F(TimerFixture, AllTimersCountBeforeFunctionsRunInListOrder) {
    std::vector<double> a, b;
    auto tb = timer();
    auto ta = timer();
    // Started before tb, though made after it, so that the cancel comes while tb's call is still
    // due.
    ta->start(1, recorder(a, [&](OrbTimer&) { tb->cancel(); }));
    tb->start(1, recorder(b));
    step(1);
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(b.size(), 1u);  // cancelled after it had looped: still called
}

TEST_F(TimerFixture, RemoveMovesTheLastIntoThePlace) {
    auto a = timer(), b = timer(), c = timer();
    for (auto& t : {a, b, c}) t->start(5);
    manager->remove(a.get());
    // The list [a, b, c] becomes [c, b]: removal doesn't keep the order of the rest.
    EXPECT_EQ(list(), (std::vector<OrbTimer*>{c.get(), b.get()}));
}

TEST_F(TimerFixture, CompleteAllFinishesFiniteActiveTimers) {
    std::vector<double> at, endless, paused;
    auto t = timer(), e = timer(), p = timer();
    t->start(1, recorder(at), 3);
    e->start(1, recorder(endless), 0);
    p->start(1, recorder(paused), 2);
    step(1);
    // Forgets the calls from the step, so the two counted below are t's remaining loops, 3 - 1.
    at.clear();
    endless.clear();
    p->active = false;
    manager->completeAll();
    EXPECT_EQ(at.size(), 2u);
    EXPECT_TRUE(t->finished);
    EXPECT_TRUE(endless.empty());
    EXPECT_TRUE(paused.size() == 1u && !p->finished);  // the one call was from the step
}

TEST_F(TimerFixture, CompleteAllStopsATimerThatRestartsItself) {
    int calls = 0;
    auto t = timer();
    std::vector<double> at;
    t->start(1, recorder(at, [&](OrbTimer& self) {
        // The limit of 100 lets the test end with a failure, not hang, if completeAll() were to
        // follow each restart.
        if (++calls < 100) self.reset();
    }), 2);
    manager->completeAll();
    EXPECT_EQ(calls, 2);
}

TEST_F(TimerFixture, TimerKeptAcrossClearCanBeStartedAgain) {
    std::vector<double> at;
    auto t = timer();
    t->start(1, recorder(at));
    manager->clear();
    EXPECT_TRUE(list().empty());
    // Clearing empties the list but leaves the timer's own flag set, so start() can't rely on
    // `active` to decide whether the timer must be entered again.
    EXPECT_TRUE(t->active);
    step(1);
    EXPECT_TRUE(at.empty());
    t->start(1, recorder(at));
    EXPECT_EQ(list().size(), 1u);
    step(1);
    EXPECT_EQ(at.size(), 1u);
}

TEST_F(TimerFixture, StateSwitchEmptiesTheManagerUntilItIsDestroyed) {
    auto t = timer();
    t->start(1);
    // This signal is shared through OrbG, so it can still be dispatched after the manager is
    // destroyed, as the end of the test does.
    OrbG::signals->preStateSwitch->dispatch0();
    EXPECT_TRUE(list().empty());
    t->start(1);
    manager->destroy();
    EXPECT_NO_THROW(OrbG::signals->preStateSwitch->dispatch0());
}

TEST_F(TimerFixture, DestroyedTimerFinishesSilently) {
    std::vector<double> at;
    auto t = timer();
    t->start(1, recorder(at));
    t->destroy();
    step(1);
    EXPECT_TRUE(at.empty());
    EXPECT_TRUE(t->finished);
    EXPECT_TRUE(list().empty());
}

TEST_F(TimerFixture, ForEachPausesAndResumes) {
    auto a = timer(), b = timer();
    a->start(1);
    b->start(1);
    manager->forEach(rt::Value(rt::makeFunction("pause", 1, [](std::span<const rt::Value> v) {
        v[0].as<OrbTimer>()->active = false;
        return rt::Value();
    })));
    // Two seconds would complete either timer twice over, so a counter still at 0 shows that the
    // pause held.
    step(2);
    EXPECT_EQ(a->_timeCounter, 0);
    EXPECT_FALSE(b->finished);
}

TEST(OrbTimer, ByNameConstructionTakesOnlyAManager) {
    auto m = rt::make<OrbTimerManager>();
    auto* cls = rt::ClassInfo::byName("orb.util.OrbTimer");
    ASSERT_TRUE(cls);
    const rt::Value withManager[] = {rt::Value(m)};
    const rt::Value withOther[] = {rt::Value(3)};
    EXPECT_EQ(cls->construct(withManager).as<OrbTimer>()->manager, m);
    // An argument of another type is no error: the timer falls back to the global manager.
    EXPECT_EQ(cls->construct(withOther).as<OrbTimer>()->manager, OrbTimer::globalManager);
}

}  // namespace
