#pragma once

#include <cstdint>
#include <string>

#include "orb/OrbObject.h"
#include "orb/OrbState.h"
#include "runtime/Array.h"

// The state in which a song is played. Its statics outlive one song: they carry the chart,
// the story week, the retry state and the stage's interface style from one play state to the
// next, and the menus, the pause menu and the editors write them too.
class PlayState : public OrbState {
    RT_CLASS(PlayState);

public:
    // x origin of the receptor lines, and the same in middle-scroll mode.
    static int32_t STRUM_X;
    static int32_t STRUM_X_MIDDLESCROLL;
    // [name, accuracy bound] pairs in ascending order of the bound.
    static rt::Ref<rt::Array> ratingStuff;
    static std::string curStage;
    static std::string stageUI;
    static std::string uiPrefix;
    static std::string uiPostfix;
    // The chart being played (a record parsed from the chart file), null before one is loaded.
    static rt::Value SONG;
    static bool isStoryMode;
    static int32_t storyWeek;
    static rt::Ref<rt::Array> storyPlaylist;
    static int32_t storyDifficulty;
    static rt::Ref<OrbObject> prevCamFollow;
    static bool changedDifficulty;
    static bool chartingMode;
    static int32_t campaignScore;
    static int32_t campaignMisses;
    static bool seenCutscene;
    static int32_t deathCounter;
    static double daPixelZoom;
    // The running play state, null outside a song.
    static PlayState* instance;
    static std::string _lastLoadedModDirectory;
    static bool nextReloadAll;
    static double startOnTime;

    // Sets the interface style with the image-name prefix and suffix derived from it.
    static std::string set_stageUI(const std::string& value);
    // True for the pixel styles: "pixel" or a name ending in "-pixel".
    static bool get_isPixelStage();

    double songSpeed = 1;
    double playbackRate = 1;
};
