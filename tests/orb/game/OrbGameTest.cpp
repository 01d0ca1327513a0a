#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <tuple>
#include <string>
#include <vector>

#include "../GameTeardown.h"
#include "../PlainRefuge.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/input/IOrbInputManager.h"
#include "orb/input/gamepad/OrbGamepadManager.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/input/mouse/OrbMouseEventManager.h"
#include "orb/input/touch/OrbTouchManager.h"
#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"
#include "runtime/ScriptBudget.h"
#include "orb/system/debug/log/LogStyle.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/InputFrontEnd.h"
#include "orb/system/frontEnds/PluginFrontEnd.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/system/frontEnds/VCRFrontEnd.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/OrbVersion.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/OrbTweenManager.h"
#include "orb/tweens/misc/NumTween.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "orb/system/scaleModes/RatioScaleMode.h"
#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "platform/events/Event.h"
#include "platform/assets/Assets.h"
#include "quorvex/rune/Rune.h"
#include "quorvex/rune/RuneConfig.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/graphics/OrbGraphic.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

std::vector<std::string>* journal = nullptr;

void note(const std::string& what) {
    if (journal) journal->push_back(what);
}

rt::Value noting(const std::string& what) {
    return rt::Value(rt::makeFunction(what, -1, [what](std::span<const rt::Value>) {
        note(what);
        return rt::Value();
    }));
}

class NotingState : public OrbState {
public:
    int creates = 0;
    void create() override { note("create"), ++creates; }
    void update(double) override { note("state"); }
    void onFocusLost() override { note("state.focusLost"); }
    void onResize(int32_t width, int32_t) override {
        note("state.resize " + std::to_string(int32_t(OrbG::scaleMode->deviceSize->x)) + " " + std::to_string(width));
    }
};

class NotingPlugin : public OrbBasic {
public:
    void update(double) override { note("plugins"); }
};

// A member that notes its updates and draws under its name.
class NotingMember : public OrbBasic {
public:
    explicit NotingMember(std::string name) : name(std::move(name)) {}
    void update(double) override { note(name + ".update"); }
    void draw() override { note(name + ".draw"); }
    std::string name;
};

// A sound that notes its updates, loaded so that it exists and playing so that it is active.
class NotingSound : public OrbSound {
public:
    NotingSound() { exists = active = true; }
    void update(double) override { note("sound.update"); }
};

// A bitmap class that notes each time a graphic reloads its pixels from it.
class ReloadingBitmap : public platform::BitmapData {
    RT_CLASS(ReloadingBitmap);

public:
    ReloadingBitmap() : platform::BitmapData(1, 1) { note("reload"); }
};

RT_REFLECT(ReloadingBitmap, "tests.ReloadingBitmap", platform::BitmapData) {
    r.construct([](rt::Args) { return rt::make<ReloadingBitmap>(); });
}
class NotingCamera : public OrbCamera {
public:
    void update(double) override { note("cameras"); }
};

class NotingInput : public rt::Object, public IOrbInputManager {
public:
    void reset() override {}
    void update() override { note("inputs"); }
    void onFocus() override {}
    void onFocusLost() override {}
    void destroy() override {}
};

// A small offscreen window on a manual clock; the game's timer reads `now`.
class OrbGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal = &events;
        platform::WindowAttributes attributes;
        attributes.title = "test";
        attributes.width = 64;
        attributes.height = 48;
        app = std::make_unique<platform::Application>(attributes, std::make_unique<platform::ManualClock>());
    }
    void TearDown() override {
        journal = nullptr;
        endGame();
        OrbG::inputs->resetOnStateSwitch = true;
        OrbG::autoPause = true;
        OrbG::fixedTimestep = true;
        OrbG::timeScale = 1;
    }

    rt::Ref<OrbGame> start(rt::Value initialState = {}, int32_t updateRate = 60, int32_t drawRate = 60) {
        auto game = rt::make<OrbGame>(64, 48, initialState, updateRate, drawRate, true);
        game->getTimer = rt::Value(rt::makeFunction("now", 0, [this](std::span<const rt::Value>) { return rt::Value(now); }));
        app->root().addChild(game);
        return game;
    }

    // A frame at 60 frames per second in the clock's whole milliseconds: one step each.
    static constexpr int32_t kFrameMs = 17;

    // Runs one frame `ms` after the last; the number of steps it ran.
    int frame(OrbGame& game, int32_t ms) {
        now += ms;
        const size_t before = steps();
        game.onEnterFrame();
        return static_cast<int>(steps() - before);
    }

    size_t steps() const { return static_cast<size_t>(std::count(events.begin(), events.end(), "preUpdate")); }

    // The window losing or getting back the focus, as the platform tells the stage.
    static void windowFocus(OrbGame& game, bool focused) {
        game.stage()->dispatchEvent(rt::make<platform::Event>(focused ? platform::Event::ACTIVATE : platform::Event::DEACTIVATE));
    }

    // Notes every step and every draw.
    void watchFrames() {
        OrbG::signals->preUpdate->add(noting("preUpdate"));
        OrbG::signals->preDraw->add(noting("preDraw"));
    }
    void unwatchFrames() {
        OrbG::signals->preUpdate->removeAll();
        OrbG::signals->preDraw->removeAll();
    }

    std::unique_ptr<platform::Application> app;
    std::vector<std::string> events;
    int32_t now = 0;

