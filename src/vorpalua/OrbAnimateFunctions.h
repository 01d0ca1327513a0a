#pragma once

class GroobaLua;

// The Lua functions of texture-atlas sprites: a script atlas sprite made under a tag (loading
// an atlas folder into it when one is named), an atlas loaded into a tagged atlas sprite, and
// animations defined from the atlas's symbols, by name prefix or by chosen frames.
class OrbAnimateFunctions {
public:
    OrbAnimateFunctions() = delete;

    static void implement(GroobaLua& script);
};
