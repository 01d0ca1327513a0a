#pragma once

#include "runtime/Convert.h"
#include "runtime/OwnedObjects.h"
#include "runtime/Reflect.h"
#include "runtime/Value.h"

class OrbState;

// What a state switch goes to: a state instance, a state class, or a function without arguments
// that makes a state. The value is held unchanged; nothing is built until `createInstance`.
class NextState {
public:
    NextState() = default;
    NextState(rt::Value value) : value(std::move(value)) {}
    NextState(const rt::Ref<OrbState>& state);

    static NextState fromState(const rt::Ref<OrbState>& state) { return NextState(state); }
    static NextState fromMaker(rt::Value maker) { return NextState(std::move(maker)); }

    bool isNull() const { return value.isNull(); }
    bool isInstance() const;
    bool isClass() const;
    // The instance itself, a new object of the class, or the maker's result; null when what is
    // made is not a state. A null value raises "Null Function Pointer".
    rt::Ref<OrbState> createInstance() const;
    // A function that makes a fresh state each call (from the instance's class or the class), or
    // the maker itself.
    rt::Value getConstructor() const;

    rt::Value value;
};

// By name a next state is its value.
template <>
struct rt::Convert<NextState> {
    static rt::Value toValue(const NextState& n) { return n.value; }
    static NextState fromValue(const rt::Value& v) { return NextState(v); }
};

template <>
struct rt::OwnedObjects<NextState> : rt::OwnedThrough<&NextState::value> {};

// By-name face of NextState: static functions taking the value first.
class NextState_Impl_ : public rt::Object {
    RT_CLASS(NextState_Impl_);
};