private:
    const PlainRefuge refuge_;
};

TEST_F(OrbGameTest, AccumulatorRunsAtMostTheCappedSteps) {
    struct Case {
        int32_t updateRate;
        std::vector<int32_t> frames;
        std::vector<int> steps;
        double accumulator;
    };
    const Case cases[] = {
        {60, {0, 10, 16, 50, 100}, {1, 0, 1, 1, 1}, 15.0 + 2.0 / 3},
        {120, {0, 100}, {1, 3}, 7.0 + 1.0 / 3},
    };
    for (const Case& c : cases) {
        events.clear();
        auto game = start({}, c.updateRate, 60);
        OrbG::signals->preUpdate->add(noting("preUpdate"));
        for (size_t i = 0; i < c.frames.size(); ++i) EXPECT_EQ(frame(*game, c.frames[i]), c.steps[i]) << i;
        EXPECT_NEAR(game->_accumulator, c.accumulator, 1e-9);
        OrbG::signals->preUpdate->removeAll();
        TearDown();
        journal = &events;
    }
}

TEST_F(OrbGameTest, EveryMemberByName) {
    const rt::Value game(start());
    for (const char* name :
         {"focusLostFramerate", "soundTray", "ticks", "filtersEnabled", "_gameJustStarted", "_initialState", "_state",
          "_total", "_startTime", "_accumulator", "_elapsedMS", "_stepMS", "_stepSeconds", "_maxAccumulation", "_lostFocus",
          "_filters", "_inputContainer", "_customSoundTray", "_skipSplash", "_startFullscreen", "_nextState", "_resetGame",
          "getTimer", "getTicks", "setFilters", "resizeGame", "switchState", "resetGame", "step", "update", "updateElapsed",
          "updateInput", "draw", "gameStart", "handleReplayRequests", "create", "onEnterFrame", "onFocus", "onFocusLost",
          "onResize"})
        EXPECT_TRUE(rt::hasField(game, name)) << name;
    EXPECT_EQ(rt::getField(game, "_customSoundTray").asClass(), OrbSoundTray::staticClass());
    now += 40;
    EXPECT_EQ(rt::callMethod(game, "getTicks", {}), rt::Value(40));
    EXPECT_EQ(rt::callMethod(game, "getTimer", {}), rt::Value(40));
}

// A game made by name whose construction fails (a warning raises: its update rate is under the
// draw rate) is freed by the failure, so the game made before stays the game.
TEST_F(OrbGameTest, AGameThatFailsToBeMadeLeavesTheGameAsItWas) {
    const rt::Ref<OrbGame> game = start();
    const bool throwing = LogStyle::WARNING->throwException;
    LogStyle::WARNING->throwException = true;
    EXPECT_THROW(rt::ClassInfo::byName("orb.OrbGame")->construct(std::vector<rt::Value>{64, 48, rt::Value(), 30, 60}),
                 rt::Error);
    LogStyle::WARNING->throwException = throwing;
    EXPECT_EQ(OrbG::game, game);
}

// A script's call that makes a game while one runs is refused: the game made would take the
// running game's place and leave it without its state.
TEST_F(OrbGameTest, AScriptCannotMakeAGameWhileOneRuns) {
    const rt::Ref<OrbGame> game = start();
    const rt::Ref<OrbState> state = game->_state;
    {
        const rt::ScriptHost::Life noScript;
        const rt::ScriptBudget::Call call{noScript, nullptr};
        EXPECT_THROW(rt::ClassInfo::byName("orb.OrbGame")->construct(std::vector<rt::Value>{64, 48}), rt::Error);
    }
    EXPECT_EQ(OrbG::game, game);
    EXPECT_EQ(game->_state, state);
}

