#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "backend/MusicBeatState.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/text/OrbText.h"
#include "platform/display/BitmapData.h"
#include "platform/media/Sound.h"
#include "runtime/Array.h"
#include "runtime/FixedThreadPool.h"
#include "runtime/Mutex.h"
#include "runtime/Maps.h"
#include "vorpalua/HScript.h"

// The song preloader: the files a song needs, listed into four lists, are decoded on a fixed
// pool of worker threads, kept from one preparation to the next while it lives, so the play
// state finds them in the caches of Paths. The main thread resolves each entry and queues its job; a worker only decodes the file
// and signals that the job ended; the main thread takes the results into the caches in
// `checkLoaded`. Every job ends counted, whatever happens to it: one that a script's work queued
// ends with that script (its decoding stopped, or dropped before it began) and caches nothing, so
// that the game decodes the file itself when it needs it.
class LoadingState : public MusicBeatState {
    RT_CLASS(LoadingState);

public:
    // The loading screen: a progress bar following the finished jobs, a "Now Loading" text and a
    // logo with an easter egg; it switches to `target` once the preparation is complete.
    LoadingState(rt::Ref<OrbState> target, bool stopMusic);

    rt::Ref<OrbState> target;
    bool stopMusic = false;
    bool dontUpdate = false;
    rt::Ref<OrbTypedSpriteGroup> barGroup;
    rt::Ref<OrbSprite> bar;
    int32_t barWidth = 0;
    double intendedPercent = 0;
    double curPercent = 0;
    double stateChangeDelay = 0;
    rt::Ref<OrbSprite> logo;
    rt::Ref<OrbSprite> quibb;
    rt::Ref<OrbText> loadingText;
    double timePassed = 0;
    double shakeFl = 0;
    double shakeMult = 0;
    bool isSpinning = false;
    bool spawnedQuibb = false;
    int32_t pressedTimes = 0;
    // The current mod's "data/LoadingScreen.hx" while it runs the screen in place of the default one.
    rt::Ref<HScript> hscript;
    bool transitioning = false;
    bool finishedLoading = false;

    void create() override;
    void update(double elapsed) override;
    void destroy() override;
    // Ends the preparation and switches to the target.
    void onLoad();
    // Draws the object just behind the bar.
    void addBehindBar(const rt::Ref<OrbBasic>& object);

    // The loading screen (intrusive), or the target once the preparation is complete (waits in
    // place); the wait also ends once every job given to the workers has ended, so that counts
    // a script changed cannot hold the game.
    static rt::Ref<OrbState> getNextState(const rt::Ref<OrbState>& target, bool stopMusic = false,
                                          bool intrusive = true);
    static void loadAndSwitchState(const rt::Ref<OrbState>& target, bool stopMusic = false, bool intrusive = true);
    // Makes the asset folder the loaded chart's stage asked for (once) the current level;
    // "shared" when it asked for none.
    static void loadNextDirectory();

    static int32_t loadMax;
    // The worker pool and the preloader's lock while a preparation runs; null while idle.
    static rt::Ref<rt::FixedThreadPool> threadPool;
    static rt::Ref<rt::Mutex> mutex;
    static bool isIntrusive;
    static rt::Ref<rt::Array> imagesToPrepare;
    static rt::Ref<rt::Array> soundsToPrepare;
    static rt::Ref<rt::Array> musicToPrepare;
    static rt::Ref<rt::Array> songsToPrepare;
    // Bitmaps decoded and not yet cached, and their graphic keys, by file path.
    static rt::Ref<rt::StringMap> requestedBitmaps;
    static rt::Ref<rt::StringMap> originalBitmapKeys;
    static bool initialThreadCompleted;
    static bool dontPreloadDefaultVoices;

    // Asset jobs of the current run that have ended.
    static int32_t get_loaded();
    static int32_t set_loaded(int32_t value);

    static int32_t getCPUThreadsCount();
    // Workers for a machine with that many logical processors: two left to the rest, at least one.
    static int32_t poolSizeFor(int32_t cpuThreads);
    // The worker pool: the live one is kept, so that preparations begun again and again make no
    // threads; a new one when there is none or it was shut down. Jobs still queued of a
    // preparation replaced since end without decoding.
    static void _startPool();
    // Sets the totals and queues one job per entry.
    static void startThreads();
    static void _threadFunc();
    // Queues a job of the run: it runs on the game thread once a worker has reached it (a job
    // may be a script function), and ends counted; a job that gives nothing or fails is reported.
    static void initThread(const rt::Value& job, const std::string& description);
    // Caches what the workers decoded; whether the preparation is complete.
    static bool checkLoaded();
    // Ends a preparation and shuts the pool down; jobs still queued end without decoding,
    // counting towards no later one.
    static void _loaded();

    // Decodes now, on the calling (main) thread, and caches as a job would; an image that cannot
    // be had gives nothing and its line on the console, never an error.
    static rt::Ref<platform::BitmapData> preloadGraphic(const std::string& key);
    static rt::Ref<platform::Sound> preloadSound(const std::string& key,
                                                 const std::optional<std::string>& folder = std::nullopt,
                                                 bool modsAllowed = true, bool beepOnNull = true);

    // Lists what the chart in PlayState::SONG needs and queues its decoding; with no chart the
    // preloader goes idle, complete at once.
    static void prepareToSong();
    // A character's sheets (or first texture-atlas sprite map) and, with a vocals prefix, its
    // own vocal track.
    static void preloadCharacter(const std::string& name, const std::optional<std::string>& vocalsPrefix = std::nullopt);
    // Appends to the image, sound and music lists.
    static void prepare(const rt::Ref<rt::Array>& images = nullptr, const rt::Ref<rt::Array>& sounds = nullptr,
                        const rt::Ref<rt::Array>& music = nullptr);
    // Expands folder entries and drops entries whose files do not exist, in all four lists.
    static void clearInvalids();
    static void clearInvalidFrom(const rt::Ref<rt::Array>& list, const std::string& prefix, const std::string& ext,
                                 const std::string& type, const std::optional<std::string>& parentFolder = std::nullopt);

private:
    // Every job given to the workers in this preparation has ended.
    static bool everyJobEnded();
    bool startModScript(const rt::Ref<OrbSprite>& barBack);
    // The dots the text shows (0 to 2); -1 before the first update.
    int32_t shownDots = -1;
    void updateEasterEgg(double elapsed);
    void releaseQuibb();
};
