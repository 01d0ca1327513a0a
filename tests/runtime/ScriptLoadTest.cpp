// Scripts that hold the game's frames, each call under the time budget, however their slow frames
// come: every frame at ten frames a second, one frame in two, a spike among fast frames, a freeze
// of seconds every ten, several scripts at once. When they take most of the game's slow frames
// over a span, the scripts that took it are stopped together, each saying why; a game held by
// something else, or running fast with busy scripts, stops none. Time is the budget's clock, moved
// on as the calls and frames take it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../BudgetClock.h"
#include "runtime/ScriptBudget.h"
#include "runtime/MadeBy.h"
#include "runtime/RunningScript.h"
#include "runtime/ScriptLoad.h"

namespace {

class Script final : public rt::ScriptHost {
public:
    explicit Script(std::string name) : name_(std::move(name)) {}
    void reportLaterFailure(const rt::Error&) override {}
    std::string hostName() const override { return name_; }

    std::string why;
    int stoppedAtFrame = -1;

protected:
    void halted(const std::string& reason) override { why = reason; }

private:
    std::string name_;
};

class ScriptLoadTest : public testing::Test {
protected:
    // Sixty frames a second.
    static constexpr double kAimedMs = 1000.0 / 60;

    // A game of `scripts`, running `frames` frames: frame i takes `gameMs(i)` of its own, and
    // each script's onUpdate then takes `callMs(script, frame)` unless it was stopped.
    void play(int frames, const std::function<double(int)>& gameMs, const std::function<double(size_t, int)>& callMs) {
        for (int frame = 0; frame < frames; ++frame) {
            rt::ScriptLoad::frameBegins(kAimedMs);
            for (size_t s = 0; s < scripts.size(); ++s) {
                Script& script = *scripts[s];
                if (script.ended()) {
                    if (script.stoppedAtFrame < 0) script.stoppedAtFrame = frame;
                    continue;
                }
                const rt::ScriptBudget::Call call(script.life(), "onUpdate");
                clock.advance(callMs(s, frame));
            }
            clock.advance(gameMs(frame));
        }
        rt::ScriptLoad::frameBegins(kAimedMs);
        for (const auto& script : scripts)
            if (script->ended() && script->stoppedAtFrame < 0) script->stoppedAtFrame = frames;
    }
    // Frames of a game held by nothing, as long as the span: those before are out of it.
    void calm() {
        scripts.clear();
        play(1300, [](int) { return 16.0; }, [](size_t, int) { return 0.0; });
    }
    void SetUp() override { calm(); }
    void add(int n) {
        for (int i = 0; i < n; ++i) scripts.push_back(std::make_unique<Script>("s" + std::to_string(scripts.size())));
    }

