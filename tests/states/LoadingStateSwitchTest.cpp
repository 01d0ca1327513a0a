/*
 * Queues nothing to load, asks LoadingState for a switch to a plain state, and steps the game to
 * check the path: fade substate, loading screen, then the target one step later.
 */
#include "../backend/BeatGame.h"
#include "states/LoadingState.h"

namespace {

class LoadingStateSwitchTest : public BeatGame {
protected:
    void SetUp() override {
        BeatGame::SetUp();
        LoadingState::_loaded();
        resetClock();
    }
    void TearDown() override {
        LoadingState::_loaded();
        BeatGame::TearDown();
    }
};

TEST_F(LoadingStateSwitchTest, TheLoadingScreenIsReachedThroughTheFadeAndLeftAtOnce) {
    // Holding the reference keeps the old state alive, so the loop can compare against it after
    // the switch.
    const rt::Ref<OrbState> start = game->_state;
    auto target = rt::make<MusicBeatState>();
    LoadingState::loadAndSwitchState(target);
    EXPECT_NE(dynamic_cast<CustomFadeTransition*>(start->_requestedSubState.get()), nullptr);
    for (int frame = 0; frame < 40 && game->_state == start; ++frame) step();
    ASSERT_NE(dynamic_cast<LoadingState*>(game->_state.get()), nullptr);
    // Nothing to load: the screen switches in its creation, without a fade-out.
    step();
    EXPECT_EQ(game->_state, target);
    EXPECT_FALSE(OrbTransitionableState::skipNextTransIn);
}

}  // namespace
