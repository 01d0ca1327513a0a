#pragma once

#include <string>

#include "backend/BaseStage.h"
#include "backend/BeatCounters.h"
#include "backend/VorpaCamera.h"
#include "objects/ErrorNotice.h"
#include "orb/OrbState.h"
#include "runtime/Maps.h"

// The base of every game state. Each frame it turns the song clock into steps, beats and
// sections and calls their hooks, passing ticks and updates on to the stages attached to it;
// it installs the game camera, plays the fade transition into a new state and out of the current
// one, keeps the map of objects that scripts create by name, and records the full-screen flag in
// the engine save.
class MusicBeatState : public OrbState, public BeatCounters {
    RT_CLASS(MusicBeatState);

public:
    MusicBeatState() = default;

    // `initVorpaCamera` has run on this state.
    bool _vorpaCameraInitialized = false;
    // Objects scripts made, by the names they gave them.
    rt::Ref<rt::StringMap> variables = rt::make<rt::StringMap>();
    // The stages attached to this state (BaseStage), in the order they joined.
    rt::Ref<rt::Array> stages = rt::make<rt::Array>();

    // Seconds since the current state was created.
    static double timePassedOnState;

    // Why the game left the state before this one, shown over this one's first seconds; set
    // before the state is created (see `showingFailure`).
    std::string failureShown;

    // The game camera unless the state made its own, then the fade-in unless it is skipped.
    void create() override;
    void update(double elapsed) override;
    // Lets go of the objects scripts made: a timer or tween kept there holds the map through its
    // callback, so the two would otherwise keep each other for good.
    void destroy() override;
    // The state, then the notice of `failureShown` over everything, sub-states included.
    void draw() override;
    // Whether scripts run in this state, so that damage to its objects may be theirs: one of its
    // fields holds a script, or a list holding one.
    virtual bool runsScripts();
    // `next` made to show `message` (the start of it, when long) over its first seconds.
    static NextState showingFailure(const rt::Ref<MusicBeatState>& next, const std::string& message);
    // The notice of a failure this state goes on after, shown from now on in place of any other.
    void showFailure(const std::string& message);
    // Each passes the counters and the tick on to the stages; a step on a beat then announces it.
    void stepHit() override;
    void beatHit() override;
    void sectionHit() override;
    // A new game camera as the only camera and a default draw target.
    rt::Ref<VorpaCamera> initVorpaCamera();
    // Calls `func` with every stage that is present, existing and active, in list order; a stage
    // that joins during the walk is reached in the same walk.
    template <class F>
    void stagesFunc(F&& func);

    // The current state, null when there is none; "Invalid Cast" when it is not beat-aware.
    static rt::Ref<MusicBeatState> getState();
    static rt::Ref<rt::StringMap> getVariables();
    // To another state through the fade-out, or at once when `skipNextTransIn` is set; none, or
    // the current state itself, restarts the current state.
    static void switchState(const NextState& nextState = {});
    static void resetState();
    // Opens the fade-out on the current state; when it has covered the screen it switches to the
    // next state, or restarts the current one when that is the next (or none is given).
    static void startTransition(const NextState& nextState = {});

private:
    // The notice of `failureShown` on a camera of its own above the others, while shown.
    rt::Ref<ErrorNotice> failureNotice_;
    rt::Ref<OrbCamera> noticeCamera_;

    void showFailureNotice();
    void updateFailureNotice(double elapsed);
    void hideFailureNotice();
    // The start of `message`, when long, as a notice shows it.
    static std::string noticeText(const std::string& message);
};

template <class F>
void MusicBeatState::stagesFunc(F&& func) {
    const rt::Ref<rt::Array> walked = stages;
    for (int32_t i = 0; walked && i < walked->length(); ++i) {
        const rt::Ref<BaseStage> stage(walked->get(i).as<BaseStage>());
        if (stage && stage->exists && stage->active) func(stage.get());
    }
}