// A game side past the largest bitmap's (a script's number at either end of the integer range)
// is refused before anything changes, so the running game and its size stay as they were.
TEST_F(OrbGameTest, AGameTooLargeToDrawIsRefused) {
    const rt::Ref<OrbGame> game = start();
    const int32_t width = OrbG::width, height = OrbG::height;
    const int32_t tooLong[] = {INT32_MIN, INT32_MAX, 16385, -16385};
    for (const int32_t side : tooLong)
        for (const bool across : {true, false}) {
            const std::vector<rt::Value> size{across ? side : 64, across ? 48 : side};
            EXPECT_THROW(rt::ClassInfo::byName("orb.OrbGame")->construct(size), rt::Error) << side << " " << across;
            const std::vector<rt::Value> init{rt::Value(game), size[0], size[1]};
            EXPECT_THROW(rt::callMethod(rt::Value(rt::ClassInfo::byName("orb.OrbG")), "init", init), rt::Error) << side;
        }
    EXPECT_EQ(OrbG::game, game);
    EXPECT_EQ(OrbG::width, width);
    EXPECT_EQ(OrbG::height, height);
}

// A game made by name and let go of while another one runs destroys its state, which would
// otherwise hold itself through `_constructor`; so does a script's write of a game's `_state`,
// plain or through property access.
TEST_F(OrbGameTest, AGameLetGoOfDestroysTheStateItMadeFromAnInstance) {
    const rt::Ref<OrbGame> game = start();
    enum class LetGo { Game, PlainWrite, PropertyWrite };
    for (const LetGo way : {LetGo::Game, LetGo::PlainWrite, LetGo::PropertyWrite}) {
        const auto state = rt::make<OrbState>();
        {
            const rt::Value made = rt::ClassInfo::byName("orb.OrbGame")->construct(std::vector<rt::Value>{64, 48});
            OrbG::game = game;
            rt::setProperty(made, "_nextState", rt::Value(state));
            rt::callMethod(made, "switchState", {});
            ASSERT_EQ(made.as<OrbGame>()->_state, state);
            if (way == LetGo::PlainWrite) rt::setField(made, "_state", rt::Value());
            if (way == LetGo::PropertyWrite) rt::setProperty(made, "_state", rt::Value(rt::make<OrbState>()));
        }
        EXPECT_EQ(state->refCount(), 1) << static_cast<int>(way);
    }
}

// Tick counts a script set at the ends of the integer range wrap, as script integers do.
TEST_F(OrbGameTest, TickCountsAtTheIntegerEndsWrap) {
    const rt::Ref<OrbGame> game = start();
    game->_startTime = INT32_MIN;
    EXPECT_EQ(game->getTicks(), rt::wrapSub(now, INT32_MIN));
    game->_startTime = 0;
    game->_total = INT32_MIN;
    frame(*game, 0);
    EXPECT_EQ(game->_elapsedMS, rt::wrapSub(game->ticks, INT32_MIN));
}

TEST_F(OrbGameTest, ElapsedTimeOfFixedAndVariableSteps) {
    struct Case {
        bool fixed;
        double timeScale;
        int32_t frameMs;
        double elapsed;
    };
    const Case cases[] = {
        {false, 1, 250, 0.1}, {false, 2, 250, 0.2}, {false, 1, 50, 0.05}, {true, 0.5, 17, 1.0 / 120}, {true, 2, 17, 1.0 / 30},
    };
    auto game = start();
    for (const Case& c : cases) {
        OrbG::fixedTimestep = c.fixed;
        OrbG::timeScale = c.timeScale;
        frame(*game, c.frameMs);
        EXPECT_DOUBLE_EQ(OrbG::elapsed, c.elapsed) << c.fixed << " " << c.timeScale << " " << c.frameMs;
    }
}

