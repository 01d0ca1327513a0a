#pragma once

class GroobaLua;

// The Lua functions of the song's flow: chart events run at once, the countdown and the song's
// end, the song clock, and preloading images, sounds and music.
class SongFlowFunctions {
public:
    SongFlowFunctions() = delete;

    static void implement(GroobaLua& script);
};
