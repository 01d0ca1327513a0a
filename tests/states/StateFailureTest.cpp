// How the game object handles an error of any kind that ends a frame: a state that names a state
// to leave for is left at the next update, and neither updated nor drawn before; one that names
// none, or a state left for that fails before a frame of its own went by, goes back to the main
// menu showing the error; a main menu that fails so too, or a game without a main menu to go
// back to, lets the error go on to the crash handler, once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "../backend/ServicesGame.h"
#include "backend/Controls.h"
#include "backend/Mods.h"
#include "orb/OrbG.h"
#include "orb/OrbState.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Error.h"
#include "states/LoadingState.h"
#include "states/MainMenuState.h"

namespace {

// A state whose updates and draws count themselves and raise once `failing` is set, `raise`
// (by default a script error).
class FailingState : public OrbState {
public:
    bool failing = false;
    std::function<void()> raise = [] { throw rt::Error(rt::Value("frame broke")); };
    int32_t updates = 0;
    int32_t draws = 0;
    NextState leaveFor;

    void update(double elapsed) override {
        ++updates;
        if (failing) raise();
        OrbState::update(elapsed);
    }
    void draw() override {
        ++draws;
        OrbState::draw();
    }
    NextState leaveAfterFailure(const rt::Error&) override { return leaveFor; }
};

class BrokenMenu : public OrbState {
public:
    void create() override { throw rt::Error(rt::Value("menu broke")); }
};

class StateFailure : public ServicesGame {
protected:
    // The main menu reads the bindings.
    void SetUp() override {
        ServicesGame::SetUp();
        previousControls = Controls::instance;
        Controls::instance = rt::make<Controls>();
    }
    void TearDown() override {
        OrbGame::refuge() = refuge;
        ServicesGame::TearDown();
        Controls::instance = previousControls;
    }

    rt::Ref<FailingState> enterFailing() {
        auto state = rt::make<FailingState>();
        OrbG::switchState(NextState(rt::Ref<OrbState>(state)));
        step();
        return state;
    }
    // The main menu the game went back to; null when it is not the current state.
    static MainMenuState* mainMenu() { return dynamic_cast<MainMenuState*>(OrbG::get_state().get()); }

