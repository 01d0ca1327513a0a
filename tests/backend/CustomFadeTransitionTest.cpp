/*
 * Drives CustomFadeTransition in two ways: alone, by calling update with chosen times, and inside
 * a running game, by calling MusicBeatState::switchState and stepping frames. A switch first opens
 * a fade-out on the old state; when that closes, the static finishCallback runs and is cleared,
 * and the new state takes over and opens its own fade-in. The static skip flags leave out one of
 * these fades each and are cleared once used. Most expected numbers follow from the 1280 by 720
 * game size and the 0.5 second duration.
 */
#include "BeatGame.h"
#include "backend/CustomFadeTransition.h"
#include "backend/MusicBeatState.h"
#include "runtime/Function.h"

namespace {

// A state that shows a white screen.
class WhiteState : public MusicBeatState {
public:
    void create() override {
        MusicBeatState::create();
        auto white = rt::make<OrbSprite>();
        white->makeGraphic(OrbG::width, OrbG::height, 0xFFFFFFFF);
        add(white.get());
    }
};

// A 1280 × 720 game, the size the game is built for.
class CustomFadeTransitionTest : public BeatGame {
protected:
    CustomFadeTransitionTest() {
        gameWidth = 1280;
        gameHeight = 720;
    }
    // A fade made and created as its parent state would, not attached to one.
    static rt::Ref<CustomFadeTransition> fade(bool isTransIn) {
        auto made = rt::make<CustomFadeTransition>(0.5, isTransIn);
        made->create();
        return made;
    }
    // A function that counts its calls.
    static rt::Value counter(int& calls) {
        // Keeps a reference to calls, so the caller's variable has to outlive the function.
        return rt::Value(rt::makeFunction("count", 0, [&calls](std::span<const rt::Value>) {
            ++calls;
            return rt::Value();
        }));
    }
    rt::Ref<MusicBeatState> enterState() { return enter(rt::make<MusicBeatState>()); }
    CustomFadeTransition* openFade(const rt::Ref<OrbState>& state) {
        return dynamic_cast<CustomFadeTransition*>(state->subState.get());
    }
};

TEST_F(CustomFadeTransitionTest, AFadeOutCoversTheScreenInHalfASecond) {
    int calls = 0;
    CustomFadeTransition::finishCallback = counter(calls);
    const auto out = fade(false);
    EXPECT_EQ(out->transGradient->width, 1280);
    EXPECT_EQ(out->transGradient->height, 720);
    EXPECT_EQ(out->transBlack->width, 1280);
    EXPECT_EQ(out->transBlack->height, 1120);
    // The gradient starts one full height above the screen and closes at 720 + 50 = 770, a way of
    // 1490 pixels. At 1490 / 0.5 = 2980 pixels a second, 0.25 seconds cover 745: -720 becomes 25,
    // then 770.
    EXPECT_EQ(out->transGradient->y, -720);

    // 2980 pixels a second, the black block above the gradient.
    out->update(0.25);
    EXPECT_EQ(out->transGradient->y, 25);
    EXPECT_EQ(out->transBlack->y, 25 - 1120);
    EXPECT_EQ(calls, 0);
    out->update(0.25);
    EXPECT_EQ(out->transGradient->y, 770);
    EXPECT_EQ(out->transBlack->y, -350);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(CustomFadeTransition::finishCallback.isNull());
}

TEST_F(CustomFadeTransitionTest, AFadeInStartsBlackAndUncoversInAboutPointSixThreeSeconds) {
    int calls = 0;
    CustomFadeTransition::finishCallback = counter(calls);
    const auto in = fade(true);
    EXPECT_EQ(in->transGradient->y, -1120);
    EXPECT_EQ(in->transBlack->y, 0);
    // From -1120 to 770 is 1890 pixels, and 1890 / 2980 is about 0.6342 seconds. So 0.634 ends
    // just short, at about 769.3, and one more millisecond closes the fade.
    in->update(0.634);
    // On the way in the black block hangs below the gradient, not above it, so the screen clears
    // from the top.
    EXPECT_EQ(in->transBlack->y, in->transGradient->y + 720);
    EXPECT_LT(in->transGradient->y, 770);
    EXPECT_EQ(calls, 0);
    in->update(0.001);
    // A pending switch runs when any transition closes, this one included.
    EXPECT_EQ(calls, 1);
}

TEST_F(CustomFadeTransitionTest, ZoomedOutCamerasGetALargerCover) {
    OrbG::camera->set_zoom(0.5);
    const auto out = fade(false);
    // A camera at zoom 0.5 shows twice as much, so the cover needs 720 / 0.5 = 1440 pixels.
    EXPECT_EQ(out->transGradient->height, 1440);
    EXPECT_EQ(out->transBlack->width, 2560);
    out->update(0.1);
    // The way is 360 + 1440 + 25 = 1825 pixels; a fifth of the duration covers 365 of them, giving
    // -1075.
    EXPECT_DOUBLE_EQ(out->transGradient->y, -1440 + (720 * 0.5 + 1440 + 25) * 0.1 / 0.5);
    // A zoom of 0 or below counts as 0.001.
    OrbG::camera->zoom = 0;
    const auto flat = fade(false);
    EXPECT_EQ(flat->transGradient->height, 720000);
}

TEST_F(CustomFadeTransitionTest, TheWipeDrawsOnTheTopmostCamera) {
    auto hud = rt::make<OrbCamera>();
    OrbG::cameras->add(hud, false);
    const auto out = fade(false);
    EXPECT_EQ(out->get_cameras()->length(), 1);
    EXPECT_EQ(out->get_cameras()->get(0).as<OrbCamera>(), hud.get());
}

TEST_F(CustomFadeTransitionTest, ASwitchWaitsForTheFadeOutThenTheNewStateFadesIn) {
    const auto first = enterState();
    EXPECT_EQ(first->subState, nullptr);
    auto next = rt::make<MusicBeatState>();
    MusicBeatState::switchState(NextState(rt::Ref<OrbState>(next)));
    // 29 steps are about 0.483 seconds, so the fade-out is still open and the old state still
    // runs.
    for (int frame = 1; frame <= 29; ++frame) step();
    ASSERT_NE(openFade(first), nullptr);
    EXPECT_FALSE(openFade(first)->isTransIn);
    EXPECT_EQ(game->_state, first);
    // Half a second of 60 steps a second, within a step's rounding.
    for (int frame = 30; frame <= 32 && game->_state == first; ++frame) step();
    EXPECT_EQ(game->_state, next);
    ASSERT_NE(openFade(next), nullptr);
    EXPECT_TRUE(openFade(next)->isTransIn);
    EXPECT_FALSE(OrbTransitionableState::skipNextTransOut);

    // The fade-in moved once in the switching step; 38 steps (0.633 s) leave it just short.
    for (int frame = 1; frame <= 37; ++frame) step();
    EXPECT_LT(openFade(next)->transGradient->y, 770);
    // The 39th step passes 770; one more leaves room for the closed fade to be taken off the
    // state.
    step();
    step();
    EXPECT_EQ(next->subState, nullptr);
}

TEST_F(CustomFadeTransitionTest, TheFadeOutDarkensTheScreenFromTheTopDown) {
    // The game fills the 64 × 48 window's width: 64 × 36 from y = 6.
    const auto shade = [this](int y) { return app->readFrame()->getPixel32(32, y) & 0xFFFFFF; };
    const auto white = enter(rt::make<WhiteState>());
    EXPECT_EQ(shade(8), 0xFFFFFFu);
    EXPECT_EQ(shade(40), 0xFFFFFFu);

    MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rt::make<MusicBeatState>())));
    // After 15 steps the gradient's top is at y 25. One window row stands for 20 game rows, so row
    // 8 begins at 40, near the dark end, and row 40 at 680, near the clear end.
    for (int frame = 1; frame <= 15; ++frame) step();
    EXPECT_LT(shade(8), 0x202020u);
    EXPECT_GT(shade(40), 0xE0E0E0u);
    // The callback is cleared in the step that closes the fade, so stopping there catches the
    // black frame before the state changes.
    for (int frame = 16; frame <= 40 && !CustomFadeTransition::finishCallback.isNull(); ++frame) step();
    // The frame the fade closed in, before the switch: the whole screen is black.
    EXPECT_EQ(game->_state, white);
    EXPECT_EQ(shade(8), 0u);
    EXPECT_EQ(shade(40), 0u);
    step();
    EXPECT_NE(game->_state, white);
}

