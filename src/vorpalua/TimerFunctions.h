#pragma once

class GroobaLua;

// The Lua functions with which a script waits: tagged timers on the global timer manager whose
// loops call "onTimerCompleted" on the play state's Lua scripts.
class TimerFunctions {
public:
    TimerFunctions() = delete;

    static void implement(GroobaLua& script);
};
