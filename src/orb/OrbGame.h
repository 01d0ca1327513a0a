#pragma once

#include <cstdint>

#include "orb/OrbSubState.h"
#include "orb/system/ui/OrbSoundTray.h"
#include "orb/util/typeLimit/InitialState.h"
#include "platform/display/Sprite.h"
#include "platform/events/EventListener.h"
#include "runtime/ScriptHost.h"

// The game object: on the stage it drives every frame. It runs fixed update steps from an
// accumulator of real time, performs requested state switches and game resets at the start of a
// step, updates inputs, plugins, the state and the cameras, and draws once per frame.
class OrbGame : public platform::Sprite {
    RT_CLASS(OrbGame);

public:
    // Zero width or height takes the stage's; no initial state gives a plain OrbState.
    OrbGame(int32_t gameWidth = 0, int32_t gameHeight = 0, const InitialState& initialState = {}, int32_t updateFramerate = 60,
            int32_t drawFramerate = 60, bool skipSplash = false, bool startFullscreen = false);
    // A game let go of while another one is the game (one a script made by name) destroys its
    // state: a state made from an instance holds itself through `_constructor` until destroyed.
    // The game the process runs keeps its state to the end, where statics go in no fixed order.
    ~OrbGame() override;

    int32_t focusLostFramerate = 10;
    // The volume overlay, made when the game joins the stage.
    rt::Ref<OrbSoundTray> soundTray;
    // Milliseconds since the game joined the stage, taken at the start of the current frame.
    int32_t ticks = 0;
    // Whether `_filters` reach the game sprite at the end of each update.
    bool filtersEnabled = true;
    bool _gameJustStarted = false;
    NextState _initialState;
    rt::Ref<OrbState> _state;
    // A script's write of `_state`: the state let go of is destroyed, as at a switch, for the
    // same reason as above.
    void set__state(rt::Ref<OrbState> state);
    // `ticks` of the previous frame.
    int32_t _total = 0;
    // `getTimer()` when the game joined the stage.
    int32_t _startTime = 0;
    // Milliseconds owed to fixed steps.
    double _accumulator = 0;
    double _elapsedMS = 0;
    double _stepMS = 0;
    double _stepSeconds = 0;
    double _maxAccumulation = 0;
    bool _lostFocus = false;
    rt::Value _filters;
    rt::Ref<platform::Sprite> _inputContainer = rt::make<platform::Sprite>();
    // The class of the volume overlay, made without arguments.
    rt::Value _customSoundTray;
    // Skip the intro splash at the next reset; set once the splash has been scheduled, so it is
    // shown at most once per run.
    bool _skipSplash;
    bool _startFullscreen;
    // A requested switch, performed at the start of the next update, and the script that asked
    // for it, if one did.
    NextState _nextState;
    rt::ScriptHost::Life _switchAskedBy;
    bool _resetGame = false;
    // The frame loop's clock: a function giving whole milliseconds since the application
    // started; replaceable.
    rt::Value getTimer;

    // Milliseconds since the game joined the stage.
    int32_t getTicks();
    // Stores the filters; they reach the sprite at the end of the next update.
    void setFilters(const rt::Value& filters);
    void resizeGame(int32_t width, int32_t height);
    void switchState();
    void resetGame();
    void step();
    void update();
    void updateElapsed();
    void updateInput();
    void draw();
    // Fires the game-start signal; the game has started.
    void gameStart();
    // The replay hook before every update; replays are not recorded here.
    void handleReplayRequests() {}
    // Listeners of the display list's events (the event itself is not used).
    void create();
    void onEnterFrame();
    void onFocus();
    void onFocusLost();
    void onResize();

private:
    int32_t timer();
    // Called while `failure`, which ended a frame's update or draw, is being handled: the current
    // state mends what a script broke, or names the state to leave for (OrbState); otherwise,
    // and for an error of that leaving, the failure propagates.
    void recover(const rt::Error& failure);
    // The state a failed frame's state leaves for at the next update; until then that state is
    // neither updated nor drawn. Not reachable by name, so no script can cancel it.
    NextState leaveFor_;
    // Set while the game switches to that state.
    bool leaving_ = false;

    rt::Ref<platform::EventListener> addedToStage_ = platform::EventListener::make([this](platform::Event&) { create(); });
};