TEST_F(CustomFadeTransitionTest, SkipFlagsLeaveOutOneFadeEach) {
    const auto first = enterState();
    auto next = rt::make<MusicBeatState>();
    // skipNextTransIn leaves out the fade-out of the state being left, and skipNextTransOut
    // further down leaves out the fade-in of the new one. With no fade-out to wait for, a single
    // step makes the switch.
    OrbTransitionableState::skipNextTransIn = true;
    MusicBeatState::switchState(NextState(rt::Ref<OrbState>(next)));
    EXPECT_FALSE(OrbTransitionableState::skipNextTransIn);
    step();
    EXPECT_EQ(game->_state, next);
    ASSERT_NE(openFade(next), nullptr);
    EXPECT_TRUE(openFade(next)->isTransIn);

    auto quiet = rt::make<MusicBeatState>();
    OrbTransitionableState::skipNextTransIn = true;
    OrbTransitionableState::skipNextTransOut = true;
    MusicBeatState::switchState(NextState(rt::Ref<OrbState>(quiet)));
    step();
    EXPECT_EQ(game->_state, quiet);
    EXPECT_EQ(quiet->subState, nullptr);
    EXPECT_FALSE(OrbTransitionableState::skipNextTransOut);
}

TEST_F(CustomFadeTransitionTest, SwitchingToNoneOrTheCurrentStateRestartsIt) {
    for (const bool itself : {false, true}) {
        const auto first = enterState();
        MusicBeatState::switchState(itself ? NextState(rt::Ref<OrbState>(first)) : NextState());
        for (int frame = 0; frame < 33 && game->_state == first; ++frame) step();
        ASSERT_NE(game->_state, first) << itself;
        EXPECT_NE(dynamic_cast<MusicBeatState*>(game->_state.get()), nullptr);
    }
}

