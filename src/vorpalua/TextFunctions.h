#pragma once

class GroobaLua;

// The Lua functions of script texts: made under a tag with the game's text style, changed and
// read by tag or path, and added to or taken out of the scene.
class TextFunctions {
public:
    TextFunctions() = delete;

    static void implement(GroobaLua& script);
};