// Every number and switch of the game object and of OrbG is a script's to set, to any value:
// frames go on stepping, each passing a time that is neither negative nor NaN. Once the script has
// ended, what it set is given back: time passes again, so a timer started then completes.
TEST_F(OrbGameTest, EveryValueOfTheLoopsFieldsLetsTheGameStep) {
    const char* const numbers[] = {"Math.NaN", "Math.POSITIVE_INFINITY", "Math.NEGATIVE_INFINITY", "0", "-0.0", "-1",
                                   "1e300", "-2147483648", "2147483647"};
    const char* const switches[] = {"true", "false"};
    // Each field as a script reaches it, with the values of its kind.
    std::vector<std::pair<std::string, std::span<const char* const>>> fields;
    const rt::Ref<OrbGame> first = start();
    for (const bool statics : {false, true}) {
        const rt::Value holder = statics ? rt::Value(OrbG::staticClass()) : rt::Value(first);
        for (const rt::Member* field : statics ? OrbG::staticClass()->staticFields() : first->classInfo()->instanceFields()) {
            if (!field->hasStorage()) continue;
            const rt::Value value = rt::getField(holder, field->name);
            const std::string path = (statics ? "OrbG." : "OrbG.game.") + field->name.str();
            if (value.isBool()) fields.emplace_back(path, switches);
            if (value.isNumber()) fields.emplace_back(path, numbers);
        }
    }
    TearDown();
    for (const auto& [path, values] : fields)
        for (const char* value : values) {
            SCOPED_TRACE(path + " = " + value);
            journal = &events;
            auto game = start();
            frame(*game, 0);
            OrbG::signals->preUpdate->add(noting("preUpdate"));
            const auto script = quorvex::rune::Rune::create("import orb.OrbG; " + path + " = " + value + ";",
                                                            rt::Value(rt::make<quorvex::rune::RuneConfig>("loop")));
            // Within a second: the slowest update framerate steps once a second.
            int stepped = 0;
            for (int i = 0; i < 61 && stepped == 0; ++i) EXPECT_NO_THROW(stepped += frame(*game, kFrameMs));
            EXPECT_GT(stepped, 0);
            EXPECT_TRUE(OrbG::elapsed >= 0 && std::isfinite(OrbG::elapsed));
            script->destroy();
            frame(*game, kFrameMs);
            bool completed = false;
            rt::make<OrbTimer>()->start(0.1, rt::Value(rt::makeFunction("completed", 1, [&](std::span<const rt::Value>) {
                completed = true;
                return rt::Value();
            })));
            for (int i = 0; i < 30 && !completed; ++i) EXPECT_NO_THROW(frame(*game, kFrameMs));
            EXPECT_TRUE(completed) << "time passes once the script has ended";
            OrbG::signals->preUpdate->removeAll();
            TearDown();
        }
}

// With automatic pausing a frame without focus only measures time; the first frame back sees
// one frame's time, not the whole pause. Without it the game runs on and the state hears of it.
TEST_F(OrbGameTest, FocusLossPausesOnlyWithAutomaticPausing) {
    auto game = start(rt::Value(rt::make<NotingState>()));
    frame(*game, 0);
    watchFrames();
    events.clear();
    windowFocus(*game, false);
    frame(*game, 500);
    EXPECT_EQ(events, (std::vector<std::string>{"state.focusLost"}));
    EXPECT_EQ(game->ticks, 500);
    EXPECT_EQ(game->stage()->frameRate(), game->focusLostFramerate);
    windowFocus(*game, true);
    events.clear();
    frame(*game, kFrameMs);
    EXPECT_EQ(game->_elapsedMS, kFrameMs);
    EXPECT_EQ(events, (std::vector<std::string>{"preUpdate", "state", "preDraw"}));

    OrbG::autoPause = false;
    events.clear();
    windowFocus(*game, false);
    frame(*game, kFrameMs);
    EXPECT_EQ(events, (std::vector<std::string>{"state.focusLost", "preUpdate", "state", "preDraw"}));
    EXPECT_EQ(game->stage()->frameRate(), OrbG::drawFramerate);
    unwatchFrames();
}

// A call of the focus loss by name while the window has the focus (a script's) tells the signal and
// the state, but pauses nothing and keeps the frame rate.
TEST_F(OrbGameTest, AFocusLossCalledByNameDoesNotPause) {
    auto game = start(rt::Value(rt::make<NotingState>()));
    frame(*game, 0);
    watchFrames();
    events.clear();
    rt::callMethod(rt::Value(game), "onFocusLost", {});
    frame(*game, kFrameMs);
    EXPECT_EQ(events, (std::vector<std::string>{"state.focusLost", "preUpdate", "state", "preDraw"}));
    EXPECT_EQ(game->stage()->frameRate(), OrbG::drawFramerate);
    unwatchFrames();
}

