#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "orb/tweens/OrbEase.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Record.h"

// The records the play state's tweens take: field targets, and options (ease by name, start
// delay in seconds, completion callback).
namespace PlayStateTweening {

inline rt::Value record(std::initializer_list<std::pair<rt::Name, rt::Value>> fields) {
    return rt::Value(rt::make<rt::Record>(fields));
}

// The named ease of `OrbEase` as a function value.
inline rt::Value ease(const char* name) { return rt::getField(rt::Value(OrbEase::staticClass()), name); }

inline rt::Value options(const rt::Value& ease, double startDelay = 0, const rt::Value& onComplete = {}) {
    auto options = rt::make<rt::Record>();
    if (!ease.isNull()) options->set("ease", ease);
    if (startDelay > 0) options->set("startDelay", startDelay);
    if (!onComplete.isNull()) options->set("onComplete", onComplete);
    return rt::Value(options);
}

// A completion callback running `fn` with no arguments.
template <class F>
rt::Value onDone(const char* name, F fn) {
    return rt::makeFunction(name, 1, [fn = std::move(fn)](std::span<const rt::Value>) {
        fn();
        return rt::Value();
    });
}

}  // namespace PlayStateTweening
