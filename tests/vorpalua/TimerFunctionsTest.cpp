/*
 * Runs script timers on a hand-driven clock and checks the calls they make and when they are
 * released. The recorder script starts its timers in onCreate and gathers the reports, advance()
 * moves the shared timer manager without running frames, and seen() returns what was reported so
 * far.
 */
#include <gtest/gtest.h>

#include "LuaHost.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"

class TimerFunctionsTest : public LuaGame {
protected:
    // A script that records every "onTimerCompleted" as "tag loops left".
    rt::Ref<GroobaLua> recorder(const std::string& start) {
        return source("done = {}\nfunction onTimerCompleted(tag, loops, left) done[#done + 1] = tag .. ' ' .. loops .. "
                      "' ' .. left end\nfunction seen() return table.concat(done, ',') end\n"
                      "function onCreate() " + start + " end");
    }
    void advance(double seconds) { OrbTimer::globalManager->update(seconds); }
};

TEST_F(TimerFunctionsTest, LoopsReportTheirCountAndWhatIsLeft) {
    const auto script = recorder("runTimer('t', 2.5, 3)");
    EXPECT_TRUE(state->variables->exists("timer_t"));
    advance(2.4);
    EXPECT_EQ(script->call("seen"), rt::Value(""));
    advance(0.1);
    // The total elapsed is 2.4 + 0.1 = 2.5 seconds, one full loop of three, which leaves two.
    // After the third loop the timer also leaves the state's variables.
    EXPECT_EQ(script->call("seen"), rt::Value("t 3 2"));
    advance(2.5);
    advance(2.5);
    EXPECT_EQ(script->call("seen"), rt::Value("t 3 2,t 3 1,t 3 0"));
    EXPECT_FALSE(state->variables->exists("timer_t"));
}

TEST_F(TimerFunctionsTest, AZeroTimeEndlessTimerRunsOneLoopPerUpdate) {
    const auto script = recorder("runTimer('z', 0, 0)");
    advance(1.0 / 60);
    advance(1.0 / 60);
    // Zero loops means endless, and what is left is 0 minus the loops done: -1, then -2. A zero
    // time does not make the timer catch up within one update.
    EXPECT_EQ(script->call("seen"), rt::Value("z 0 -1,z 0 -2"));
}

// The timer kept among the state's variables holds them through its callback; the state's end
// lets both go.
TEST_F(TimerFunctionsTest, AnEndlessTimerLetsGoOfTheVariablesOfTheStateItWasMadeIn) {
    const auto script = recorder("runTimer('z', 1, 0)");
    const rt::Ref<rt::StringMap> variables = state->variables;
    rt::Value timer = variables->get("timer_z");
    ASSERT_TRUE(timer.as<OrbTimer>());
    host->stopScripts();
    // Replaces the fixture's reference to the old state, so the state can end and release its
    // timers and variables.
    state = enter(rt::make<MusicBeatState>());
    // The order matters: the timer's callback holds the map, so the timer must be down to this
    // last reference and dropped before the map's count can fall to 1.
    EXPECT_EQ(timer.rawObject()->refCount(), 1);
    timer = rt::Value();
    EXPECT_EQ(variables->refCount(), 1);
}

TEST_F(TimerFunctionsTest, ARestartedOrCancelledTimerReportsNothing) {
    // 'a b.c' is stored as "timer_a_bc", with the space as an underscore and the dot removed.
    // cancelTimer also takes a tag that already has its prefix.
    const auto script = recorder("runTimer('a b.c', 1) runTimer('a b.c', 2) runTimer('gone', 1) cancelTimer('timer_gone')");
    EXPECT_TRUE(state->variables->exists("timer_a_bc"));
    EXPECT_FALSE(state->variables->exists("timer_gone"));
    advance(1);
    // The first timer would have ended at 1 second; silence shows that the second run replaced it.
    // At 2 seconds the report carries the tag as the script wrote it.
    EXPECT_EQ(script->call("seen"), rt::Value(""));
    advance(1);
    EXPECT_EQ(script->call("seen"), rt::Value("a b.c 1 0"));
}
