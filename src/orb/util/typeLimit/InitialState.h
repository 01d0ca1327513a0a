#pragma once

#include "orb/util/typeLimit/NextState.h"

// What the game object takes as its first state: a state class or a maker.
class InitialState : public rt::Object {
    RT_CLASS(InitialState);

public:
    static rt::Value fromType(const rt::Value& stateClass) { return NextState::isClass(stateClass) ? stateClass : rt::Value(); }
    static rt::Value fromMaker(const rt::Value& maker) { return maker; }
    // A maker building a new state of the class on each call, or the maker itself.
    static rt::Value toNextState(const rt::Value& value);
};
