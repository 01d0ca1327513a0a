#pragma once

#include "orb/util/OrbSignal0.h"
#include "orb/util/OrbSignal1.h"
#include "orb/util/OrbSignal2.h"

// The game-wide signals that the game object dispatches at fixed points of the frame.
class SignalFrontEnd : public rt::Object {
    RT_CLASS(SignalFrontEnd);

public:
    rt::Ref<OrbSignal0> preStateSwitch = rt::make<OrbSignal0>();
    rt::Ref<OrbSignal0> postStateSwitch = rt::make<OrbSignal0>();
    // Listeners receive the state about to be created.
    rt::Ref<OrbSignal1> preStateCreate = rt::make<OrbSignal1>();
    // Listeners receive the stage's width and height.
    rt::Ref<OrbSignal2> gameResized = rt::make<OrbSignal2>();
    rt::Ref<OrbSignal0> preGameReset = rt::make<OrbSignal0>();
    rt::Ref<OrbSignal0> postGameReset = rt::make<OrbSignal0>();
    rt::Ref<OrbSignal0> preGameStart = rt::make<OrbSignal0>();
    rt::Ref<OrbSignal0> postGameStart = rt::make<OrbSignal0>();
    rt::Ref<OrbSignal0> preUpdate = rt::make<OrbSignal0>();
    rt::Ref<OrbSignal0> postUpdate = rt::make<OrbSignal0>();
    rt::Ref<OrbSignal0> preDraw = rt::make<OrbSignal0>();
    rt::Ref<OrbSignal0> postDraw = rt::make<OrbSignal0>();
    rt::Ref<OrbSignal0> focusGained = rt::make<OrbSignal0>();
    rt::Ref<OrbSignal0> focusLost = rt::make<OrbSignal0>();

    // Aliases of other fields' signals.
    rt::Ref<OrbSignal0> get_stateSwitched() const { return preStateSwitch; }
    rt::Ref<OrbSignal0> get_gameStarted() const { return postGameStart; }
};