    BudgetClock clock{0};
    std::vector<std::unique_ptr<Script>> scripts;
};

TEST_F(ScriptLoadTest, AHookHoldingEveryFrameUnderASecondIsStopped) {
    add(1);
    play(40, [](int) { return 5.0; }, [](size_t, int) { return 900.0; });
    EXPECT_TRUE(scripts[0]->ended());
    EXPECT_LE(scripts[0]->stoppedAtFrame, 9);
    EXPECT_EQ(scripts[0]->why.rfind("the game ran below a playable rate for 8.1 s of its last ", 0), 0u) << scripts[0]->why;
    EXPECT_TRUE(scripts[0]->why.ends_with(", 8.1 s this one's, its slowest call onUpdate taking 0.9 s")) << scripts[0]->why;
}

TEST_F(ScriptLoadTest, ScriptsHoldingTheFramesTogetherAreStoppedTogether) {
    add(6);
    play(10, [](int) { return 5.0; }, [](size_t, int) { return 4000.0; });
    for (const auto& script : scripts) {
        EXPECT_TRUE(script->ended()) << script->hostName();
        EXPECT_EQ(script->stoppedAtFrame, 1) << script->hostName();
        EXPECT_EQ(script->why.rfind("the game ran below a playable rate for 24 s of its last ", 0), 0u) << script->why;
        EXPECT_TRUE(script->why.ends_with(", 24 s of it the scripts' work, 4 s this one's, its slowest call onUpdate taking 4 s"))
            << script->why;
    }
}

// However the slow frames come, relative to the sixty frames a second the game aims for.
TEST_F(ScriptLoadTest, SlowFramesSpreadAmongFastOnesAreStopped) {
    const struct {
        const char* name;
        std::function<double(size_t, int)> callMs;
    } spreads[] = {
        {"95 ms frames", [](size_t, int) { return 79.0; }},
        {"every other frame", [](size_t, int frame) { return frame % 2 ? 0.0 : 4000.0; }},
        {"a spike among a second of fast frames", [](size_t, int frame) { return frame % 60 == 59 ? 4000.0 : 2.0; }},
        {"slow frames of a second in every three", [](size_t, int frame) { return frame % 3 ? 10.0 : 1000.0; }},
        // 4.9 s, then 5.1 s of fast frames.
        {"a freeze of 4.9 s every ten", [](size_t, int frame) { return frame % 320 == 0 ? 4900.0 : 0.0; }},
    };
    for (const auto& spread : spreads) {
        calm();
        add(1);
        play(1000, [](int) { return 16.0; }, spread.callMs);
        EXPECT_TRUE(scripts[0]->ended()) << spread.name;
        EXPECT_NE(scripts[0]->why.find(", its slowest call onUpdate taking "), std::string::npos) << spread.name;
    }
}

// Only the scripts that took the time are stopped: a light one beside a heavy one goes on.
TEST_F(ScriptLoadTest, ALightScriptBesideTheHeavyOnesGoesOn) {
    add(3);
    play(20, [](int) { return 5.0; }, [](size_t s, int) { return s == 2 ? 20.0 : 2000.0; });
    EXPECT_TRUE(scripts[0]->ended());
    EXPECT_TRUE(scripts[1]->ended());
    EXPECT_EQ(scripts[0]->stoppedAtFrame, scripts[1]->stoppedAtFrame);
    EXPECT_FALSE(scripts[2]->ended());
}

TEST_F(ScriptLoadTest, AGameHeldBySomethingElseOrBusyButFastStopsNoScript) {
    const struct {
        const char* name;
        std::function<double(int)> gameMs;
        std::function<double(size_t, int)> callMs;
    } games[] = {
        // A dialog open, a window dragged: long frames the scripts took little of.
        {"held frames", [](int) { return 10000.0; }, [](size_t, int) { return 400.0; }},
        {"held now and then", [](int frame) { return frame % 10 ? 16.0 : 3000.0; }, [](size_t, int) { return 10.0; }},
        // Scripts taking most of each frame of a game still running fast.
        {"busy but fast", [](int) { return 6.0; }, [](size_t, int) { return 10.0; }},
        // A game slow on its own, its scripts light: ten frames a second.
        {"slow by itself", [](int) { return 95.0; }, [](size_t, int) { return 5.0; }},
        // One freeze as long as the budget lets a call run.
        {"one long call", [](int) { return 16.0; }, [](size_t s, int frame) { return s == 0 && frame == 10 ? 5000.0 : 1.0; }},
    };
    for (const auto& game : games) {
        calm();
        add(2);
        play(1000, game.gameMs, game.callMs);
        for (const auto& script : scripts) EXPECT_FALSE(script->ended()) << game.name << ": " << script->why;
    }
}

}  // namespace