// Paused, a frame runs only for a requested single step or a pending switch, which ends the
// pause. The system pointer shows while paused when the game draws its own cursor.
TEST_F(OrbGameTest, ReplayPauseHoldsFramesButNotASingleStepOrASwitch) {
    auto game = start();
    frame(*game, 0);
    watchFrames();
    SDL_ShowCursor(SDL_DISABLE);
    OrbG::vcr->pause();
    OrbG::vcr->pause();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    struct Case {
        bool stepRequested;
        bool switchPending;
        bool runs;
    };
    for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, false, false}, Case{false, true, true}}) {
        events.clear();
        OrbG::vcr->stepRequested = c.stepRequested;
        rt::Ref<OrbState> before = game->_state;
        if (c.switchPending) OrbG::switchState(NextState(rt::Value(rt::make<OrbState>())));
        frame(*game, kFrameMs);
        EXPECT_EQ(events.size(), c.runs ? 2u : 0u) << c.stepRequested << c.switchPending;
        EXPECT_FALSE(OrbG::vcr->stepRequested);
        EXPECT_EQ(game->_state != before, c.switchPending);
        EXPECT_EQ(OrbG::vcr->paused, !c.switchPending);
    }
    // The switch resumed.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

    // A game using the system pointer leaves it alone.
    OrbG::mouse->useSystemCursor = true;
    OrbG::vcr->pause();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    OrbG::vcr->resume();
    unwatchFrames();
}

// A state that is not active or does not exist (a script may stop its own) is neither updated nor
// drawn, but a switch asked for is made from it.
TEST_F(OrbGameTest, ASwitchIsMadeFromAStateThatIsNotActive) {
    auto game = start();
    for (const bool existing : {true, false}) {
        rt::Ref<OrbState> first = game->_state;
        first->active = !existing;
        first->exists = existing;
        OrbG::switchState(NextState(rt::Value(rt::make<OrbState>())));
        frame(*game, kFrameMs);
        EXPECT_NE(game->_state, first) << existing;
    }
}

// The scale mode measures first, then the state hears of the resize, then the signal goes out.
TEST_F(OrbGameTest, ResizeReachesTheStateBeforeTheSignal) {
    auto game = start(rt::Value(rt::make<NotingState>()));
    OrbG::signals->gameResized->add(noting("gameResized"));
    events.clear();
    game->resizeGame(100, 80);
    EXPECT_EQ(events, (std::vector<std::string>{"state.resize 100 100", "gameResized"}));
    OrbG::signals->gameResized->removeAll();
}

TEST_F(OrbGameTest, SignalsRunInOrderWhenJoiningAndWithinAStep) {
    auto& s = *OrbG::signals;
    const std::pair<OrbBaseSignal*, std::string> watched[] = {
        {s.preGameReset.get(), "preGameReset"},   {s.postGameReset.get(), "postGameReset"},
        {s.preStateSwitch.get(), "preStateSwitch"}, {s.preGameStart.get(), "preGameStart"},
        {s.preStateCreate.get(), "preStateCreate"}, {s.postGameStart.get(), "postGameStart"},
        {s.postStateSwitch.get(), "postStateSwitch"}, {s.preUpdate.get(), "preUpdate"},
        {s.postUpdate.get(), "postUpdate"},
    };
    for (const auto& [signal, name] : watched) signal->add(noting(name));
    auto game = start(rt::Value(rt::make<NotingState>()));
    EXPECT_EQ(events, (std::vector<std::string>{"preGameReset", "postGameReset", "preStateSwitch", "preGameStart",
                                                "preStateCreate", "create", "postGameStart", "postStateSwitch",
                                                "state.resize 64 64"}));
    events.clear();
    OrbG::inputs->add(rt::make<NotingInput>());
    OrbG::sound->list->add(rt::make<NotingSound>().get());
    OrbG::plugins->addPlugin(rt::make<NotingPlugin>());
    OrbG::cameras->list->push(rt::Value(rt::make<NotingCamera>()));
    frame(*game, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"preUpdate", "inputs", "sound.update", "plugins", "state", "cameras",
                                                "postUpdate"}));
    for (const auto& [signal, name] : watched) signal->removeAll();
}

