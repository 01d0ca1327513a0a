#pragma once

class GroobaLua;

// The Lua functions of music and sounds: a tagged sound is kept in the script-variables map
// under "sound_" and its formatted tag, and its end calls "onSoundFinished" on the play state's
// Lua scripts; with no tag, most of them act on the music.
class SoundFunctions {
public:
    SoundFunctions() = delete;

    static void implement(GroobaLua& script);
};