    const std::function<NextState(const rt::Error&)> refuge = OrbGame::refuge();
    rt::Ref<Controls> previousControls;
};

TEST_F(StateFailure, AStateLeftAfterAFailureIsNotRunAgain) {
    const auto state = enterFailing();
    const auto menu = rt::make<OrbState>();
    state->leaveFor = NextState(rt::Ref<OrbState>(menu));
    state->failing = true;
    const int32_t draws = state->draws;
    EXPECT_NO_THROW(step());
    EXPECT_EQ(state->draws, draws) << "the failed frame's state is not drawn";
    EXPECT_EQ(OrbG::get_state(), state) << "left at the next update";
    const int32_t updates = state->updates;
    EXPECT_NO_THROW(step());
    EXPECT_EQ(state->updates, updates);
    EXPECT_EQ(OrbG::get_state(), menu);
}

TEST_F(StateFailure, WithoutAStateToLeaveForTheGameGoesBackToTheMainMenu) {
    const auto state = enterFailing();
    state->failing = true;
    EXPECT_NO_THROW(step());
    EXPECT_NO_THROW(step());
    ASSERT_NE(mainMenu(), nullptr);
    EXPECT_NE(mainMenu()->failureShown.find("frame broke"), std::string::npos) << mainMenu()->failureShown;
}

TEST_F(StateFailure, WithoutAStateToLeaveForOrAMainMenuTheErrorGoesOn) {
    OrbGame::refuge() = nullptr;
    const auto state = enterFailing();
    state->failing = true;
    EXPECT_THROW(step(), rt::Error);
}

// Whatever escapes a frame is recovered from: a standard exception, one of no known kind.
TEST_F(StateFailure, AnExceptionOfAnyKindIsRecoveredFrom) {
    const std::vector<std::pair<const char*, std::function<void()>>> raises = {
        {"a standard exception", [] { throw std::runtime_error("out of range"); }},
        {"no known kind", [] { throw 5; }},
    };
    for (const auto& [kind, raise] : raises) {
        const auto state = enterFailing();
        const auto menu = rt::make<OrbState>();
        state->leaveFor = NextState(rt::Ref<OrbState>(menu));
        state->raise = raise;
        state->failing = true;
        EXPECT_NO_THROW(step()) << kind;
        EXPECT_NO_THROW(step()) << kind;
        EXPECT_EQ(OrbG::get_state(), menu) << kind;
    }
}

// The state left for fails as it is made: the game goes back to the main menu instead; if that
// fails too the error goes on to the crash handler, and the game tries no further.
TEST_F(StateFailure, AStateLeftForThatFailsGoesBackToTheMainMenu) {
    const auto state = enterFailing();
    state->leaveFor = NextState(rt::Ref<OrbState>(rt::make<BrokenMenu>()));
    state->failing = true;
    EXPECT_NO_THROW(step());
    EXPECT_NO_THROW(step());
    EXPECT_NO_THROW(step());
    ASSERT_NE(mainMenu(), nullptr);
    EXPECT_NE(mainMenu()->failureShown.find("menu broke"), std::string::npos) << mainMenu()->failureShown;
}

// The switch to the state left for fails on a global a script took away: it is put back, and
// the game goes on to the main menu, once.
TEST_F(StateFailure, ALeaveWhoseSwitchFailsGoesToTheMainMenuWithTheGlobalsMended) {
    const auto state = enterFailing();
    state->leaveFor = NextState(rt::Ref<OrbState>(rt::make<OrbState>()));
    state->failing = true;
    step();
    const rt::Ref<SoundFrontEnd> sound = OrbG::sound;
    OrbG::sound = nullptr;
    EXPECT_NO_THROW(step());
    EXPECT_EQ(OrbG::sound, sound);
    EXPECT_NE(std::find(traces.begin(), traces.end(), "orb.OrbG.sound was emptied by a script and is put back"),
              traces.end());
    EXPECT_NO_THROW(step());
    EXPECT_NE(mainMenu(), nullptr);
}

TEST_F(StateFailure, AMainMenuThatFailsTooLetsTheErrorGoOnOnce) {
    int32_t menusMade = 0;
    OrbGame::refuge() = [&](const rt::Error&) {
        ++menusMade;
        return NextState(rt::Ref<OrbState>(rt::make<BrokenMenu>()));
    };
    const auto state = enterFailing();
    state->leaveFor = NextState(rt::Ref<OrbState>(rt::make<BrokenMenu>()));
    state->failing = true;
    step();
    step();
    try {
        step();
        ADD_FAILURE() << "the switch to the main menu raised nothing";
    } catch (const rt::Error& error) {
        EXPECT_STREQ(error.what(), "menu broke");
    }
    EXPECT_EQ(menusMade, 1);
}

TEST_F(StateFailure, ACurrentStateDestroyedIsAnErrorThatLeavesIt) {
    const auto state = enterFailing();
    state->destroy();
    EXPECT_NO_THROW(step());
    EXPECT_NO_THROW(step());
    ASSERT_NE(mainMenu(), nullptr);
    EXPECT_NE(mainMenu()->failureShown.find("The current state was destroyed"), std::string::npos);
}

// The loading screen of a mod, whose script breaks the bar the screen fills.
TEST_F(StateFailure, AScreenWithAScriptIsLeftForTheMainMenu) {
    Mods::currentModDirectory = "m";
    write("mods/m/data/LoadingScreen.hx", "function onCreate() { bar.destroy(); }\n");
    LoadingState::initialThreadCompleted = false;
    LoadingState::loadMax = 4;
    LoadingState::set_loaded(1);
    OrbG::switchState(NextState(rt::Ref<OrbState>(rt::make<LoadingState>(rt::make<OrbState>(), false))));
    for (int32_t i = 0; i < 5 && !dynamic_cast<MainMenuState*>(OrbG::get_state().get()); ++i) EXPECT_NO_THROW(step());
    const auto* menu = dynamic_cast<MainMenuState*>(OrbG::get_state().get());
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->failureShown.find("Null Object Reference"), std::string::npos) << menu->failureShown;
    LoadingState::_loaded();
    Mods::currentModDirectory.clear();
}

}  // namespace
