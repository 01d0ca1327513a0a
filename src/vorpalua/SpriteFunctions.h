#pragma once

#include "runtime/Value.h"

class GroobaLua;

// The Lua functions that make script sprites under tags, put them into the scene (on top, or
// behind the characters) and take them out, give a named sprite an image, a sheet's frames or a
// plain rectangle, and tell what a tag of the
// script-variables map holds: a script sprite, a text, or a sound (under "sound_" and the tag as
// written).
class SpriteFunctions {
public:
    SpriteFunctions() = delete;

    static void implement(GroobaLua& script);
    // Puts the object into the scene: appended to the target instance when on top, else just
    // behind the characters (behind the dying player while the player is dead).
    static void addToScene(const rt::Value& object, bool onTop);
};
