#pragma once

#include <string_view>

struct lua_State;

// The one dispatcher of Lua calls to host functions: the shared registry first; for a name it
// holds no function under, the calling script's own functions (the last called script when the
// call comes from its state, else the play state's first script of that state).
class CallbackHandler {
public:
    CallbackHandler() = delete;

    static int call(lua_State* l, std::string_view fname);
};
