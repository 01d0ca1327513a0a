#pragma once

#include <functional>
#include <string>

#include "runtime/Value.h"

// How the object functions find what a script names.
//   direct:      "game", "instance", "this", a tag of the script-variables map, else a field of
//                the current state (indices allowed, no dots)
//   path:        a dotted path whose first segment is found directly
//   tagFirst:    the play state's tag when it holds a wanted value, else the path
//   tagOrField:  the play state's tag when it holds a wanted value, else the target instance's
//                property of exactly that name
class ObjectLookup {
public:
    ObjectLookup() = delete;

    using Wanted = std::function<bool(const rt::Value&)>;

    static rt::Value direct(const std::string& name);
    static rt::Value path(const std::string& name);
    // The play state's script object of the tag (null when none, or no play state).
    static rt::Value tag(const std::string& name);
    static rt::Value tagFirst(const std::string& name, const Wanted& wanted);
    static rt::Value tagOrField(const std::string& name, const Wanted& wanted);

    // A sprite of the game's script sprite classes (found by name).
    static bool isScriptSprite(const rt::Value& value);

    template <class T>
    static bool is(const rt::Value& value) {
        return value.as<T>() != nullptr;
    }
};
