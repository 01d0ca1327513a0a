#pragma once

#include <cstdint>

#include "orb/group/OrbTypedGroup.h"
#include "orb/util/OrbSignal1.h"
#include "orb/util/typeLimit/NextState.h"

class OrbSubState;
namespace rt {
class Error;
}

// A screen of the game: a group of game objects with a creation hook, focus, resize and outro
// hooks, and at most one open sub-state. Opening and closing sub-states is deferred to the next
// `tryUpdate`, after the state's own update.
class OrbState : public OrbTypedGroup<OrbBasic> {
    RT_CLASS(OrbState);

public:
    bool persistentUpdate = false;
    bool persistentDraw = true;
    bool destroySubStates = true;
    // How this state was made; `OrbG.resetState` makes a new state from it.
    NextState _constructor;
    rt::Ref<OrbSubState> subState;
    rt::Ref<OrbSubState> _requestedSubState;
    bool _requestSubStateReset = false;
    rt::Ref<OrbSignal1> _subStateOpened;
    rt::Ref<OrbSignal1> _subStateClosed;

    void destroy() override;
    void draw() override;
    virtual void create();
    // Opening (or setting `subState` to) this state or one it is opened over raises a script
    // error: a state cannot be its own sub-state.
    virtual void openSubState(rt::Ref<OrbSubState> subState);
    rt::Ref<OrbSubState> set_subState(rt::Ref<OrbSubState> subState);
    virtual void closeSubState();
    // Calls `onOutroComplete` at once; states with a leaving animation call it when done.
    virtual void startOutro(const rt::Value& onOutroComplete);
    virtual void onFocusLost();
    virtual void onFocus();
    virtual void onResize(int32_t width, int32_t height);
    virtual uint32_t get_bgColor();
    virtual uint32_t set_bgColor(uint32_t color);
    // Asked by the game object when an error ends a frame's update or draw: whether the state
    // found objects of its own that a script broke (destroyed, or a field the frame needs
    // nulled) and mended or set them aside, and said so where scripts' errors are shown. Then the
    // game goes on with the next frame; otherwise it asks `leaveAfterFailure`.
    virtual bool repairScriptDamage(const rt::Error& failure);
    // Asked by the game object when an error that no repair mended ends a frame: the state to go
    // to in this one's place, made to show the error. The game then neither updates nor draws
    // this state again and switches at its next update. None (the default) leaves for the game's
    // refuge (OrbGame::refuge), as does a state left for that fails before a frame went by.
    virtual NextState leaveAfterFailure(const rt::Error& failure);

    // The game object's update entry: the state's update, the pending sub-state change, then the
    // open sub-state's own tryUpdate.
    void tryUpdate(double elapsed);
    // Performs the pending sub-state change.
    void resetSubState();
    bool switchTo(const NextState& nextState);
    rt::Ref<OrbSignal1> get_subStateOpened();
    rt::Ref<OrbSignal1> get_subStateClosed();

private:
    // Whether the chain of sub-states from `from` down reaches this state.
    bool reachedFrom(const OrbState* from) const;
    void refuseAsSubState(const OrbSubState* sub) const;
};
