#pragma once

#include "orb/OrbSubState.h"

// What a state switch goes to, held as the value itself: a state instance, a state class
// (a fresh state is built on each use), or a function without arguments that makes a state.
class NextState : public rt::Object {
    RT_CLASS(NextState);

public:
    static rt::Value fromState(const rt::Value& state);
    static rt::Value fromMaker(const rt::Value& maker) { return maker; }
    static bool isInstance(const rt::Value& value);
    static bool isClass(const rt::Value& value);
    // The instance itself, a new state of the class, or what the maker returns; null when that
    // is not a state. Null raises "Null Function Pointer".
    static rt::Ref<OrbState> createInstance(const rt::Value& value);
    // A function that makes a new state each time (for an instance: of its class).
    static rt::Value getConstructor(const rt::Value& value);
    // A function that builds a new state of the class on each call.
    static rt::Value makerOf(const rt::ClassInfo* stateClass);
};
