#pragma once

struct lua_State;

// The Lua functions that read and move an achievement's progress, unlock it and test it. An id
// that is not registered is reported on the script log (in debug mode) and answers -1 or nil.
class AchievementFunctions {
public:
    AchievementFunctions() = delete;

    static void implement(lua_State* lua);
};
