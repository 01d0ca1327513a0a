// How the game object handles an error that ends a frame: a state that names a state to leave
// for is left at the next update, and neither updated nor drawn before; one that names none lets
// the error go on to the crash handler, as does an error of the switch to the state left for.
#include <gtest/gtest.h>

#include "../backend/ServicesGame.h"
#include "orb/OrbG.h"
#include "orb/OrbState.h"
#include "runtime/Error.h"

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

}  // namespace
