// How the game object handles an error that ends a frame: a state that names a state to leave
// for is left at the next update, and neither updated nor drawn before; one that names none lets
// the error go on to the crash handler, as does an error of the switch to the state left for.
// A screen in which a script runs, its frame failing, goes back to the main menu showing the error.
#include <gtest/gtest.h>

#include "../backend/ServicesGame.h"
#include "backend/Controls.h"
#include "backend/Mods.h"
#include "orb/OrbG.h"
#include "orb/OrbState.h"
#include "runtime/Error.h"
#include "states/LoadingState.h"
#include "states/MainMenuState.h"

namespace {

// A state whose updates and draws count themselves and raise once `failing` is set.
class FailingState : public OrbState {
public:
    bool failing = false;
    int32_t updates = 0;
    int32_t draws = 0;
    NextState leaveFor;

    void update(double elapsed) override {
        ++updates;
        if (failing) throw rt::Error(rt::Value("frame broke"));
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
    rt::Ref<FailingState> enterFailing() {
        auto state = rt::make<FailingState>();
        OrbG::switchState(NextState(rt::Ref<OrbState>(state)));
        step();
        return state;
    }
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

TEST_F(StateFailure, WithoutAStateToLeaveForTheErrorGoesOn) {
    const auto state = enterFailing();
    state->failing = true;
    EXPECT_THROW(step(), rt::Error);
}

TEST_F(StateFailure, AnErrorOfTheSwitchToTheStateLeftForGoesOn) {
    const auto state = enterFailing();
    state->leaveFor = NextState(rt::Ref<OrbState>(rt::make<BrokenMenu>()));
    state->failing = true;
    step();
    try {
        step();
        ADD_FAILURE() << "the switch raised nothing";
    } catch (const rt::Error& error) {
        EXPECT_STREQ(error.what(), "menu broke");
    }
}

TEST_F(StateFailure, ACurrentStateDestroyedIsAnError) {
    const auto state = enterFailing();
    state->destroy();
    EXPECT_THROW(step(), rt::Error);
}

// The loading screen of a mod, whose script breaks the bar the screen fills.
TEST_F(StateFailure, AScreenWithAScriptIsLeftForTheMainMenu) {
    const rt::Ref<Controls> previousControls = Controls::instance;
    Controls::instance = rt::make<Controls>();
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
    Controls::instance = previousControls;
}

}  // namespace
