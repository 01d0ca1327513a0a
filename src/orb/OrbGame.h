#pragma once

#include <cstdint>

#include "orb/OrbSubState.h"
#include "orb/util/typeLimit/InitialState.h"
#include "platform/display/Sprite.h"

// The game object: on the stage it drives every frame. It runs fixed update steps from an
// accumulator of real time, performs requested state switches and game resets at the start of a
// step, updates inputs, plugins, the state and the cameras, and draws once per frame.
class OrbGame : public platform::Sprite {
    RT_CLASS(OrbGame);

public:
    // Zero width or height takes the stage's; no initial state gives a plain OrbState.
    OrbGame(int32_t gameWidth = 0, int32_t gameHeight = 0, const InitialState& initialState = {}, int32_t updateFramerate = 60,
            int32_t drawFramerate = 60, bool skipSplash = false, bool startFullscreen = false);

    int32_t focusLostFramerate = 10;
    // Whether `_filters` reach the game sprite at the end of each update.
    bool filtersEnabled = true;
    rt::Value _filters;
    rt::Ref<platform::Sprite> _inputContainer = rt::make<platform::Sprite>();
    rt::Ref<OrbState> _state;
    NextState _initialState;
    // A requested switch, performed at the start of the next update.
    NextState _nextState;
    bool _resetGame = false;
    bool _gameJustStarted = false;
    bool _lostFocus = false;
    // Skip the intro splash at the next reset; set once the splash has been scheduled, so it is
    // shown at most once per run.
    bool _skipSplash;
    bool _startFullscreen;
    double _total = 0;
    double _startTime = 0;
    double _elapsedMS = 0;
    double _accumulator = 0;
    double _stepMS = 0;
    double _stepSeconds = 0;
    double _maxAccumulation = 0;
    double ticks = 0;

    // Milliseconds since the application started; replaceable.
    rt::Value getTimer;

    // Stores the filters; they reach the sprite at the end of the next update.
    void setFilters(const rt::Value& filters);
    void create();
    void onEnterFrame();
    void step();
    void update();
    void draw();
    void switchState();
    void resetGame();
    void updateElapsed();
    void onFocus();
    void onFocusLost();
    void onResize();
    void resizeGame(int32_t width, int32_t height);

private:
    double timer();
};
