#include "states/LoadingState.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "backend/GameFiles.h"
#include "backend/GameLog.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "backend/Language.h"
#include "backend/Paths.h"
#include "backend/StageData.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/system/OrbAssets.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "platform/assets/Assets.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/ScriptErrand.h"

namespace {

// One file to bring into the caches. The main thread fills in where it is; a worker fills in
// the decoded data of a file on disk.
struct Job {
    bool image = false;
    std::string description;
    std::string key;
    std::string requestKey;
    std::string file;
    std::optional<std::string> folder;
    bool beepOnNull = true;
    bool tracked = false;
    bool onDisk = false;
    rt::Ref<platform::BitmapData> bitmap;
    rt::Ref<platform::Sound> sound;
    // A job given to `initThread`, called by the main thread instead of a file's decoding.
    rt::Value call;
    // What the decoding raised on the worker, reported by the main thread; empty when nothing.
    std::optional<std::string> error;
    // The script whose work queued it ended first: it gives nothing, and the game decodes the
    // file itself when it needs it.
    bool stopped = false;
};

// The jobs of one preparation: the count of ended jobs and the jobs waiting for the main thread.
struct Run {
    // A later preparation replaced this one: its jobs still queued end without decoding, since
    // nobody takes their results.
    std::atomic<bool> abandoned{false};
    // Jobs ended: `loaded` as scripts see and set it, `ended` as only the workers count it.
    std::atomic<int32_t> loaded{0};
    std::atomic<int32_t> ended{0};
    // Jobs given to the workers (main thread only).
    int32_t queued = 0;
    std::vector<Job> finished;
};

// Guards every run's `finished` list; one lock for the program's life, so that the workers
// never depend on what scripts do with `LoadingState.mutex`.
std::mutex finishedLock;
std::shared_ptr<Run> currentRun = std::make_shared<Run>();

Job imageJob(const std::string& key) {
    Job job;
    job.image = true;
    job.key = key;
    job.description = "image " + key;
    job.requestKey = Language::getFileTranslation("images/" + key);
    if (job.requestKey.find('.') == std::string::npos) job.requestKey += ".png";
    job.tracked = rt::deref(Paths::currentTrackedAssets).exists(job.requestKey);
    if (!job.tracked) {
        job.file = Paths::getPath(job.requestKey, "IMAGE");
        job.onDisk = GameFiles::exists(job.file);
    }
    return job;
}

Job soundJob(const std::string& key, const std::optional<std::string>& folder, bool modsAllowed, bool beepOnNull,
             std::string description) {
    Job job;
    job.key = key;
    job.folder = folder;
    job.beepOnNull = beepOnNull;
    job.description = std::move(description);
    job.file = Paths::getPath(Language::getFileTranslation(key) + "." + Paths::SOUND_EXT, "SOUND", folder, modsAllowed);
    job.tracked = rt::deref(Paths::currentTrackedSounds).exists(job.file);
    job.onDisk = !job.tracked && GameFiles::exists(job.file);
    return job;
}

// Worker side: reading and decoding only.
void decode(Job& job) {
    if (job.tracked || !job.onDisk) return;
    if (job.image) job.bitmap = platform::BitmapData::fromFile(job.file);
    else job.sound = platform::Sound::fromFile(job.file);
}

// An image that cannot be had for any reason but a missing file: its one line, and no bitmap.
rt::Ref<platform::BitmapData> imageFailed(const std::string& key) {
    GameLog::trace("ERROR! fail on preloading image " + key);
    return nullptr;
}

rt::Ref<platform::BitmapData> storeImage(Job& job) {
    try {
        if (job.tracked) {
            const auto* graphic = Paths::currentTrackedAssets->get(job.requestKey).as<OrbGraphic>();
            return graphic ? graphic->bitmap : nullptr;
        }
        if (!job.onDisk) {
            if (!platform::Assets::exists(job.file, "IMAGE")) {
                GameLog::trace("no such image " + job.key + " exists");
                return nullptr;
            }
            job.bitmap = platform::Assets::getBitmapData(job.file);
        }
        if (!job.bitmap) return imageFailed(job.key);
        LoadingState::requestedBitmaps->set(job.file, rt::Value(job.bitmap));
        LoadingState::originalBitmapKeys->set(job.file, rt::Value(job.requestKey));
        return job.bitmap;
    } catch (const rt::Error&) {
        return imageFailed(job.key);
    }
}

rt::Ref<platform::Sound> storeSound(Job& job) {
    rt::StringMap& sounds = rt::deref(Paths::currentTrackedSounds);
    if (!sounds.exists(job.file)) {
        if (!job.onDisk && platform::Assets::exists(job.file, "SOUND")) job.sound = platform::Assets::getSound(job.file);
        if (job.sound) {
            sounds.set(job.file, rt::Value(job.sound));
        } else if (job.beepOnNull) {
            // Missing, or on disk but not decodable: the beep stands in and nothing is cached.
            const std::string message = "SOUND NOT FOUND: " + job.key + ", PATH: " + job.folder.value_or("null");
            GameLog::trace(message);
            if (OrbG::log) OrbG::log->error(rt::Value(message));
            return OrbAssets::getSound("orb/sounds/beep");
        }
    }
    rt::deref(Paths::localTrackedAssets).push(job.file);
    return rt::Ref<platform::Sound>(sounds.get(job.file).as<platform::Sound>());
}

// The text of the exception being handled, for the preloader's report.
std::string raisedText() {
    try {
        throw;
    } catch (const rt::Error& error) {
        return error.value().toString();
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}

// Main thread: the job's result into the caches, and its report.
void store(Job& job) {
    if (job.stopped) {
        GameLog::trace("Stopped preloading " + job.description + ": the script that asked for it ended");
        return;
    }
    if (job.error) {
        GameLog::trace("ERROR! fail on preloading " + job.description + ": " + *job.error);
        return;
    }
    if (!job.call.isNull()) {
        try {
            if (rt::callValue(job.call, std::span<const rt::Value>()).isNull())
                GameLog::trace("ERROR! fail on preloading " + job.description + " ");
        } catch (const rt::Error& error) {
            GameLog::trace("ERROR! fail on preloading " + job.description + ": " + error.value().toString());
        }
        return;
    }
    const bool found = job.image ? static_cast<bool>(storeImage(job)) : static_cast<bool>(storeSound(job));
    if (!found) GameLog::trace("ERROR! fail on preloading " + job.description + " ");
}

// Any thread: the job handed to the main thread, and counted as ended.
void finish(Run& run, Job job) {
    {
        std::lock_guard lock(finishedLock);
        run.finished.push_back(std::move(job));
    }
    run.loaded.fetch_add(1, std::memory_order_release);
    run.ended.fetch_add(1, std::memory_order_release);
}

void queue(Job job) {
    std::shared_ptr<Run> run = currentRun;
    const std::string description = job.description;
    rt::deref(LoadingState::threadPool)
        .run(
            [run, job = std::move(job)]() mutable {
                // A file that cannot be decoded (too large an image, a broken sound) fails its own
                // job: the main thread reports it, and the count and the other jobs go on.
                try {
                    if (!run->abandoned.load(std::memory_order_acquire) && !rt::ScriptErrand::stopRequested()) decode(job);
                } catch (...) {
                    job.bitmap = nullptr;
                    job.sound = nullptr;
                    // An image's failure is said by its own line, as that of an unreadable one.
                    if (!job.image) job.error = raisedText();
                }
                // What a stopped decoding made, whole or not, is never cached.
                if (rt::ScriptErrand::stopRequested()) {
                    job.bitmap = nullptr;
                    job.sound = nullptr;
                    job.error.reset();
                    job.stopped = true;
                }
                finish(*run, std::move(job));
            },
            // Dropped as the script whose work queued it ended: it ends counted, giving nothing.
            [run, description] {
                Job stopped;
                stopped.description = description;
                stopped.stopped = true;
                finish(*run, std::move(stopped));
            });
    ++run->queued;
}

int32_t entryCount(const rt::Ref<rt::Array>& list) { return list ? list->length() : 0; }

// A new preparation's count and results; the one before is abandoned.
void beginRun() {
    currentRun->abandoned.store(true, std::memory_order_release);
    currentRun = std::make_shared<Run>();
}

}  // namespace

int32_t LoadingState::loadMax = 0;
rt::Ref<rt::FixedThreadPool> LoadingState::threadPool;
rt::Ref<rt::Mutex> LoadingState::mutex;
bool LoadingState::isIntrusive = false;
rt::Ref<rt::Array> LoadingState::imagesToPrepare = rt::make<rt::Array>();
rt::Ref<rt::Array> LoadingState::soundsToPrepare = rt::make<rt::Array>();
rt::Ref<rt::Array> LoadingState::musicToPrepare = rt::make<rt::Array>();
rt::Ref<rt::Array> LoadingState::songsToPrepare = rt::make<rt::Array>();
rt::Ref<rt::StringMap> LoadingState::requestedBitmaps = rt::make<rt::StringMap>();
rt::Ref<rt::StringMap> LoadingState::originalBitmapKeys = rt::make<rt::StringMap>();
bool LoadingState::initialThreadCompleted = true;
bool LoadingState::dontPreloadDefaultVoices = false;

int32_t LoadingState::get_loaded() { return currentRun->loaded.load(std::memory_order_acquire); }

int32_t LoadingState::set_loaded(int32_t value) {
    currentRun->loaded.store(value);
    return value;
}

void LoadingState::loadNextDirectory() {
    const std::optional<std::string> chosen = std::exchange(StageData::forceNextDirectory, std::nullopt);
    const std::string folder = chosen && !chosen->empty() ? *chosen : "shared";
    Paths::setCurrentLevel(folder);
    GameLog::trace("Setting asset folder to " + folder);
}

int32_t LoadingState::getCPUThreadsCount() { return rt::FixedThreadPool::hardwareThreads(); }

int32_t LoadingState::poolSizeFor(int32_t cpuThreads) { return std::max(1, cpuThreads - 2); }

void LoadingState::_startPool() {
    if (threadPool && !threadPool->isShutDown()) return;
    threadPool = rt::make<rt::FixedThreadPool>(poolSizeFor(getCPUThreadsCount()));
}

void LoadingState::startThreads() {
    mutex = rt::make<rt::Mutex>();
    beginRun();
    loadMax = entryCount(imagesToPrepare) + entryCount(soundsToPrepare) + entryCount(musicToPrepare) +
              entryCount(songsToPrepare);
    _threadFunc();
}

void LoadingState::_threadFunc() {
    _startPool();
    const auto each = [](const rt::Ref<rt::Array>& list, auto&& queueEntry) {
        if (list)
            for (const rt::Value& entry : list->items) queueEntry(entry.toString());
    };
    each(soundsToPrepare, [](const std::string& e) { queue(soundJob("sounds/" + e, std::nullopt, true, true, "sound " + e)); });
    each(musicToPrepare, [](const std::string& e) { queue(soundJob("music/" + e, std::nullopt, true, true, "music " + e)); });
    each(songsToPrepare, [](const std::string& e) { queue(soundJob(e, "songs", true, false, "song " + e)); });
    each(imagesToPrepare, [](const std::string& e) { queue(imageJob(e)); });
}

void LoadingState::initThread(const rt::Value& job, const std::string& description) {
    Job queued;
    queued.call = job;
    queued.description = description;
    queue(std::move(queued));
}

bool LoadingState::everyJobEnded() { return currentRun->ended.load(std::memory_order_acquire) >= currentRun->queued; }

bool LoadingState::checkLoaded() {
    // Read before taking the results: every job counted here has handed its result over.
    const int32_t ended = get_loaded();
    std::vector<Job> finished;
    {
        std::lock_guard lock(finishedLock);
        finished.swap(currentRun->finished);
    }
    for (Job& job : finished) store(job);

    for (const auto& [file, bitmap] : rt::deref(requestedBitmaps).entries()) {
        auto* pixels = bitmap.as<platform::BitmapData>();
        const std::string key = originalBitmapKeys->get(file).toString();
        if (!pixels || !Paths::cacheBitmap(key, std::nullopt, rt::Ref<platform::BitmapData>(pixels), false))
            GameLog::trace("failed to cache image " + file);
    }
    rt::deref(requestedBitmaps).clear();
    rt::deref(originalBitmapKeys).clear();
    return ended >= loadMax && initialThreadCompleted;
}

void LoadingState::_loaded() {
    beginRun();
    loadMax = 0;
    initialThreadCompleted = true;
    isIntrusive = false;
    OrbTransitionableState::skipNextTransIn = true;  // the next state opens without its fade-in
    if (threadPool) threadPool->shutdown();
    threadPool = nullptr;
    mutex = nullptr;
}

rt::Ref<platform::BitmapData> LoadingState::preloadGraphic(const std::string& key) {
    Job job;
    try {
        job = imageJob(key);
        decode(job);
    } catch (const std::exception&) {
        // A script's error (a cache it emptied) or a decode that failed.
        return imageFailed(key);
    }
    return storeImage(job);
}

rt::Ref<platform::Sound> LoadingState::preloadSound(const std::string& key, const std::optional<std::string>& folder,
                                                    bool modsAllowed, bool beepOnNull) {
    Job job = soundJob(key, folder, modsAllowed, beepOnNull, "");
    decode(job);
    return storeSound(job);
}

RT_REFLECT(LoadingState, "states.LoadingState", MusicBeatState) {
    r.construct([](rt::Args a) { return rt::make<LoadingState>(rt::Ref<OrbState>(a.object<OrbState>(0)), a.flag(1)); });
    r.field("target", &LoadingState::target);
    r.field("stopMusic", &LoadingState::stopMusic);
    r.field("dontUpdate", &LoadingState::dontUpdate);
    r.field("barGroup", &LoadingState::barGroup);
    r.field("bar", &LoadingState::bar);
    r.field("barWidth", &LoadingState::barWidth);
    r.field("intendedPercent", &LoadingState::intendedPercent);
    r.field("curPercent", &LoadingState::curPercent);
    r.field("stateChangeDelay", &LoadingState::stateChangeDelay);
    r.field("logo", &LoadingState::logo);
    r.field("quibb", &LoadingState::quibb);
    r.field("loadingText", &LoadingState::loadingText);
    r.field("timePassed", &LoadingState::timePassed);
    r.field("shakeFl", &LoadingState::shakeFl);
    r.field("shakeMult", &LoadingState::shakeMult);
    r.field("isSpinning", &LoadingState::isSpinning);
    r.field("spawnedQuibb", &LoadingState::spawnedQuibb);
    r.field("pressedTimes", &LoadingState::pressedTimes);
    r.field("hscript", &LoadingState::hscript);
    r.field("transitioning", &LoadingState::transitioning);
    r.field("finishedLoading", &LoadingState::finishedLoading);
    r.method("create", &LoadingState::create);
    r.method("update", &LoadingState::update);
    r.method("destroy", &LoadingState::destroy);
    r.method("onLoad", &LoadingState::onLoad);
    r.method("addBehindBar", &LoadingState::addBehindBar);
    r.staticMethod("getNextState", &LoadingState::getNextState, {false, true});
    r.staticMethod("loadAndSwitchState", &LoadingState::loadAndSwitchState, {false, true});
    r.staticMethod("loadNextDirectory", &LoadingState::loadNextDirectory);
    r.staticProperty("loaded", &LoadingState::get_loaded, &LoadingState::set_loaded);
    r.staticField("loadMax", &LoadingState::loadMax);
    r.staticField("threadPool", &LoadingState::threadPool);
    r.staticField("mutex", &LoadingState::mutex);
    r.staticField("isIntrusive", &LoadingState::isIntrusive);
    r.staticField("imagesToPrepare", &LoadingState::imagesToPrepare);
    r.staticField("soundsToPrepare", &LoadingState::soundsToPrepare);
    r.staticField("musicToPrepare", &LoadingState::musicToPrepare);
    r.staticField("songsToPrepare", &LoadingState::songsToPrepare);
    r.staticField("requestedBitmaps", &LoadingState::requestedBitmaps);
    r.staticField("originalBitmapKeys", &LoadingState::originalBitmapKeys);
    r.staticField("initialThreadCompleted", &LoadingState::initialThreadCompleted);
    r.staticField("dontPreloadDefaultVoices", &LoadingState::dontPreloadDefaultVoices);
    r.staticMethod("startThreads", &LoadingState::startThreads);
    r.staticMethod("_startPool", &LoadingState::_startPool);
    r.staticMethod("_threadFunc", &LoadingState::_threadFunc);
    r.staticMethod("initThread", &LoadingState::initThread);
    r.staticMethod("preloadGraphic", &LoadingState::preloadGraphic);
    r.staticMethod("preloadSound", &LoadingState::preloadSound, {rt::Value(), true, true});
    r.staticMethod("checkLoaded", &LoadingState::checkLoaded);
    r.staticMethod("_loaded", &LoadingState::_loaded);
    r.staticMethod("getCPUThreadsCount", &LoadingState::getCPUThreadsCount);
    r.staticMethod("prepare", &LoadingState::prepare, {rt::Value(), rt::Value(), rt::Value()});
    r.staticMethod("clearInvalids", &LoadingState::clearInvalids);
    r.staticMethod("clearInvalidFrom", &LoadingState::clearInvalidFrom, {rt::Value()});
    r.staticMethod("prepareToSong", &LoadingState::prepareToSong);
    r.staticMethod("preloadCharacter", &LoadingState::preloadCharacter, {rt::Value()});
}
