/*
 * Runs short Lua scripts that tween one sprite, and moves time by hand so that a result depends on
 * the seconds given and not on the clock. Each script comes from recorder, whose hooks append to a
 * Lua table that seen() joins with commas. A test makes its tweens through a script call, steps
 * the static tween manager with advance, then looks at the sprite, state->variables, the recorded
 * hooks or the log.
 */
#include <gtest/gtest.h>

#include "LuaHost.h"
#include "orb/OrbSprite.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/OrbTweenManager.h"
#include "orb/tweens/misc/VarTween.h"
#include "runtime/Record.h"

class TweenFunctionsTest : public LuaGame {
protected:
    void SetUp() override {
        LuaGame::SetUp();
        hero = rt::make<OrbSprite>(0, 0);
        // Scripts find the sprite by this name, and it is the same object as the C++ member, so
        // the tests can read the result from hero directly.
        state->variables->set("hero", rt::Value(hero));
    }
    // A script that records its tween hooks as "hook arguments".
    rt::Ref<GroobaLua> recorder(const std::string& body) {
        // note counts with select('#', ...) so that a nil argument is recorded too, and passes
        // each through tostring because table.concat refuses nil and booleans.
        return source("luaDebugMode = true done = {}\n"
                      "local function note(...) local parts = {} for i = 1, select('#', ...) do parts[i] = tostring(select(i, ...)) end\n"
                      "  done[#done + 1] = table.concat(parts, ' ') end\n"
                      "function onTweenCompleted(...) note('completed', ...) end\n"
                      "function ended(...) note('ended', ...) end\n"
                      "function seen() return table.concat(done, ',') end\n" +
                      body);
    }
    void advance(double seconds) { OrbTween::globalManager->update(seconds); }

    rt::Ref<OrbSprite> hero;
};

TEST_F(TweenFunctionsTest, TaggedTweensMoveReportAndLeaveTheMap) {
    const auto script = recorder("function go() return {doTweenX('move', 'hero', 100, 1), doTweenY(nil, 'hero', 50, 1)} end");
    // Only the tagged tween returns a name; the nil that the untagged one returns is the table's
    // last item and so drops out of the list.
    EXPECT_EQ(script->call("go").toString(), "[tween_move]");
    EXPECT_TRUE(state->variables->exists("tween_move"));
    advance(0.5);
    // Half of one second without an ease is half the way: 100 * 0.5 = 50 for x, and 50 * 0.5 = 25
    // for y, so the untagged tween runs as well.
    EXPECT_DOUBLE_EQ(hero->x, 50);
    EXPECT_DOUBLE_EQ(hero->y, 25);
    advance(0.5);
    EXPECT_DOUBLE_EQ(hero->x, 100);
    // The hook gets the bare tag 'move', while the map's key carries the prefix. The untagged
    // tween ends at the same moment and reports nothing.
    EXPECT_EQ(script->call("seen"), rt::Value("completed move hero"));
    EXPECT_FALSE(state->variables->exists("tween_move"));
}

TEST_F(TweenFunctionsTest, ATweenOfTheSameTagReplacesTheFirstWithoutItsCompletion) {
    const auto script = recorder("function go() doTweenX('a', 'hero', 100, 1) doTweenX('a', 'hero', -100, 1) end\n"
                                 "function stop() cancelTween('tween_a') end");
    script->call("go");
    advance(1);
    EXPECT_DOUBLE_EQ(hero->x, -100);
    EXPECT_EQ(script->call("seen"), rt::Value("completed a hero"));
    script->call("go");
    script->call("stop");
    advance(1);
    EXPECT_FALSE(state->variables->exists("tween_a"));
    // The record is not emptied between the runs, so the same text as before means that the
    // cancelled tween added nothing.
    EXPECT_EQ(script->call("seen"), rt::Value("completed a hero"));
}

TEST_F(TweenFunctionsTest, StartTweenCallsTheNamedHooksAndKeepsLoopingTweens) {
    const auto script = recorder(
        "function go() return {startTween('spin', 'hero', {angle = 90, ['scale.x'] = 2}, 1, {ease = 'quadin', onComplete = 'ended'}),\n"
        "  startTween('loop', 'hero', {y = 10}, 1, {type = 'looping', onComplete = 'ended'}), startTween('x', 'nobody', {x = 1}, 1),\n"
        "  startTween('y', 'hero')} end");
    // The last two calls fail and return nil, which leaves a list of two.
    EXPECT_EQ(script->call("go").toString(), "[spin,loop]");
    advance(1);
    EXPECT_DOUBLE_EQ(hero->angle, 90);
    EXPECT_DOUBLE_EQ(hero->scale->x, 2);
    EXPECT_FALSE(state->variables->exists("tween_spin"));
    EXPECT_TRUE(state->variables->exists("tween_loop"));
    // A hook named in the options gets the prefixed name, unlike onTweenCompleted, which gets the
    // bare tag.
    EXPECT_EQ(script->call("seen"), rt::Value("ended tween_spin hero,ended tween_loop hero"));
    EXPECT_EQ(logged(), (std::vector<std::string>{"startTween: Couldnt find object: nobody",
                                                  "startTween: No values on 2nd argument!"}));
}

TEST_F(TweenFunctionsTest, ReceptorTweensNeedReceptors) {
    const auto script = recorder("function go() noteTweenX('lane', 1, 100, 1) end");
    script->call("go");
    ASSERT_EQ(logged().size(), 1u);
    EXPECT_NE(logged()[0].find("CALLBACK ERROR! Exception: Mod by 0 Error."), std::string::npos) << logged()[0];
}

// A tween a script made that fails later (a property that is no number) is reported on the
// script log with the script's name and stopped; the same tween made outside any script fails
// as before.
TEST_F(TweenFunctionsTest, ATweenThatFailsLaterIsTheFailureOfItsScript) {
    const auto script = recorder("function go() startTween('z', 'hero', {zoom = 2}, 1) end");
    script->call("go");
    EXPECT_NO_THROW(advance(0.5));
    ASSERT_EQ(logged().size(), 1u);
    EXPECT_NE(logged()[0].find("ERROR (" + script->scriptName + ")"), std::string::npos) << logged()[0];
    EXPECT_NE(logged()[0].find("zoom"), std::string::npos) << logged()[0];
    EXPECT_NO_THROW(advance(1));
    // Still one line after the second step: a tween that went on would have failed and reported
    // again.
    EXPECT_EQ(logged().size(), 1u);

    auto values = rt::make<rt::Record>();
    values->set("zoom", rt::Value(2));
    const rt::Ref<OrbTween> outside = OrbTween::tween(rt::Value(hero), rt::Value(values), 1);
    EXPECT_THROW(advance(0.5), rt::Error);
    // The throw came halfway through the tween's second, so it is ended here by hand.
    outside->cancel();
}