TEST_F(CustomFadeTransitionTest, TheLastOfTwoSwitchesDecides) {
    const auto first = enterState();
    auto dropped = rt::make<MusicBeatState>();
    auto chosen = rt::make<MusicBeatState>();
    MusicBeatState::switchState(NextState(rt::Ref<OrbState>(dropped)));
    MusicBeatState::switchState(NextState(rt::Ref<OrbState>(chosen)));
    // Stops at the first change of state, so entering dropped even briefly would fail the next
    // check.
    for (int frame = 0; frame < 33 && game->_state == first; ++frame) step();
    EXPECT_EQ(game->_state, chosen);
    EXPECT_TRUE(CustomFadeTransition::finishCallback.isNull());
}

TEST_F(CustomFadeTransitionTest, AnImmediateResetBetweenStatesOnlyClearsTheFlag) {
    const rt::Ref<OrbState> current = game->_state;
    game->_state = nullptr;
    OrbTransitionableState::skipNextTransIn = true;
    EXPECT_NO_THROW(MusicBeatState::resetState());
    // Left set, the flag would swallow the fade of a later switch.
    EXPECT_FALSE(OrbTransitionableState::skipNextTransIn);
    EXPECT_TRUE(game->_nextState.isNull());
    game->_state = current;
}

}  // namespace