TEST_F(OrbGameTest, SubStateRequestsTakeEffectInTheNextTryUpdate) {
    auto parent = rt::make<OrbState>();
    auto subState = rt::make<OrbSubState>();
    parent->openSubState(subState);
    parent->closeSubState();
    parent->tryUpdate(0.1);
    EXPECT_EQ(parent->subState, subState);
    EXPECT_EQ(subState->_parentState, parent);

    // Asking again for the open sub-state leaves it open, created once and not destroyed.
    parent->openSubState(subState);
    parent->tryUpdate(0.1);
    EXPECT_EQ(parent->subState, subState);
    EXPECT_TRUE(subState->exists);

    subState->close();
    parent->tryUpdate(0.1);
    EXPECT_EQ(parent->subState, nullptr);
    EXPECT_FALSE(subState->exists);
}

TEST_F(OrbGameTest, StatesAreGroupsOfTheirMembers) {
    auto game = start();
    OrbState& state = *game->_state;
    auto shown = rt::make<NotingMember>("a");
    auto idle = rt::make<NotingMember>("b");
    idle->active = false;
    idle->visible = false;
    state.add(shown.get());
    state.add(idle.get());
    frame(*game, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"a.update", "a.draw"}));

    // The state updates once more in the frame the sub-state opens; without persistent drawing
    // its members are hidden under the sub-state.
    events.clear();
    state.persistentDraw = false;
    auto sub = rt::make<OrbSubState>();
    sub->add(rt::make<NotingMember>("s").get());
    state.openSubState(sub);
    frame(*game, kFrameMs);
    EXPECT_EQ(events, (std::vector<std::string>{"a.update", "s.update", "s.draw"}));

    state.destroy();
    EXPECT_FALSE(shown->exists);
    EXPECT_FALSE(idle->exists);
    EXPECT_FALSE(sub->exists);
    EXPECT_EQ(state.members, nullptr);
}

TEST_F(OrbGameTest, InitAddsTheInputManagersInOrderOncePerClass) {
    start();
    const auto& list = OrbG::inputs->list->items;
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].as<OrbKeyboard>(), OrbG::keys.get());
    EXPECT_EQ(list[1].as<OrbMouse>(), OrbG::mouse.get());
    EXPECT_EQ(list[2].as<OrbTouchManager>(), OrbG::touches.get());
    EXPECT_EQ(list[3].as<OrbGamepadManager>(), OrbG::gamepads.get());
    EXPECT_EQ(OrbG::mouse->cursorContainer, OrbG::game->_inputContainer);

    // By name: one add per manager class; a second keyboard is returned but not listed.
    rt::Value inputs(OrbG::inputs);
    EXPECT_FALSE(rt::hasField(inputs, "add"));
    auto second = rt::make<OrbKeyboard>();
    EXPECT_EQ(rt::callMethod(inputs, "add_orb_input_keyboard_OrbKeyboard", std::array{rt::Value(second)}).as<OrbKeyboard>(),
              second.get());
    for (const char* name : {"add_orb_input_mouse_OrbMouse", "add_orb_input_touch_OrbTouchManager",
                             "add_orb_input_gamepad_OrbGamepadManager", "replace_orb_input_mouse_OrbMouse"})
        EXPECT_TRUE(rt::hasField(inputs, name)) << name;
    EXPECT_EQ(list.size(), 4u);

    // A new mouse takes the old one's place in the list; the old one stops hearing the game start.
    rt::Ref<OrbMouse> old = OrbG::mouse;
    auto replacement = rt::make<OrbMouse>(OrbG::game->_inputContainer);
    rt::setProperty(rt::Value(OrbG::staticClass()), "mouse", rt::Value(replacement));
    EXPECT_EQ(OrbG::mouse, replacement);
    EXPECT_EQ(list[1].as<OrbMouse>(), replacement.get());
    EXPECT_FALSE(OrbG::signals->postGameStart->has(rt::getField(rt::Value(old), "onGameStart")));
}

