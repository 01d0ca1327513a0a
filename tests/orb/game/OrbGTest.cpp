/*
 * Checks the engine's static front, OrbG, both with a game and without one: the statics that
 * reflection lists, the values that making a game and resetting set, the frame-rate setters, the
 * scale mode and state switches. The statics outlive each test, so the fixture ends its game in
 * teardown and the test without a game relies on that. Setting throwException on a log style turns
 * a logged warning or error into an exception, which is how the tests detect one; they switch it
 * off again to see what the same call does when it only logs.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../GameTeardown.h"
#include "../ManualWindow.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/math/OrbRect.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "orb/system/debug/log/LogStyle.h"
#include "orb/system/frontEnds/BitmapLogFrontEnd.h"
#include "orb/system/frontEnds/ConsoleFrontEnd.h"
#include "orb/system/frontEnds/DebuggerFrontEnd.h"
#include "orb/system/frontEnds/WatchFrontEnd.h"
#include "platform/display/Stage.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

// The statics of OrbG by name, in their order of declaration.
TEST(OrbG, StaticsInDeclarationOrderWithTheDebuggerFrontEnds) {
    std::vector<std::string> names;
    for (const rt::Member* m : OrbG::staticClass()->staticFields()) names.push_back(m->name.str());
    const std::vector<std::string> expected = {
        "autoPause", "fixedTimestep", "timeScale", "animationTimeScale", "worldDivisions", "camera", "VERSION", "game",
        "updateFramerate", "drawFramerate", "renderMethod", "renderBlit", "renderTile", "elapsed", "maxElapsed",
        "width", "height", "scaleMode", "worldBounds", "save", "random", "mouse", "touches", "swipes", "keys",
        "gamepads", "inputs", "console", "log", "bitmapLog", "watch", "debugger", "vcr", "bitmap", "cameras",
        "plugins", "initialWidth", "initialHeight", "sound", "signals", "stage", "state", "onMobile", "fullscreen"};
    // Compares the whole list, so adding, removing, renaming or moving a static needs the same
    // change in the expected names.
    EXPECT_EQ(names, expected);

    const rt::Value g(OrbG::staticClass());
    EXPECT_NE(rt::getField(g, "bitmapLog").as<BitmapLogFrontEnd>(), nullptr);
    EXPECT_NE(rt::getField(g, "watch").as<WatchFrontEnd>(), nullptr);
    EXPECT_NE(rt::getField(g, "debugger").as<DebuggerFrontEnd>(), nullptr);
    const rt::Value console = rt::getField(g, "console");
    ASSERT_NE(console.as<ConsoleFrontEnd>(), nullptr);
    EXPECT_EQ(rt::getField(console, "autoPause"), rt::Value(true));
    EXPECT_EQ(rt::getField(console, "stepAfterCommand"), rt::Value(true));
    for (const char* name : {"orb.system.frontEnds.BitmapLogFrontEnd", "orb.system.frontEnds.WatchFrontEnd",
                             "orb.system.frontEnds.DebuggerFrontEnd", "orb.system.frontEnds.ConsoleFrontEnd"})
        EXPECT_NE(rt::ClassInfo::byName(name)->construct({}).rawObject(), nullptr) << name;
}

// Gives each test a 64 by 48 window driven by hand; a test makes its own game and adds it to the
// window's root when it needs a stage.
class OrbGWithGame : public ::testing::Test {
protected:
    void SetUp() override { app = manualWindow(64, 48); }
    void TearDown() override {
        // Cleared before the game ends, so a test that stopped halfway cannot leave warnings
        // throwing during teardown or in later tests.
        LogStyle::WARNING->throwException = false;
        endGame();
    }
    std::unique_ptr<platform::Application> app;
};

TEST_F(OrbGWithGame, InitTakesAbsoluteSizesAndResetSetsTheWorldBounds) {
    // The negative width is deliberate: -1280 must be stored as 1280.
    auto game = rt::make<OrbGame>(-1280, 720, InitialState(), 60, 60, true);
    EXPECT_EQ(OrbG::width, 1280);
    EXPECT_EQ(OrbG::initialWidth, 1280);
    EXPECT_TRUE(OrbG::renderTile);
    EXPECT_FALSE(OrbG::renderBlit);
    OrbG::worldDivisions = 3;
    OrbG::timeScale = 4;
    OrbG::reset();
    EXPECT_EQ(OrbG::worldDivisions, 6);
    EXPECT_EQ(OrbG::timeScale, 1);
    const OrbRect& bounds = *OrbG::worldBounds;
    // The bounds reach 10 past the game on each side: they start at -10 and measure 1280 + 20 =
    // 1300 by 720 + 20 = 740.
    EXPECT_EQ((std::vector<double>{bounds.x, bounds.y, bounds.width, bounds.height}),
              (std::vector<double>{-10, -10, 1300, 740}));
}

// The frame-rate setters: step length, accumulation cap, stage rate, warnings and results.
TEST_F(OrbGWithGame, FramerateSettersSetTheStepAndTheCap) {
    auto game = rt::make<OrbGame>(64, 48, InitialState(), 60, 60, true);
    app->root().addChild(game);
    struct Case {
        bool update;  // else draw
        int32_t value;
        bool warns;
        int32_t stored;
        double stepMS;
        double cap;
    };
    // The rows run in order on one game, each starting from the rates the row before left. Going
    // back to 60 updates shortens the step to 16.7 ms but leaves the cap at the 33.3 ms that 30
    // updates had raised it to. At 120 draws the last row's form, 2000 / rate - 1, would give 15.7
    // ms, less than a step, and the cap expected is the step itself.
    const Case cases[] = {
        {true, 30, true, 30, 1000.0 / 30, 1000.0 / 30},
        {true, 60, false, 60, 1000.0 / 60, 1000.0 / 30},
        {false, 120, true, 120, 1000.0 / 60, 1000.0 / 60},
        {false, -60, false, 60, 1000.0 / 60, 2000.0 / 60 - 1},
    };
    for (const Case& c : cases) {
        // Each value is set twice: first with warnings thrown, to learn whether one is logged,
        // then with them only logged, to get the setter's result.
        LogStyle::WARNING->throwException = true;
        bool warned = false;
        try {
            c.update ? OrbG::set_updateFramerate(c.value) : OrbG::set_drawFramerate(c.value);
        } catch (const rt::Error&) {
            warned = true;
        }
        EXPECT_EQ(warned, c.warns) << c.value;
        LogStyle::WARNING->throwException = false;
        const int32_t result = c.update ? OrbG::set_updateFramerate(c.value) : OrbG::set_drawFramerate(c.value);
        // The setter returns the value it was given, not the one it stored: -60 comes back as -60
        // while the draw rate becomes 60.
        EXPECT_EQ(result, c.value);
        EXPECT_EQ(c.update ? OrbG::updateFramerate : OrbG::drawFramerate, c.stored) << c.value;
        EXPECT_NEAR(game->_stepMS, c.stepMS, 1e-9) << c.value;
        EXPECT_NEAR(game->_maxAccumulation, c.cap, 1e-9) << c.value;
        // The stage follows the draw rate alone, so the rows that change the update rate must
        // leave it as it was.
        EXPECT_EQ(game->stage()->frameRate(), OrbG::drawFramerate) << c.value;
    }
}

// A script writing no scale mode gets an error and the game keeps its own: the window's resizes
// that follow are measured as before.
TEST_F(OrbGWithGame, NoScaleModeIsRefusedAndResizesGoOn) {
    auto game = rt::make<OrbGame>(64, 48, InitialState(), 60, 60, true);
    app->root().addChild(game);
    const rt::Ref<BaseScaleMode> kept = OrbG::scaleMode;
    try {
        // Written as a property, the way a script's assignment arrives, so that the refusal in the
        // setter is reached.
        rt::setProperty(rt::Value(OrbG::staticClass()), "scaleMode", rt::Value());
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), rt::kNullObjectReference);
    }
    EXPECT_EQ(OrbG::scaleMode, kept);
    EXPECT_NO_THROW(game->resizeGame(128, 96));
}

// A state that keeps the outro's completion for the test.
class GatedState : public OrbState {
public:
    rt::Value outroDone;
    // Keeps the callback instead of calling it, which holds the switch open until the test
    // confirms it.
    void startOutro(const rt::Value& onOutroComplete) override { outroDone = onOutroComplete; }
};

TEST_F(OrbGWithGame, SwitchRequestsWaitForTheOutro) {
    auto gated = rt::make<GatedState>();
    auto game = rt::make<OrbGame>(64, 48, InitialState(rt::Value(gated)), 60, 60, true);
    app->root().addChild(game);
    ASSERT_EQ(game->_state, gated);
    // A maker builds a new state on each call, unlike a request that carries a finished instance.
    const NextState maker = NextState::fromMaker(rt::makeFunction("make", 0, [](std::span<const rt::Value>) {
        return rt::Value(rt::make<OrbState>());
    }));

    // The request waits for the outro; a second confirmation sets the same state again.
    OrbG::switchState(maker);
    // The request is still unset after switchState() returns; only the outro's callback stores it.
    EXPECT_TRUE(game->_nextState.isNull());
    rt::callValue(gated->outroDone);
    rt::callValue(gated->outroDone);
    EXPECT_EQ(game->_nextState.value, maker.value);

    // A confirmation after the switch is ignored with a warning.
    game->onEnterFrame();
    ASSERT_NE(game->_state, gated);
    LogStyle::WARNING->throwException = true;
    // The thrown warning shows that the late confirmation was noticed, and the request staying
    // null shows that it started no second switch.
    EXPECT_THROW(rt::callValue(gated->outroDone), rt::Error);
    EXPECT_TRUE(game->_nextState.isNull());

    // Without a way to make the state again, a reset is refused with an error line.
    game->_state->_constructor = NextState();
    LogStyle::ERROR->throwException = true;
    EXPECT_THROW(OrbG::resetState(), rt::Error);
    LogStyle::ERROR->throwException = false;
    // Repeated with errors only logged, to show that the call then returns normally and still
    // requests no state.
    OrbG::resetState();
    EXPECT_TRUE(game->_nextState.isNull());
    gated->outroDone = rt::Value();  // the callback holds the state it was made for
}

TEST(OrbG, OperationsWithoutAGameRaiseNullObjectReference) {
    // Stops here if an earlier test left its game behind, since the calls below would then act on
    // that game instead of failing.
    ASSERT_EQ(OrbG::game, nullptr);
    const NextState next(rt::Value(rt::make<OrbState>()));
    const std::function<void()> calls[] = {[&] { OrbG::switchState(next); }, [&] { OrbG::canSwitchTo(next); },
                                           [] { OrbG::resetState(); },        [] { OrbG::resetGame(); },
                                           [] { OrbG::set_updateFramerate(60); }};
    for (const auto& call : calls) {
        try {
            call();
            // Reached only when a call returns without throwing, so each operation must raise the
            // error by itself.
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& e) {
            EXPECT_STREQ(e.what(), rt::kNullObjectReference);
        }
    }
    const rt::Value g(OrbG::staticClass());
    const rt::Value marker("effect");
    // These two work without a game: the effect passed in is handed back as the result, and the
    // mobile flag reads false.
    EXPECT_EQ(rt::callMethod(g, "addPostProcess", std::array{marker}), marker);
    EXPECT_FALSE(rt::getProperty(g, "onMobile").toBool());
}

}  // namespace
