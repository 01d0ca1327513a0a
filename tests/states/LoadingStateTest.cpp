#include <chrono>
#include <thread>

#include "../backend/ContentTree.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/OrbSubState.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "platform/display/BitmapData.h"
#include "states/LoadingState.h"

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
        LoadingState::_loaded();
        for (rt::Ref<rt::Array>* list : {&LoadingState::imagesToPrepare, &LoadingState::soundsToPrepare,
                                         &LoadingState::musicToPrepare, &LoadingState::songsToPrepare})
            *list = rt::make<rt::Array>();
        Paths::currentTrackedAssets = rt::make<rt::StringMap>();
        Paths::currentTrackedSounds = rt::make<rt::StringMap>();
        Paths::localTrackedAssets = rt::make<rt::Array>();
        OrbG::bitmap->reset();
    }
    static rt::Ref<rt::Array> list(std::initializer_list<rt::Value> items) { return rt::make<rt::Array>(items); }
    // Runs the frame-side check until the preparation is complete, as the loading screen does.
    static bool waitUntilLoaded() {
        for (int i = 0; i < 500; ++i) {
            if (LoadingState::checkLoaded()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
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
    EXPECT_EQ(rt::Value(Paths::localTrackedAssets).toString(), "[assets/shared/sounds/scroll.ogg,assets/songs/tune/Inst.ogg]");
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

}  // namespace