TEST_F(OrbGameTest, StateSwitchAndFocusLossResetTheInputs) {
    auto game = start();
    auto key = rt::make<OrbInput>(rt::Value(65));
    OrbG::keys->_keyListArray->push(rt::Value(key));
    struct Case {
        bool resetOnStateSwitch;
        int32_t afterSwitch;
    };
    // With the reset, a held key reads as just released in the new state's first step.
    for (const Case c : {Case{true, OrbInput::JUST_RELEASED}, Case{false, OrbInput::PRESSED}}) {
        OrbG::inputs->resetOnStateSwitch = c.resetOnStateSwitch;
        key->reset();
        key->press();
        OrbG::mouse->_leftButton->press();
        frame(*game, kFrameMs);
        OrbG::switchState(NextState(rt::Value(rt::make<OrbState>())));
        frame(*game, kFrameMs);
        EXPECT_EQ(key->current, c.afterSwitch) << c.resetOnStateSwitch;
        EXPECT_EQ(OrbG::mouse->_leftButton->get_pressed(), !c.resetOnStateSwitch);
    }
    // Losing focus with automatic pausing releases the keys; without it the inputs hear nothing.
    for (const bool autoPause : {false, true}) {
        OrbG::autoPause = autoPause;
        key->reset();
        key->press();
        windowFocus(*game, false);
        EXPECT_EQ(key->get_pressed(), !autoPause) << autoPause;
        windowFocus(*game, true);
    }
}

TEST_F(OrbGameTest, GlobalTimersAndTweensArePluginsEmptiedAtStateSwitches) {
    auto game = start();
    const auto& plugins = OrbG::plugins->list->items;
    ASSERT_EQ(plugins.size(), 3u);
    EXPECT_EQ(plugins[0].as<OrbTimerManager>(), OrbTimer::globalManager.get());
    EXPECT_EQ(plugins[1].as<OrbTweenManager>(), OrbTween::globalManager.get());
    EXPECT_EQ(plugins[2].as<OrbMouseEventManager>(), OrbMouseEvent::globalManager.get());
    EXPECT_EQ(OrbG::plugins->get(OrbBasic::staticClass()), OrbTimer::globalManager);

    auto timer = rt::make<OrbTimer>();
    timer->start(10);
    OrbTween::globalManager->num(0, 1, 10);
    ASSERT_EQ(OrbTimer::globalManager->_timers->length(), 1);
    ASSERT_EQ(OrbTween::globalManager->_tweens->length(), 1);
    OrbG::switchState(NextState(rt::Value(rt::make<OrbState>())));
    frame(*game, kFrameMs);
    EXPECT_EQ(OrbTimer::globalManager->_timers->length(), 0);
    EXPECT_EQ(OrbTween::globalManager->_tweens->length(), 0);

    // A destroyed manager no longer hears the switches.
    OrbTween::globalManager->destroy();
    EXPECT_FALSE(OrbG::signals->preStateSwitch->has(rt::getField(rt::Value(OrbTween::globalManager), "clear")));
}

TEST_F(OrbGameTest, StateSwitchDestroysSoundsThatAreNotKept) {
    auto game = start();
    auto kept = rt::make<NotingSound>();
    kept->persist = true;
    auto dropped = rt::make<NotingSound>();
    OrbG::sound->list->add(kept.get());
    OrbG::sound->list->add(dropped.get());
    OrbG::sound->music = rt::make<NotingSound>();
    OrbG::switchState(NextState(rt::Value(rt::make<OrbState>())));
    frame(*game, kFrameMs);
    EXPECT_TRUE(kept->exists);
    EXPECT_FALSE(dropped->exists);
    EXPECT_EQ(OrbG::sound->music, nullptr);
    // A game reset destroys even the kept ones.
    OrbG::resetGame();
    frame(*game, kFrameMs);
    EXPECT_FALSE(kept->exists);
}

// Once the game is on the stage, every change of the asset libraries reloads the cached graphics.
TEST_F(OrbGameTest, AssetLibraryChangesReloadTheGraphics) {
    start();
    auto graphic = OrbG::bitmap->create(1, 1, 0, false, std::string("graphic"));
    graphic->assetsClass = rt::Value(ReloadingBitmap::staticClass());
    events.clear();
    platform::Assets::registerLibrary("extra", rt::make<platform::AssetLibrary>("", std::vector<platform::AssetLibrary::Asset>{}));
    platform::Assets::unloadLibrary("extra");
    EXPECT_EQ(events, (std::vector<std::string>{"reload", "reload"}));
    OrbG::bitmap->remove(graphic);
}

