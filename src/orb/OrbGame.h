#pragma once

#include <cstdint>
#include <functional>

#include "orb/OrbSubState.h"
#include "orb/system/GlobalChanges.h"
#include "orb/system/GlobalsRepair.h"
#include "orb/system/ui/OrbSoundTray.h"
#include "orb/util/typeLimit/InitialState.h"
#include "platform/display/Sprite.h"
#include "platform/events/EventListener.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "runtime/ScriptHost.h"

// The game object: on the stage it drives every frame. It runs fixed update steps from an
// accumulator of real time, performs requested state switches and game resets at the start of a
// step, updates inputs, plugins, the state and the cameras, and draws once per frame.
//
// What scripts changed is given back once they end (GlobalChanges): of the engine's globals at the
// next frame for one stopped on its own, and as the state whose scripts they were is left; of
// everything else at the switch after they ended.
//
// An error of any kind that ends a part of a frame (an update, a part of the draw, the frame's
// other work, or, through the stage's uncaught errors, whatever the application runs before it)
// is recovered from: the globals are mended (GlobalsRepair) and the state mends its own objects;
// if nothing was mended, the state is left for the one it names, else for the game's refuge,
// before which the globals are put back as the game made them at its start, so that nothing a
// script left can fail it. A state left for that fails before a whole frame of its own went by
// is left for the refuge, and a refuge that fails so lets the error go on to the crash handler.
class OrbGame : public platform::Sprite {
    RT_CLASS(OrbGame);

public:
    // Zero width or height takes the stage's; no initial state gives a plain OrbState. A script's
    // call may not make one while a game runs: it would take that game's place.
    OrbGame(int32_t gameWidth = 0, int32_t gameHeight = 0, const InitialState& initialState = {}, int32_t updateFramerate = 60,
            int32_t drawFramerate = 60, bool skipSplash = false, bool startFullscreen = false);
    // A game let go of while another one is the game (one a script made by name) destroys its
    // state: a state made from an instance holds itself through `_constructor` until destroyed.
    // The game the process runs keeps its state to the end, where statics go in no fixed order.
    ~OrbGame() override;

    int32_t focusLostFramerate = 10;
    // The frame rate the player chose, which the scripts' slow-frame rule measures the frames
    // against (rt::ScriptLoad): the game sets it from its options, out of scripts' reach, so that
    // no rate a script writes lets it hold the game's frames unseen.
    static inline double playersFramerate = 60;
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
    // A reset requested for the start of the next step, and the script that asked for it, if one
    // did.
    bool _resetGame = false;
    rt::ScriptHost::Life _resetAskedBy;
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
    // The state a failure leaves for when the failed state names none, or when the state left for
    // failed: the game's main menu showing the error, set by the game. None lets such a failure go
    // on to the crash handler.
    static std::function<NextState(const rt::Error& failure)>& refuge();
    // The game object the program runs, the one made last of those alive, whatever a script
    // wrote into `OrbG.game`: the game's own code reaches the record of what scripts changed
    // through it, so that a script that nulled or replaced that static still gets its changes
    // (that static's among them) given back.
    static OrbGame* running() noexcept { return running_; }
    // What scripts changed of the game, recorded to be given back.
    const GlobalChanges& scriptChanges() const noexcept { return changes_; }
    // Gives back what scripts changed of the engine's globals, their scripts ended or not: the
    // state they ran in asked to be left, and what they changed of those is done with.
    void giveBackScriptChanges();
    // Gives back what scripts that have ended changed, of everything: a state whose scripts ended
    // in its destroy, which goes on to use the engine and the game's data, asks for it there.
    void giveBackEndedScriptsChanges();
    // Gives back everything scripts changed, their scripts ended or not: the run is over, and the
    // saves' last write at exit is to hold the player's data, not what scripts made of it.
    void giveBackAllScriptsChanges();

    // Listeners of the display list's events (the event itself is not used).
    void create();
    void onEnterFrame();
    void onFocus();
    void onFocusLost();
    void onResize();

private:
    static inline OrbGame* running_ = nullptr;

    // A leave for a failure, until a frame without one followed it.
    enum class Leave : uint8_t { None, Chosen, Refuge };

    int32_t timer();
    void enterFrame();
    // The current state's update, its sub-states' included.
    void updateState();
    // Runs a part of a frame; a failure of any kind is recovered from, or goes on.
    template <class Part>
    void guarded(Part&& part);
    // Whether the game recovered from `failure` (see above); the leave is made at the next update.
    bool recovered(const rt::Error& failure);
    // Remembers what the globals hold now, for their repair; their places.
    std::vector<FieldPlace> rememberGlobals();
    // Mends the globals, saying on the console what was mended; whether anything was.
    bool mendGlobals();
    // At a switch: mends the globals if a script ran since they were last looked at.
    void mendGlobalsAfterScripts();
    // Before the refuge: gives back what every script changed and mends the globals against what
    // the game made at its start, saying on the console what was mended.
    void putBackAsAtTheStart();
    void onUncaughtError(platform::UncaughtErrorEvent& event);

    // The state a failed frame's state leaves for at the next update; until then that state is
    // neither updated nor drawn. Not reachable by name, so no script can cancel it.
    NextState leaveFor_;
    // Whether the window lost the focus, as its own events say; `_lostFocus` says so to scripts.
    bool focusLost_ = false;
    Leave unproven_ = Leave::None;
    bool failedThisFrame_ = false;
    bool steppedCleanly_ = false;
    // Set when a failure goes on from a frame, so that the stage's uncaught error of it is not
    // recovered from again.
    bool givenUp_ = false;
    GlobalsRepair globals_{this};
    GlobalChanges changes_{[this](const std::vector<FieldPlace>& places) { globals_.add(places); }};
    // Script calls begun when the globals were last looked at.
    uint64_t scriptCallsSeen_ = 0;
    bool firstSwitch_ = true;

    rt::Ref<platform::EventListener> addedToStage_ = platform::EventListener::make([this](platform::Event&) { create(); });
    rt::Ref<platform::EventListener> uncaughtError_ = platform::EventListener::make(
        [this](platform::Event& event) { onUncaughtError(static_cast<platform::UncaughtErrorEvent&>(event)); });
};
