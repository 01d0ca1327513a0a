#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <thread>
#include <tuple>

#include "../backend/ContentTree.h"
#include "../orb/ErrorText.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "runtime/AddressSanitizer.h"
#include "orb/OrbSubState.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "platform/display/BitmapData.h"
#include "backend/Song.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Json.h"
#include "states/LoadingState.h"
#include "states/PlayState.h"

namespace {

using Names = std::vector<std::string>;

class LoadingStateTest : public ContentTree {
protected:
    void SetUp() override {
        ContentTree::SetUp();
        reset();
    }
    void TearDown() override {
        reset();
        ContentTree::TearDown();
    }
    static void reset() {
        PlayState::SONG = rt::Value();
        Song::loadedSongName.reset();
        LoadingState::_loaded();
        for (rt::Ref<rt::Array>* list : {&LoadingState::imagesToPrepare, &LoadingState::soundsToPrepare,
                                         &LoadingState::musicToPrepare, &LoadingState::songsToPrepare})
            *list = rt::make<rt::Array>();
        Paths::currentTrackedAssets = rt::make<rt::StringMap>();
        Paths::currentTrackedSounds = rt::make<rt::StringMap>();
        Paths::localTrackedAssets = rt::make<rt::Array>();
        OrbG::bitmap->reset();
    }
    // The chart of the song "Tune" (folder "tune") with these members besides its characters.
    static void chartOfTune(const std::string& more) {
        PlayState::SONG = rt::Json::parse(R"({"song": "Tune", "player1": "bf", "player2": "dad", "gfVersion": "gf", )" + more + "}");
        Song::loadedSongName = "Tune";
    }
    static void files(std::initializer_list<const char*> images, std::initializer_list<const char*> tracks = {}) {
        for (const char* image : images) png(std::string("mods/images/") + image + ".png");
        for (const char* track : tracks) wav(std::string("mods/") + track + ".ogg");
    }
    static std::string listed(const rt::Ref<rt::Array>& entries) { return rt::Value(entries).toString(); }
    static rt::Ref<rt::Array> list(std::initializer_list<rt::Value> items) { return rt::make<rt::Array>(items); }
    // Waits for the threads to end every queued job, with no deadline of its own (a job that
    // never ends is ended by the test's timeout), then runs the frame-side check as the loading
    // screen does: whether the preparation is complete.
    static bool waitUntilLoaded() {
        while (LoadingState::get_loaded() < LoadingState::loadMax) std::this_thread::yield();
        return LoadingState::checkLoaded();
    }
    // A PNG whose header gives a size over the engine's limit (its pixels are those of a small one):
    // the image's size fields and their checksum rewritten.
    static void oversizePng(const std::string& path) {
        png(path);
        std::string bytes = read(path);
        const auto be32 = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i) bytes[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
        };
        // Signature (8), IHDR length (4), "IHDR" (4), width, height, five bytes, CRC.
        be32(16, 16385);
        be32(20, 16385);
        uint32_t crc = 0xFFFFFFFFu;  // the PNG chunk checksum (CRC-32) of type and data
        for (size_t i = 12; i < 29; ++i) {
            crc ^= uint8_t(bytes[i]);
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        be32(29, ~crc);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    bool traced(const std::string& line) const { return std::find(traces.begin(), traces.end(), line) != traces.end(); }
};

TEST_F(LoadingStateTest, PoolLeavesTwoProcessorsAndKeepsOneWorker) {
    const std::pair<int32_t, int32_t> cases[] = {{8, 6}, {3, 1}, {2, 1}, {0, 1}, {16, 14}};
    for (const auto& [cpus, workers] : cases) EXPECT_EQ(LoadingState::poolSizeFor(cpus), workers) << cpus;
}

TEST_F(LoadingStateTest, FailingEntriesStillEndCounted) {
    for (int i = 0; i < 5; ++i) write("assets/shared/images/bad" + std::to_string(i) + ".png", "not a png");
    LoadingState::imagesToPrepare = list({"bad0", "bad1", "bad2", "bad3", "bad4"});
    LoadingState::soundsToPrepare = list({"gone0", "gone1"});
    LoadingState::songsToPrepare = list({"song/Inst", "song/Voices", "other/Inst"});
    LoadingState::startThreads();
    EXPECT_EQ(LoadingState::loadMax, 10);
    ASSERT_TRUE(waitUntilLoaded());
    EXPECT_EQ(LoadingState::get_loaded(), 10);
    EXPECT_TRUE(traced("ERROR! fail on preloading image bad3 "));
    EXPECT_TRUE(traced("SOUND NOT FOUND: sounds/gone0, PATH: null"));
    EXPECT_TRUE(traced("ERROR! fail on preloading song song/Inst "));
    EXPECT_FALSE(traced("SOUND NOT FOUND: song/Inst, PATH: songs"));
    EXPECT_EQ(Paths::currentTrackedAssets->size(), 0u);
}

// An image over the size limit is refused on a worker as an unreadable one: its own job fails,
// the count completes, the other jobs land, and the game goes on.
TEST_F(LoadingStateTest, AnImageOverTheSizeLimitFailsOnlyItsJob) {
    oversizePng("assets/shared/images/huge.png");
    png("assets/shared/images/menu.png", 0xFF00FF00);
    LoadingState::imagesToPrepare = list({"huge", "menu"});
    LoadingState::startThreads();
    ASSERT_TRUE(waitUntilLoaded());
    EXPECT_EQ(LoadingState::get_loaded(), 2);
    EXPECT_TRUE(traced("ERROR! fail on preloading image huge"));
    EXPECT_TRUE(Paths::currentTrackedAssets->exists("images/menu.png"));
    EXPECT_FALSE(Paths::currentTrackedAssets->exists("images/huge.png"));
    // Called by name on the game thread, the same refusal gives no image.
    EXPECT_EQ(LoadingState::preloadGraphic("huge"), nullptr);
}

// An image the preloader cannot have gives nothing and one line, "ERROR! fail on preloading
// image " and its key with nothing after it, however it failed: on a worker or called by name (as
// a script does), over the size limit or with a cache a script emptied.
TEST_F(LoadingStateTest, AnImageThatCannotBeHadGivesNothingAndItsLine) {
    oversizePng("assets/shared/images/huge.png");
    png("assets/shared/images/menu.png", 0xFF00FF00);
    const rt::Value loading(rt::ClassInfo::byName("states.LoadingState"));
    const rt::Value paths(rt::ClassInfo::byName("backend.Paths"));
    struct Case {
        const char* name;
        const char* key;
        bool onAWorker;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"over the size limit, on a worker", "huge", true, [] {}},
        {"over the size limit, by name", "huge", false, [] {}},
        {"the requested list a script emptied, by name", "menu", false,
         [&] { rt::setField(loading, "requestedBitmaps", rt::Value()); }},
        {"the tracked graphics a script emptied, by name", "menu", false,
         [&] { rt::setField(paths, "currentTrackedAssets", rt::Value()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        traces.clear();
        const std::string line = std::string("ERROR! fail on preloading image ") + c.key;
        c.damage();
        if (c.onAWorker) {
            LoadingState::imagesToPrepare = list({c.key});
            LoadingState::startThreads();
            EXPECT_TRUE(waitUntilLoaded());
        } else {
            rt::Value got = rt::Value(1);
            EXPECT_NO_THROW(got = rt::callMethod(loading, "preloadGraphic", std::array{rt::Value(c.key)}));
            EXPECT_TRUE(got.isNull());
        }
        EXPECT_TRUE(traced(line));
        for (const std::string& entry : traces) EXPECT_FALSE(entry.starts_with(line + ":")) << entry;
        LoadingState::requestedBitmaps = rt::make<rt::StringMap>();
        reset();
    }
}

TEST_F(LoadingStateTest, DecodedFilesLandInThePathsCaches) {
    png("assets/shared/images/menu.png", 0xFF00FF00);
    wav("assets/shared/sounds/scroll.ogg");
    wav("assets/songs/tune/Inst.ogg");
    LoadingState::imagesToPrepare = list({"menu"});
    LoadingState::soundsToPrepare = list({"scroll"});
    LoadingState::songsToPrepare = list({"tune/Inst"});
    LoadingState::startThreads();
    ASSERT_TRUE(waitUntilLoaded());
    EXPECT_TRUE(Paths::currentTrackedAssets->exists("images/menu.png"));
    EXPECT_TRUE(Paths::currentTrackedSounds->exists("assets/shared/sounds/scroll.ogg"));
    EXPECT_TRUE(Paths::currentTrackedSounds->exists("assets/songs/tune/Inst.ogg"));
    EXPECT_EQ(LoadingState::requestedBitmaps->size(), 0u);

    // Tracked already: nothing decoded again, the sound's file still counts as requested.
    const rt::Value graphic = Paths::currentTrackedAssets->get("images/menu.png");
    Paths::localTrackedAssets = rt::make<rt::Array>();
    LoadingState::startThreads();
    ASSERT_TRUE(waitUntilLoaded());
    EXPECT_EQ(Paths::currentTrackedAssets->get("images/menu.png"), graphic);
    // (the two sounds are stored in the order their decoding threads finish)
    std::vector<std::string> requested;
    for (const rt::Value& file : Paths::localTrackedAssets->items) requested.push_back(file.toString());
    std::sort(requested.begin(), requested.end());
    EXPECT_EQ(requested, Names({"assets/shared/sounds/scroll.ogg", "assets/songs/tune/Inst.ogg"}));
}

TEST_F(LoadingStateTest, EndingAPreparationLeavesItComplete) {
    LoadingState::initialThreadCompleted = false;
    EXPECT_FALSE(LoadingState::checkLoaded());
    LoadingState::_loaded();
    EXPECT_TRUE(LoadingState::checkLoaded());
    EXPECT_TRUE(LoadingState::checkLoaded());
}

TEST_F(LoadingStateTest, ClearInvalidsExpandsFoldersAndDropsMissingFiles) {
    png("assets/shared/images/props/a.png");
    png("mods/props/b.png");
    png("mods/images/props/b.png");
    write("assets/shared/images/props/notes.txt");
    wav("assets/shared/music/here.ogg");
    wav("assets/songs/tune/Voices.ogg");
    storeKnows({{"assets/shared/images/props/a.png", "IMAGE"},
                {"assets/shared/music/here.ogg", "SOUND"},
                {"assets/songs/tune/Voices.ogg", "SOUND"}});
    LoadingState::imagesToPrepare = list({"props/", "missing", rt::Value()});
    LoadingState::musicToPrepare = list({"here", "nope"});
    LoadingState::songsToPrepare = list({"tune/Voices", "tune/Inst"});
    LoadingState::clearInvalids();
    EXPECT_EQ(rt::Value(LoadingState::imagesToPrepare).toString(), "[props/a,props/b]");
    EXPECT_EQ(rt::Value(LoadingState::musicToPrepare).toString(), "[here]");
    EXPECT_EQ(rt::Value(LoadingState::songsToPrepare).toString(), "[tune/Voices]");
    EXPECT_TRUE(traced("Removed invalid music: nope"));
    EXPECT_TRUE(traced("Removed invalid images: missing"));
    EXPECT_FALSE(traced("Removed invalid images: props/"));
}

TEST_F(LoadingStateTest, PrepareAppendsToTheLists) {
    LoadingState::prepare(list({"a"}), nullptr, list({"m"}));
    LoadingState::prepare(list({"b"}));
    EXPECT_EQ(rt::Value(LoadingState::imagesToPrepare).toString(), "[a,b]");
    EXPECT_EQ(rt::Value(LoadingState::musicToPrepare).toString(), "[m]");
    EXPECT_EQ(LoadingState::soundsToPrepare->length(), 0);
}

TEST_F(LoadingStateTest, WithoutAChartThePreparationIsCompleteAtOnce) {
    LoadingState::imagesToPrepare = list({"left/over"});
    LoadingState::initialThreadCompleted = false;
    LoadingState::prepareToSong();
    EXPECT_EQ(LoadingState::imagesToPrepare->length(), 0);
    EXPECT_EQ(LoadingState::loadMax, 0);
    EXPECT_TRUE(LoadingState::checkLoaded());
}

// Skins, the song's preload file, the stage's preload map and objects, the three characters and
// the voice tracks, each kept once where the listing says so and dropped when its file is missing.
TEST_F(LoadingStateTest, ASongListsEverythingItsFilesName) {
    chartOfTune(R"("stage": "hall", "needsVoices": true, "arrowSkin": "x", "splashSkin": "s")");
    write("mods/data/tune/preload.json",
          R"({"images/always": -1, "images/never": 0, "videos/clip": -1, " sounds/boom": -1, "music/theme": -1, "music/gone": -1})");
    write("mods/stages/hall.json", R"({"preload": {"images/hallPre": -1}, "objects": [
        {"type": "sprite", "image": "wall", "filters": -1}, {"type": "animatedSprite", "image": "wall", "filters": -1},
        {"type": "square", "image": "floor", "filters": -1}], "hide_girlfriend": false})");
    write("mods/characters/bf.json", R"({"image": "bfSheet"})");
    write("mods/characters/dad.json", R"({"image": "dadA, dadB", "vocals_file": "Dad"})");
    write("mods/characters/gf.json", R"({"image": "gfSheet", "vocals_file": "Gf"})");
    files({"noteSkins/NOTE_assets", "s", "always", "never", "hallPre", "wall", "floor", "bfSheet", "dadA", "dadB", "gfSheet"},
          {"sounds/boom", "music/theme", "songs/tune/Inst", "songs/tune/Voices-Player", "songs/tune/Voices-Opponent",
           "songs/tune/Voices", "songs/tune/Voices-Dad", "songs/tune/Voices-Gf"});

    LoadingState::prepareToSong();
    EXPECT_TRUE(LoadingState::initialThreadCompleted);
    EXPECT_EQ(listed(LoadingState::imagesToPrepare), "[noteSkins/NOTE_assets,s,always,hallPre,wall,bfSheet,dadA,dadB,gfSheet]");
    EXPECT_EQ(listed(LoadingState::soundsToPrepare), "[boom]");
    EXPECT_EQ(listed(LoadingState::musicToPrepare), "[theme]");
    EXPECT_EQ(listed(LoadingState::songsToPrepare), "[tune/Inst,tune/Voices-Player,tune/Voices-Opponent,tune/Voices-Dad]");
    EXPECT_TRUE(traced("Removed invalid music: gone"));
    EXPECT_EQ(LoadingState::loadMax, 15);
    ASSERT_TRUE(waitUntilLoaded());
    EXPECT_TRUE(Paths::currentTrackedAssets->exists("images/wall.png"));
}

// Which voice tracks a song lists, by the tracks that exist and the player's own vocals file.
TEST_F(LoadingStateTest, VoiceTracksFollowTheFilesAndThePlayersOwnTrack) {
    struct Case {
        const char* player;
        std::vector<const char*> tracks;
        const char* songs;
    };
    const Case cases[] = {
        {R"({"image": "p"})", {"Voices-Player", "Voices-Opponent", "Voices"}, "[tune/Inst,tune/Voices-Player,tune/Voices-Opponent]"},
        {R"({"image": "p"})", {"Voices-Player", "Voices"}, "[tune/Inst,tune/Voices]"},
        {R"({"image": "p", "vocals_file": "Mine"})", {"Voices-Player", "Voices-Opponent", "Voices-Mine"}, "[tune/Inst,tune/Voices-Mine]"},
        {R"({"image": "p"})", {}, "[tune/Inst]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.songs);
        std::filesystem::remove_all("mods");
        chartOfTune(R"("stage": "none", "needsVoices": true)");
        write("mods/characters/bf.json", c.player);
        files({"p"}, {"songs/tune/Inst"});
        for (const char* track : c.tracks) wav(std::string("mods/songs/tune/") + track + ".ogg");
        LoadingState::prepareToSong();
        EXPECT_EQ(listed(LoadingState::songsToPrepare), c.songs);
        ASSERT_TRUE(waitUntilLoaded());
        LoadingState::_loaded();
    }
}

TEST_F(LoadingStateTest, ATextureAtlasCharacterListsItsFirstSpriteMapOnly) {
    chartOfTune(R"("stage": "none", "needsVoices": false)");
    write("mods/characters/bf.json", R"({"image": "bfAtlas"})");
    write("mods/images/bfAtlas/Animation.json", "{}");
    files({"bfAtlas/spritemap2", "bfAtlas/spritemap3"});
    LoadingState::prepareToSong();
    EXPECT_EQ(listed(LoadingState::imagesToPrepare), "[bfAtlas/spritemap2]");
}

TEST_F(LoadingStateTest, AMissingCharacterFileListsNothingForItAndTheListingEnds) {
    chartOfTune(R"("stage": "none", "needsVoices": false)");
    files({"gfSheet"});
    write("mods/characters/gf.json", R"({"image": "gfSheet"})");
    LoadingState::prepareToSong();
    EXPECT_EQ(listed(LoadingState::imagesToPrepare), "[gfSheet]");
    EXPECT_TRUE(waitUntilLoaded());
}

// A listing that fails halfway ends with what it had listed, so that nobody waits forever.
TEST_F(LoadingStateTest, AFailedListingStillCompletes) {
    chartOfTune(R"("stage": "broken", "needsVoices": false, "splashSkin": "s")");
    write("mods/stages/broken.json", "{\"preload\": [unclosed");
    files({"s"});
    LoadingState::prepareToSong();
    EXPECT_TRUE(std::any_of(traces.begin(), traces.end(),
                            [](const std::string& line) { return line.starts_with("ERROR! while preparing song: "); }));
    EXPECT_EQ(listed(LoadingState::imagesToPrepare), "[s]");
    EXPECT_TRUE(waitUntilLoaded());
}

}  // namespace

// Preparations run on the live pool, each with a lock of its own, both reachable by name while
// it runs; a pool shut down is made again.
TEST_F(LoadingStateTest, PreparationsKeepTheLivePoolEachWithItsOwnLock) {
    const rt::Value loading(LoadingState::staticClass());
    EXPECT_TRUE(rt::getProperty(loading, "threadPool").isNull()) << "idle";
    EXPECT_TRUE(rt::getProperty(loading, "mutex").isNull());
    LoadingState::soundsToPrepare = list({"gone"});
    LoadingState::startThreads();
    const rt::Value first = rt::getProperty(loading, "threadPool");
    ASSERT_TRUE(first.as<rt::FixedThreadPool>());
    EXPECT_EQ(first.as<rt::FixedThreadPool>()->size(), LoadingState::poolSizeFor(LoadingState::getCPUThreadsCount()));
    const rt::Value firstLock = rt::getProperty(loading, "mutex");
    EXPECT_TRUE(firstLock.as<rt::Mutex>());
    LoadingState::_startPool();
    LoadingState::startThreads();
    EXPECT_EQ(rt::getProperty(loading, "threadPool"), first) << "no threads made again";
    EXPECT_NE(rt::getProperty(loading, "mutex"), firstLock);
    rt::callMethod(first, "shutdown", {});
    LoadingState::startThreads();
    EXPECT_NE(rt::getProperty(loading, "threadPool"), first);
    ASSERT_TRUE(waitUntilLoaded());
    LoadingState::_loaded();
    EXPECT_TRUE(rt::getProperty(loading, "threadPool").isNull());
    EXPECT_TRUE(rt::getProperty(loading, "mutex").isNull());
    rt::setProperty(loading, "mutex", rt::Value(rt::make<rt::Mutex>()));
    EXPECT_TRUE(LoadingState::mutex);
}

// A job queued by name runs on the game thread once a worker reaches it, and ends counted.
TEST_F(LoadingStateTest, JobsQueuedByNameEndCountedAndReportFailures) {
    LoadingState::startThreads();
    int32_t calls = 0;
    const auto job = [&](rt::Value answer, bool fail) {
        return rt::Value(rt::makeFunction("job", 0, [&calls, answer, fail](std::span<const rt::Value>) {
            ++calls;
            if (fail) throw rt::Error(rt::Value("broke"));
            return answer;
        }));
    };
    LoadingState::loadMax = 3;
    const rt::Value loading(LoadingState::staticClass());
    for (const auto& [answer, fail, name] : {std::tuple{rt::Value(1), false, "fine"}, std::tuple{rt::Value(), false, "empty"},
                                            std::tuple{rt::Value(), true, "failing"}})
        rt::callMethod(loading, "initThread", std::array{job(answer, fail), rt::Value(name)});
    ASSERT_TRUE(waitUntilLoaded());
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(traced("ERROR! fail on preloading fine "));
    EXPECT_TRUE(traced("ERROR! fail on preloading empty "));
    EXPECT_TRUE(traced("ERROR! fail on preloading failing: broke"));
}

// A wait in place ends once every job given to the workers has ended, whatever a script did to
// the counts it compares; a job given to a pool a script shut down is refused.
TEST_F(LoadingStateTest, AWaitInPlaceEndsWhenNoJobIsLeftWhateverTheCounts) {
    png("assets/shared/images/menu.png");
    LoadingState::imagesToPrepare = list({"menu"});
    LoadingState::startThreads();
    const rt::Value loading(LoadingState::staticClass());
    rt::callMethod(rt::getProperty(loading, "threadPool"), "shutdown", {});
    const rt::Value job(rt::makeFunction("job", 0, [](std::span<const rt::Value>) { return rt::Value(1); }));
    EXPECT_EQ(errorOf([&] { rt::callMethod(loading, "initThread", std::array{job, rt::Value("late")}); }),
              "Thread pool is shut down");
    rt::setProperty(loading, "loadMax", 1000);
    rt::setProperty(loading, "loaded", -5);
    rt::setProperty(loading, "initialThreadCompleted", false);
    const auto next = rt::make<OrbState>();
    EXPECT_EQ(LoadingState::getNextState(next, false, false), next);
    EXPECT_TRUE(Paths::currentTrackedAssets->exists("images/menu.png"));
}

// A process forked after a preparation makes pools of its own and does not wait for the
// parent's workers.
TEST_F(LoadingStateTest, AForkedProcessPreparesOnItsOwnWorkers) {
    // A process forked from a sanitized one with threads running cannot be relied on.
    if (rt::kAddressSanitized) GTEST_SKIP() << "fork under the address sanitizer";
    wav("assets/shared/sounds/scroll.ogg");
    LoadingState::soundsToPrepare = list({"scroll"});
    LoadingState::startThreads();
    ASSERT_TRUE(waitUntilLoaded());
    const pid_t child = ::fork();
    if (child == 0) {
        LoadingState::startThreads();
        // No deadline of its own: a child that never loads is ended by the test's timeout.
        while (!LoadingState::checkLoaded()) std::this_thread::yield();
        ::_exit(0);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
