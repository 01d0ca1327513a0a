#pragma once

struct lua_State;

// The Lua functions that change the chat client's presence record and the application id it
// is shown under.
class DiscordFunctions {
public:
    DiscordFunctions() = delete;

    static void implement(lua_State* lua);
};
