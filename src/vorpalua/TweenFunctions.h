#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Value.h"

class GroobaLua;

// The Lua functions that tween what scripts can name: fields of an object found by a dotted
// path, its colour, a camera's zoom and the play state's receptors. A tagged tween is kept in the
// script-variables map under its key until it completes, is cancelled or is replaced by a tween
// of the same tag; completions call back into the play state's Lua scripts.
class TweenFunctions {
public:
    TweenFunctions() = delete;

    static void implement(GroobaLua& script);

    // One-field tweens of an object found by path; the key when tagged, else nothing.
    static std::optional<std::string> oldTweenFunction(const std::optional<std::string>& tag, const std::string& vars,
                                                       const rt::Value& values, double duration,
                                                       const std::string& ease, const std::string& funcName);
    // A tween of receptor `note` (wrapped by the receptor count, "Mod by 0 Error." without any).
    static std::optional<std::string> noteTweenFunction(const std::optional<std::string>& tag, int32_t note,
                                                        const rt::Value& values, double duration,
                                                        const std::string& ease);
};
