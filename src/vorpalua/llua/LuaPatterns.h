#pragma once

struct lua_State;

namespace llua {

// The string library's pattern functions (find, match, gmatch, gsub) on PatternMatcher, in
// place of LuaJIT's own: the same results and errors, but no call of them outlasts the scripts'
// time budget (it ends with the budget's error) or nests deep enough to exhaust the native stack.
class LuaPatterns {
public:
    LuaPatterns() = delete;

    // Replaces the four functions in the state's string table.
    static void install(lua_State* l);
};

}  // namespace llua
