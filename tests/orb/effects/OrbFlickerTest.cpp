/*
 * Exercises object flickering on a timer manager of its own, advanced by hand in sixtieths of a
 * second so that toggles fall on countable steps. The tests start flickers, step the manager, then
 * check the object's visibility, its binding to a flicker and the timers left over. Callbacks
 * write to one shared list of events, which makes the order of progress, end visibility and
 * completion comparable as text. The bound objects and the pool are static, so a test must leave
 * nothing bound for the next one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/effects/OrbFlicker.h"
#include "orb/util/OrbPool.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"

namespace {

constexpr double kStep = 1.0 / 60;

// A fresh global timer manager stepped at 60 steps per second; leaves no flicker bound.
struct FlickerFixture : ::testing::Test {
    // Initialised before the constructor body runs, so these two hold the previous manager and
    // elapsed time that the destructor puts back.
    rt::Ref<OrbTimerManager> saved = OrbTimer::globalManager;
    double savedElapsed = OrbG::elapsed;
    rt::Ref<OrbObject> object = rt::make<OrbObject>();
    std::vector<std::string> events;

    FlickerFixture() {
        OrbTimer::globalManager = rt::make<OrbTimerManager>();
        OrbG::elapsed = kStep;
    }
    // Unbinds the objects first, then destroys the timers, and only then the manager, whose list
    // the loop reads.
    ~FlickerFixture() override {
        OrbFlicker::boundObjects()->clear();
        // A running flicker and its timer hold each other, and the timers their manager.
        for (const rt::Value& timer : OrbTimer::globalManager->_timers->items) timer.as<OrbTimer>()->destroy();
        OrbTimer::globalManager->destroy();
        OrbTimer::globalManager = saved;
        OrbG::elapsed = savedElapsed;
    }
    void step(int times = 1) {
        for (int i = 0; i < times; ++i) OrbTimer::globalManager->update(kStep);
    }
    // A callback recording "<name>:<visible>" of the fixture's object, then running `then`.
    rt::Value record(std::string name, std::function<void()> then = {}) {
        // The name and `then` are captured by value but the fixture by pointer, so the callback
        // must not run once the fixture is gone. The entry is pushed before `then` runs, so `then`
        // already finds the current call counted in events.size().
        return rt::Value(rt::makeFunction(name, 1, [this, name, then](std::span<const rt::Value> a) {
            EXPECT_TRUE(a[0].as<OrbFlicker>());
            events.push_back(name + ":" + (object->visible ? "1" : "0"));
            if (then) then();
            return rt::Value();
        }));
    }
};

// A duration of 1 at an interval of 0.04 gives 1 / 0.04 = 25 loops. One interval is 0.04 * 60 =
// 2.4 steps, hence gaps of two or three steps and 25 * 2.4 = 60 steps in all.
TEST_F(FlickerFixture, DefaultsToggleEverySecondOrThirdStepAndEndVisibleAfterOneSecond) {
    const int32_t pooledBefore = OrbFlicker::pool()->_count;
    int stepNow = 0;
    std::vector<int> toggles;
    bool toggled = true;
    const rt::Value progress(rt::makeFunction("progress", 1, [&](std::span<const rt::Value>) {
        toggles.push_back(stepNow);
        // The current toggle is already counted: after the first the size is 1 and the object must
        // be hidden, after the second it is 2 and the object must be shown. One mismatch keeps
        // `toggled` false to the end.
        toggled = toggled && object->visible == (toggles.size() % 2 == 0);
        return rt::Value();
    }));
    auto flicker = OrbFlicker::flicker(object.get(), 1, 0.04, true, true, {}, progress);
    EXPECT_EQ(flicker->timer->loops, 25);
    // The limit of 100 steps turns a flicker that never ends into a failed check instead of an
    // endless loop.
    while (OrbFlicker::isFlickering(object.get()) && stepNow < 100) {
        ++stepNow;
        step();
    }
    ASSERT_EQ(toggles.size(), 25u);
    EXPECT_TRUE(toggled);
    EXPECT_EQ(toggles.front(), 3);  // 0.04 s have passed in the third step
    for (size_t i = 1; i < toggles.size(); ++i) {
        const int gap = toggles[i] - toggles[i - 1];
        EXPECT_TRUE(gap == 2 || gap == 3) << "toggle " << i;
    }
    // Ends in the step of the 25th toggle: one second of steps, give or take the rounding of
    // the counted time.
    EXPECT_EQ(stepNow, toggles.back());
    EXPECT_NEAR(stepNow, 60, 1);
    EXPECT_TRUE(object->visible);
    EXPECT_EQ(OrbFlicker::pool()->_count, pooledBefore + 1);
    // The test's own reference still reaches the flicker after it went back to the pool, so its
    // cleared fields can be read.
    EXPECT_FALSE(flicker->object);
    EXPECT_FALSE(flicker->timer);
    EXPECT_TRUE(OrbTimer::globalManager->_timers->items.empty());
}

// Stopping shows the object even though the end visibility asked for is false, and it calls no
// completion, whether it comes from the static method or from the flicker itself.
TEST_F(FlickerFixture, EarlyEndsShowTheObjectWithoutCompletion) {
    struct Case {
        const char* name;
        double duration;
        bool viaStatic;
    };
    for (const Case& c :
         {Case{"zero duration, stopFlickering", 0, true}, Case{"stop with end visibility false", 1, false}}) {
        SCOPED_TRACE(c.name);
        events.clear();
        object->set_visible(true);
        auto flicker = OrbFlicker::flicker(object.get(), c.duration, 0.04, false, true, record("complete"));
        step(300);  // a zero duration never finishes; a duration of 1 has finished by now
        if (c.duration == 0) {
            EXPECT_TRUE(OrbFlicker::isFlickering(object.get()));
        } else {
            // This run finishes by itself, showing that the completion does fire and that the end
            // visibility hides the object; the run started next is the one cut short.
            EXPECT_EQ(events, std::vector<std::string>{"complete:0"});
            events.clear();
            flicker = OrbFlicker::flicker(object.get(), c.duration, 0.04, false, true, record("complete"));
            step(3);
        }
        // Hidden by hand, so the visibility check below passes only if the stop itself shows the
        // object.
        object->set_visible(false);
        if (c.viaStatic) OrbFlicker::stopFlickering(object.get());
        else flicker->stop();
        EXPECT_TRUE(object->visible);
        EXPECT_FALSE(OrbFlicker::isFlickering(object.get()));
        EXPECT_TRUE(events.empty());
        EXPECT_TRUE(OrbTimer::globalManager->_timers->items.empty());
        // Ten steps are about four intervals, time enough for a leftover timer to toggle the
        // object again.
        step(10);
        EXPECT_TRUE(object->visible);
    }
}

TEST_F(FlickerFixture, NonPositiveIntervalTogglesEveryStep) {
    for (double interval : {0.0, -1.0}) {
        object->set_visible(true);
        auto flicker = OrbFlicker::flicker(object.get(), 0, interval);
        // An interval of zero or below becomes the length of one step, so odd steps hide the
        // object and even steps show it. The duration of 0 keeps it going until it is stopped.
        EXPECT_EQ(flicker->interval, kStep);
        for (int s = 1; s <= 5; ++s) {
            step();
            EXPECT_EQ(object->visible, s % 2 == 0) << "interval " << interval << " step " << s;
        }
        OrbFlicker::stopFlickering(object.get());
    }
}

// The last argument decides: with false the running flicker is returned and the new duration and
// end visibility are ignored, with true it starts over with them.
TEST_F(FlickerFixture, RestartKeepsOrRenewsTheRunningFlicker) {
    auto first = OrbFlicker::flicker(object.get(), 0, 0.1, true);
    auto kept = OrbFlicker::flicker(object.get(), 2, 0.1, false, false);
    EXPECT_EQ(kept, first);
    EXPECT_EQ(kept->duration, 0);
    EXPECT_TRUE(kept->endVisibility);
    EXPECT_EQ(kept->timer->loops, 0);

    // The pool hands back the flicker it just took in, once the test holds it no more.
    const OrbFlicker* running = first.get();
    first = kept = nullptr;
    auto restarted = OrbFlicker::flicker(object.get(), 2, 0.1, false, true);
    EXPECT_EQ(restarted.get(), running);
    EXPECT_EQ(restarted->duration, 2);
    EXPECT_FALSE(restarted->endVisibility);
    // 2 / 0.1 = 20 loops; the single timer below shows that the endless run's timer did not stay
    // behind.
    EXPECT_EQ(restarted->timer->loops, 20);
    EXPECT_EQ(OrbTimer::globalManager->_timers->length(), 1);
}

TEST_F(FlickerFixture, OneFlickerPerObject) {
    auto other = rt::make<OrbObject>();
    auto a = OrbFlicker::flicker(object.get(), 0);
    auto b = OrbFlicker::flicker(other.get(), 0);
    EXPECT_NE(a, b);
    OrbFlicker::stopFlickering(object.get());
    EXPECT_FALSE(OrbFlicker::isFlickering(object.get()));
    EXPECT_TRUE(OrbFlicker::isFlickering(other.get()));
    EXPECT_EQ(b->object, other);
    OrbFlicker::stopFlickering(other.get());
    // Without an object there is no flicker to return, and asking about null answers false.
    EXPECT_FALSE(OrbFlicker::flicker(nullptr));
    EXPECT_FALSE(OrbFlicker::isFlickering(nullptr));
}

TEST_F(FlickerFixture, LastToggleRunsProgressThenEndVisibilityThenCompletion) {
    // Two loops: visible → hidden → shown, then the end visibility (hidden).
    OrbFlicker::flicker(object.get(), 0.08, 0.04, false, true, record("complete"), record("progress"));
    // Six steps are 0.1 s, enough for both toggles. The second progress call still sees the object
    // shown, since the end visibility is applied after it.
    step(6);
    EXPECT_EQ(events, (std::vector<std::string>{"progress:0", "progress:1", "complete:0"}));
    EXPECT_FALSE(OrbFlicker::isFlickering(object.get()));
}

TEST_F(FlickerFixture, CallbacksThatStopOrRestartTheFlickerWin) {
    // A progress callback that stops the flicker on the last toggle: no completion.
    OrbFlicker::flicker(object.get(), 0.08, 0.04, false, true, record("complete"),
                        record("progress", [&] {
                            // A size of 2 means the second and last toggle, as this call's own
                            // entry is already stored.
                            if (events.size() == 2) OrbFlicker::stopFlickering(object.get());
                        }));
    step(6);
    EXPECT_EQ(events, (std::vector<std::string>{"progress:0", "progress:1"}));
    EXPECT_TRUE(object->visible);
    EXPECT_FALSE(OrbFlicker::isFlickering(object.get()));

    // A completion callback that flickers the object again keeps the new run bound.
    events.clear();
    bool again = true;
    OrbFlicker::flicker(object.get(), 0.04, 0.04, false, true, record("complete", [&] {
                            // The exchange lets only the first completion start another run; the
                            // new run has no callbacks, so the events stay at one entry.
                            if (std::exchange(again, false)) OrbFlicker::flicker(object.get(), 0.04, 0.04, true);
                        }));
    // A single loop of 0.04 s ends in the third step, so the second run begins there and takes the
    // next three.
    step(3);
    EXPECT_EQ(events, std::vector<std::string>{"complete:0"});
    EXPECT_TRUE(OrbFlicker::isFlickering(object.get()));
    step(3);
    EXPECT_FALSE(OrbFlicker::isFlickering(object.get()));
    EXPECT_TRUE(object->visible);
    EXPECT_TRUE(OrbTimer::globalManager->_timers->items.empty());
}

TEST_F(FlickerFixture, ByName) {
    const rt::ClassInfo* cls = rt::ClassInfo::byName("orb.effects.OrbFlicker");
    ASSERT_TRUE(cls);
    // Only the object is passed, so the duration, interval and end visibility read back are the
    // method's defaults.
    const rt::Value flicker = rt::callMethod(rt::Value(cls), "flicker", std::vector<rt::Value>{rt::Value(object)});
    EXPECT_EQ(rt::getField(flicker, "duration").toFloat(), 1);
    EXPECT_EQ(rt::getField(flicker, "interval").toFloat(), 0.04);
    EXPECT_TRUE(rt::getField(flicker, "endVisibility").toBool());
    EXPECT_TRUE(rt::callMethod(rt::Value(cls), "isFlickering", std::vector<rt::Value>{rt::Value(object)}).toBool());
    EXPECT_EQ(rt::fieldNames(flicker),
              (std::vector<std::string>{"object", "endVisibility", "timer", "duration", "interval"}));
    rt::setField(flicker, "endVisibility", rt::Value(2.7));
    EXPECT_TRUE(rt::getField(flicker, "endVisibility").toBool());
    rt::callMethod(flicker, "stop", {});
    EXPECT_FALSE(OrbFlicker::isFlickering(object.get()));
    EXPECT_TRUE(rt::getField(rt::Value(cls), "_pool").as<OrbPool>());
}

}  // namespace
