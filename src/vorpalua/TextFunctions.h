#pragma once

#include "runtime/Reflect.h"

class GroobaLua;

// The Lua functions of script texts: made under a tag with the game's text style, changed and
// read by tag or path, and added to or taken out of the scene.
class TextFunctions final : public rt::Object {
    RT_CLASS(TextFunctions);

public:
    TextFunctions() = delete;

    static void implement(GroobaLua& script);
};
