#pragma once

class GroobaLua;

// The Lua functions that poll the keyboard by key name, the gamepads by input or button name,
// and the game's named input actions, for the frame in progress.
class InputFunctions {
public:
    InputFunctions() = delete;

    static void implement(GroobaLua& script);
};
