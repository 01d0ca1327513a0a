#pragma once

#include "orb/util/typeLimit/NextState.h"

// What the game object takes as its first state: a state class or a function that makes one.
class InitialState {
public:
    InitialState() = default;
    InitialState(rt::Value value) : value(std::move(value)) {}

    static InitialState fromType(const rt::ClassInfo* cls);
    static InitialState fromMaker(rt::Value maker) { return InitialState(std::move(maker)); }

    // A class becomes a maker of fresh states of it; a maker is passed on unchanged.
    NextState toNextState() const;

    rt::Value value;
};

template <>
struct rt::Convert<InitialState> {
    static rt::Value toValue(const InitialState& i) { return i.value; }
    static InitialState fromValue(const rt::Value& v) { return InitialState(v); }
};

template <>
struct rt::OwnedObjects<InitialState> : rt::OwnedThrough<&InitialState::value> {};

// By-name face of InitialState: static functions taking the value first.
class InitialState_Impl_ : public rt::Object {
    RT_CLASS(InitialState_Impl_);
};
