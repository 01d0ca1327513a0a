#pragma once

class GroobaLua;

// The Lua functions that animate, size, scale, place on a camera, blend and centre the objects
// scripts name.
class AnimationFunctions {
public:
    AnimationFunctions() = delete;

    static void implement(GroobaLua& script);
};
