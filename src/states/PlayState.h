#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/MusicBeatState.h"
#include "orb/OrbCamera.h"
#include "orb/OrbObject.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "runtime/Array.h"

// The state in which a song is played. Its statics outlive one song: they carry the chart,
// the story week, the retry state and the stage's interface style from one play state to the
// next, and the menus, the pause menu and the editors write them too.
class PlayState : public MusicBeatState {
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
    // The character groups, made before the stage and added to the state after it.
    rt::Ref<OrbTypedSpriteGroup> boyfriendGroup;
    rt::Ref<OrbTypedSpriteGroup> dadGroup;
    rt::Ref<OrbTypedSpriteGroup> gfGroup;
    // Notes of the chart not yet spawned.
    rt::Ref<rt::Array> unspawnNotes = rt::make<rt::Array>();
    // The point the stage camera follows.
    rt::Ref<OrbObject> camFollow;
    rt::Ref<OrbCamera> camHUD;
    rt::Ref<OrbCamera> camGame;
    rt::Ref<OrbCamera> camOther;
    // Resting zoom of the stage camera.
    double defaultCamZoom = 1.05;
    bool inCutscene = false;
    // The song's name in path form.
    std::string songName;
    // Run when the song's start is due and when its end is due; stages and scripts may put
    // cutscenes in their place.
    rt::Value startCallback;
    rt::Value endCallback;
    bool paused = false;
    bool canPause = true;

    // Marks the intro cutscene as seen and leaves it; true, the countdown may go on.
    bool startCountdown();
    // Leaves the song: pausing off, cutscene flags and the death count cleared; true.
    bool endSong();
    // Points the camera for a chart section (the current one when none is given) at the
    // opponent, or at the player when the section is the player's.
    void moveCameraSection(std::optional<int32_t> section = std::nullopt);
    // Points `camFollow` at the opponent (true) or the player; nothing while that character is
    // absent.
    void moveCamera(bool isDad);
};
