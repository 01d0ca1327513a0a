#pragma once

#include "orb/OrbState.h"
#include "orb/addons/transition/Transition.h"
#include "orb/addons/transition/TransitionData.h"

// A state that plays an in-transition when it begins and holds back the engine's switch away
// from it until its out-transition has finished. Each transition runs as a Transition sub-state.
// The two skip flags are shared with the game's own states: each one-shot skips the next
// in-transition or out-transition.
class OrbTransitionableState : public OrbState {
    RT_CLASS(OrbTransitionableState);

public:
    // Given to states constructed without transitions of their own.
    static rt::Ref<TransitionData> defaultTransIn;
    static rt::Ref<TransitionData> defaultTransOut;
    static bool skipNextTransIn;
    static bool skipNextTransOut;

    explicit OrbTransitionableState(rt::Ref<TransitionData> transIn = nullptr, rt::Ref<TransitionData> transOut = nullptr);

    rt::Ref<TransitionData> transIn;
    rt::Ref<TransitionData> transOut;
    bool transOutFinished = false;
    // The out-transition was started by `startOutro`.
    bool _exiting = false;
    // Runs when the out-transition has finished.
    rt::Value _onExit;

    bool get_hasTransIn() const;
    bool get_hasTransOut() const;

    void create() override;
    void destroy() override;
    // Plays the out-transition first; a second request while leaving is dropped.
    void startOutro(const rt::Value& onOutroComplete) override;
    void transitionIn();
    void transitionOut(const rt::Value& onExit = {});
    // A new Transition for the data's type, or null for an unknown type.
    rt::Ref<Transition> createTransition(const rt::Ref<TransitionData>& data);
    void finishTransIn();
    void finishTransOut();

private:
    // Opens the transition over this state, shown at `from` and moving with `status`; false when
    // the data makes no transition.
    bool play(const rt::Ref<TransitionData>& data, int32_t from, int32_t status, void (OrbTransitionableState::*finish)());
};
