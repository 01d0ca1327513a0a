#pragma once

#include "runtime/Error.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

// What a callback stored on another object reaches its owner through. Sounds, timers, tweens,
// animations, event listeners and script-visible function values can outlive the state or object
// that made them (a script may keep any of them), and holding the owner itself would make a
// reference cycle: the owner cuts the link when it is destroyed (or freed), so a late call finds
// no target instead of touching freed memory.
template <class T>
struct OwnerLink : rt::Object {
    explicit OwnerLink(T* target) : target(target) {}

    T* target;

    // The owner, or a script error once the link is cut.
    T& get() const { return rt::deref(target); }
    // The owner held for the length of a call that may drop its last other reference; null once
    // the link is cut.
    rt::Ref<T> hold() const { return rt::Ref<T>(target); }
};
