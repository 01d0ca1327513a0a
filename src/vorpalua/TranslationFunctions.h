#pragma once

struct lua_State;

// The Lua functions that read the phrase table of the chosen language: a phrase by key (with
// its placeholders filled) and the translated path of an asset.
class TranslationFunctions {
public:
    TranslationFunctions() = delete;

    static void implement(lua_State* lua);
};
