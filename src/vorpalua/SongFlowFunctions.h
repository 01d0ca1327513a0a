#pragma once

class GroobaLua;

// The Lua functions of the song's flow: chart events run at once, the countdown and the song's
// end, the song clock, preloading images, sounds and music, loading another song, restarting or
// leaving the song, and video cutscenes.
class SongFlowFunctions {
public:
    SongFlowFunctions() = delete;

    static void implement(GroobaLua& script);

private:
    static void implementSongChanges(GroobaLua& script);
};