TEST_F(OrbGameTest, ChildrenGoBelowTheMouseCursor) {
    auto game = start();
    struct Case {
        int32_t modifier;
        int32_t index;  // -1: the last child
    };
    // The cursor's container lies under the sound tray, the last child.
    for (const Case c : {Case{0, -3}, Case{-100, 0}, Case{100, -1}}) {
        auto child = rt::make<platform::Sprite>();
        EXPECT_EQ(OrbG::addChildBelowMouse(child.get(), c.modifier), child.get());
        const int32_t expected = c.index < 0 ? game->numChildren() + c.index : c.index;
        EXPECT_EQ(game->getChildIndex(child.get()), expected) << c.modifier;
        EXPECT_EQ(OrbG::removeChild(child.get()), child.get());
        EXPECT_EQ(child->parent(), nullptr);
    }
    auto stranger = rt::make<platform::Sprite>();
    const int32_t children = game->numChildren();
    EXPECT_EQ(OrbG::removeChild(stranger.get()), stranger.get());
    EXPECT_EQ(game->numChildren(), children);
}

TEST_F(OrbGameTest, VersionTextAndEngineSave) {
    EXPECT_EQ(OrbG::VERSION->toString(), "Orb 5.6.1");
    OrbVersion::sha = "0123456789";
    EXPECT_EQ(OrbG::VERSION->toString(), "Orb 5.6.1@0123456");
    OrbVersion::sha.clear();

    // A save bound before the game is made stays bound to its name.
    OrbG::save->bind("bound-before");
    start();
    EXPECT_EQ(OrbG::save->get_name().toString(), "bound-before");
    OrbG::save->destroy();
}

TEST_F(OrbGameTest, UpdateFramerateZeroKeepsTheLastStepAndWarns) {
    auto game = start();
    const double step = game->_stepMS;
    LogStyle::WARNING->throwException = true;
    EXPECT_THROW(OrbG::set_updateFramerate(0), rt::Error);
    LogStyle::WARNING->throwException = false;
    OrbG::set_updateFramerate(0);
    EXPECT_EQ(game->_stepMS, step);
    EXPECT_EQ(OrbG::updateFramerate, 60);
    OrbG::signals->preUpdate->add(noting("preUpdate"));
    EXPECT_EQ(frame(*game, 0), 1);
    OrbG::signals->preUpdate->removeAll();
}

TEST_F(OrbGameTest, FitScaleModeCentresTheView) {
    auto game = start();
    OrbG::initialWidth = 1280;
    OrbG::initialHeight = 720;
    RatioScaleMode mode;
    mode.onMeasure(1000, 1000);
    EXPECT_EQ(mode.gameSize->x, 1000);
    EXPECT_EQ(mode.gameSize->y, 562);
    EXPECT_EQ(mode.offset->x, 0);
    EXPECT_EQ(mode.offset->y, 219);
    EXPECT_EQ(game->y, 219);
    // Sizes a script gave at the ends of the integer range centre the view within the integers.
    BaseScaleMode base;
    base.updateDeviceSize(INT32_MAX, INT32_MIN);
    base.updateGameSize(INT32_MIN, INT32_MAX);
    base.updateOffsetX();
    base.updateOffsetY();
    EXPECT_EQ(base.offset->x, INT32_MAX);
    EXPECT_EQ(base.offset->y, INT32_MIN + 1);
}

TEST_F(OrbGameTest, OpenUrlAddsTheSchemeWhenMissing) {
    std::vector<std::string> opened;
    auto saved = OrbG::urlOpener;
    OrbG::urlOpener = [&](const std::string& url, const std::string&) { opened.push_back(url); };
    // A scheme is a character and word characters up to a colon, however long.
    const std::string longWord(200000, 'w');
    const std::pair<std::string, std::string> cases[] = {
        {"example.com", "https://example.com"},
        {"http://example.com", "http://example.com"},
        {"a:b", "https://a:b"},
        {"-x_1:y", "-x_1:y"},
        {"\nab:c", "https://\nab:c"},
        {"a" + longWord + ":", "a" + longWord + ":"},
        {"a" + longWord, "https://a" + longWord},
    };
    for (const auto& [url, want] : cases) OrbG::openURL(url);
    OrbG::urlOpener = saved;
    ASSERT_EQ(opened.size(), std::size(cases));
    for (size_t i = 0; i < opened.size(); ++i) EXPECT_EQ(opened[i], cases[i].second) << i;
}

TEST_F(OrbGameTest, HeadlessFrameShowsTheStateBackground) {
    auto game = start();
    game->_state->set_bgColor(0xFF3366CC);
    frame(*game, 0);
    // Away from the top-left corner, where the mouse cursor shows once the game has started.
    EXPECT_EQ(app->readFrame()->getPixel32(40, 40), 0xFF3366CCu);
}

}  // namespace
