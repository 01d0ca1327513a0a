#pragma once

class GroobaLua;

// The Lua functions that let a script see and steer the other scripts of the song: list them,
// set a variable or call a hook in all of them, call one, start and stop script files, share
// values through the state's script-variables map, print on the script log and close itself.
class ScriptFunctions {
public:
    ScriptFunctions() = delete;

    static void implement(GroobaLua& script);
};