namespace {

// The game's work on what a script set going is counted as the script's, whatever little its
// calls take: stopped once it holds the frames, its work said apart. Many pieces of work of one
// script in a row are one account's, and the game's own work after them is the game's.
TEST_F(ScriptLoadTest, TheGamesWorkOnWhatAScriptSetGoingIsTheScripts) {
    add(2);
    Script& heavy = *scripts[0];
    Script& light = *scripts[1];
    int frame = 0;
    for (; frame < 400 && !heavy.ended(); ++frame) {
        rt::ScriptLoad::frameBegins(kAimedMs);
        {
            const rt::ScriptBudget::Call call(heavy.life(), "onUpdate");
            clock.advance(1);
        }
        {
            // The draw of what each made: many pieces, one account each.
            const rt::ScriptLoad::Settling loop;
            for (int piece = 0; piece < 100; ++piece) {
                const rt::ScriptLoad::Working working(heavy.life());
                clock.advance(0.9);
            }
            const rt::ScriptLoad::Working working(light.life());
            clock.advance(1);
        }
        clock.advance(5);
    }
    EXPECT_TRUE(heavy.ended());
    EXPECT_LE(frame, 100);
    EXPECT_NE(heavy.why.find(" s this one's, 7."), std::string::npos) << heavy.why;
    EXPECT_TRUE(heavy.why.ends_with(" s of it the game's work on what it made or changed")) << heavy.why;
    EXPECT_FALSE(light.ended());
}

// The game's work on what a script changes at every frame (a field it writes, a method it calls)
// is that script's, whoever made it; work on what a script changed once is the game's a frame on.
TEST_F(ScriptLoadTest, TheGamesWorkOnWhatAScriptChangesLatelyIsTheScripts) {
    add(2);
    Script& driver = *scripts[0];
    Script& once = *scripts[1];
    // Made by the game.
    rt::MadeBy driven, changedOnce;
    const auto change = [](Script& script, rt::MadeBy& changed) {
        const rt::ScriptBudget::Call call(script.life(), "onUpdate");
        const rt::RunningScript running(nullptr, &script);
        changed.changed();
    };
    int frame = 0;
    for (; frame < 400 && !driver.ended(); ++frame) {
        rt::ScriptLoad::frameBegins(kAimedMs);
        change(driver, driven);
        if (frame == 0) change(once, changedOnce);
        const rt::ScriptLoad::Settling loop;
        driven.work([&] { clock.advance(60); });
        changedOnce.work([&] { clock.advance(30); });
    }
    EXPECT_TRUE(driver.ended());
    EXPECT_LE(frame, 200);
    EXPECT_TRUE(driver.why.ends_with(" s of it the game's work on what it made or changed")) << driver.why;
    EXPECT_FALSE(once.ended()) << once.why;
}

// Of two scripts that change one object in each frame, the one that changed it last takes the
// game's work on it, whichever of them changes it first and however often either changes it.
TEST_F(ScriptLoadTest, TheScriptThatChangedAnObjectLastTakesTheWorkOnIt) {
    for (const bool lastIsFirstMade : {false, true}) {
        SCOPED_TRACE(lastIsFirstMade);
        calm();
        add(2);
        Script& last = *scripts[lastIsFirstMade ? 0 : 1];
        Script& earlier = *scripts[lastIsFirstMade ? 1 : 0];
        rt::MadeBy shared;
        const auto change = [&](Script& script) {
            const rt::ScriptBudget::Call call(script.life(), "onUpdate");
            const rt::RunningScript running(nullptr, &script);
            for (int write = 0; write < 3; ++write) shared.changed();
        };
        int frame = 0;
        for (; frame < 400 && !last.ended(); ++frame) {
            rt::ScriptLoad::frameBegins(kAimedMs);
            change(earlier);
            change(last);
            const rt::ScriptLoad::Settling loop;
            shared.work([&] { clock.advance(60); });
        }
        EXPECT_TRUE(last.ended());
        EXPECT_LE(frame, 200);
        EXPECT_FALSE(earlier.ended()) << earlier.why;
    }
}

// Short calls of one script in one frame share its time budget, however many: a frame that
// enters a script without end (a listener adding a listener, a tween starting a tween) ends with
// the script stopped. Another script's calls in that frame, and the script's next frame, start
// with the budget whole.
TEST_F(ScriptLoadTest, TheCallsOfAScriptInOneFrameShareItsBudget) {
    add(2);
    const auto callFor = [this](Script& script, int times) {
        int made = 0;
        for (; made < times && !script.ended(); ++made) {
            const rt::ScriptBudget::Call call(script.life(), "onTweenUpdate");
            clock.advance(1);
            // The interpreter's look.
            rt::ScriptBudget::overdue();
        }
        return made;
    };
    rt::ScriptLoad::frameBegins(kAimedMs);
    EXPECT_EQ(callFor(*scripts[1], 4000), 4000);
    rt::ScriptLoad::frameBegins(kAimedMs);
    EXPECT_EQ(callFor(*scripts[1], 4000), 4000);
    EXPECT_FALSE(scripts[1]->ended());
    EXPECT_EQ(callFor(*scripts[0], 100000), 5001);
    EXPECT_TRUE(scripts[0]->ended());
    EXPECT_EQ(scripts[0]->why, "onTweenUpdate ran out of time (more than 5 s)");
}

TEST_F(ScriptLoadTest, TheGamesOwnWorkAfterAScriptsIsTheGames) {
    add(1);
    Script& script = *scripts[0];
    for (int frame = 0; frame < 400; ++frame) {
        rt::ScriptLoad::frameBegins(kAimedMs);
        {
            const rt::ScriptLoad::Settling loop;
            for (int piece = 0; piece < 100; ++piece) {
                const rt::ScriptLoad::Working working(script.life());
                clock.advance(0.01);
            }
        }
        // A game slow on its own.
        clock.advance(95);
    }
    EXPECT_FALSE(script.ended()) << script.why;
}

}  // namespace
