#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend/BaseStage.h"
#include "orb/sound/OrbSound.h"
#include "shaders/RainShader.h"
#include "runtime/Value.h"

// What the street stages and their props share: frame ranges of atlas symbols, sounds kept in a
// field, and the current state's members read and written by name.
class StreetKit {
public:
    // first, first + 1, ..., last.
    static std::vector<int32_t> frameRange(int32_t first, int32_t last);
    // A sound of that key held by the caller and by the sound front end's list, which updates and
    // pauses it with the game; not looped, kept when finished.
    static rt::Ref<OrbSound> keptSound(const std::string& key);
    // The current state's member of that name through its property access; null without a state.
    static rt::Value hostGet(const char* name);
    static void hostSet(const char* name, const rt::Value& value);
    static double hostNumber(const char* name) { return hostGet(name).toFloat(); }
    static bool hostFlag(const char* name) { return hostGet(name).toBool(); }
    // The rain as the one filter of the game camera.
    static void rainOnCamera(const rt::Ref<RainShader>& rain);
    // Fills in the game-over screen's death sound, loop, end sound and character where the chart
    // names none (missing, or blank after trimming). The screen is found by name, so nothing
    // happens in a build without it.
    static void gameOverDefaults(const char* deathSound, const char* loop, const char* end, const char* character);
    static void gameOverDeathDelay(double seconds);
    // The game-over screen's explosion variant, after a missed shot that killed the player.
    static void gameOverExplosion();
    // Ends the song with a video over a hidden game: no pausing, no opening transition next;
    // without the video the play state ends the song at once, with it when the video is over.
    static void endSongWithVideo(BaseStage& stage, const char* video);
    // Calls the current state's method of that name.
    static rt::Value hostCall(const char* name, std::initializer_list<rt::Value> args = {});
};
