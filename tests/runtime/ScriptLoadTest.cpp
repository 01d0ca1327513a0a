// Scripts that hold the game's frames, each call under the time budget, however their slow frames
// come: every frame, one frame in two, a spike among fast frames, several scripts at once. When
// they take most of the game's time over a few seconds of slow frames, the scripts that took it
// are stopped together, each saying why; a game held by something else, or running fast with
// busy scripts, stops none. Time is the budget's clock, moved on as the calls and frames take it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../BudgetClock.h"
#include "runtime/ScriptBudget.h"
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
    // A game of `scripts`, running `frames` frames: frame i takes `gameMs(i)` of its own, and
    // each script's onUpdate then takes `callMs(script, frame)` unless it was stopped.
    void play(int frames, const std::function<double(int)>& gameMs, const std::function<double(size_t, int)>& callMs) {
        for (int frame = 0; frame < frames; ++frame) {
            rt::ScriptLoad::frameBegins();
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
        rt::ScriptLoad::frameBegins();
        for (const auto& script : scripts)
            if (script->ended() && script->stoppedAtFrame < 0) script->stoppedAtFrame = frames;
    }
    void SetUp() override {
        // Frames before the test's, of a game held by nothing, are out of the span.
        play(700, [](int) { return 16.0; }, [](size_t, int) { return 0.0; });
    }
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
    EXPECT_LE(scripts[0]->stoppedAtFrame, 7);
    EXPECT_EQ(scripts[0]->why.rfind("scripts took ", 0), 0u) << scripts[0]->why;
    EXPECT_TRUE(scripts[0]->why.ends_with(", onUpdate taking 0.9 s a call")) << scripts[0]->why;
}

TEST_F(ScriptLoadTest, ScriptsHoldingTheFramesTogetherAreStoppedTogether) {
    add(6);
    play(10, [](int) { return 5.0; }, [](size_t, int) { return 4000.0; });
    for (const auto& script : scripts) {
        EXPECT_TRUE(script->ended()) << script->hostName();
        EXPECT_EQ(script->stoppedAtFrame, 1) << script->hostName();
        EXPECT_EQ(script->why, "scripts took 24 s of the game's last 24 s, this one 4 s, onUpdate taking 4 s a call");
    }
}

TEST_F(ScriptLoadTest, SlowFramesSpreadAmongFastOnesAreStopped) {
    const struct {
        const char* name;
        std::function<double(size_t, int)> callMs;
    } spreads[] = {
        {"every other frame", [](size_t, int frame) { return frame % 2 ? 0.0 : 4000.0; }},
        {"a spike among a second of fast frames", [](size_t, int frame) { return frame % 60 == 59 ? 4000.0 : 2.0; }},
        {"slow frames of a second in every three", [](size_t, int frame) { return frame % 3 ? 10.0 : 1000.0; }},
    };
    for (const auto& spread : spreads) {
        scripts.clear();
        add(1);
        play(400, [](int) { return 16.0; }, spread.callMs);
        EXPECT_TRUE(scripts[0]->ended()) << spread.name;
        EXPECT_NE(scripts[0]->why.find(", onUpdate taking "), std::string::npos) << spread.name;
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
        {"busy but fast", [](int) { return 6.0; }, [](size_t, int) { return 30.0; }},
    };
    for (const auto& game : games) {
        scripts.clear();
        add(2);
        play(1000, game.gameMs, game.callMs);
        for (const auto& script : scripts) EXPECT_FALSE(script->ended()) << game.name << ": " << script->why;
    }
}

}  // namespace
