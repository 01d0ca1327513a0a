/*
 * Drives the loading screen by hand through its static job counters instead of real preloading. A
 * test sets loadMax, the loaded count and initialThreadCompleted, builds a screen, then calls
 * update() with a chosen elapsed time and checks the bar, the dots, the mascot or the mod script.
 * The counters outlive a screen, so the fixture resets them around each test. Whatever should
 * affect creation has to be set before screen() is called.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "../backend/ServicesGame.h"
#include "orb/OrbState.h"
#include "orb/input/keyboard/OrbKey.h"
#include "backend/GameFiles.h"
#include "backend/Mods.h"
#include "states/LoadingState.h"

namespace {

class LoadingScreenTest : public ServicesGame {
protected:
    void SetUp() override {
        ServicesGame::SetUp();
        LoadingState::_loaded();
    }
    void TearDown() override {
        LoadingState::_loaded();
        ServicesGame::TearDown();
    }
    // Creates the screen without entering it as the game's state, so step() does not update it and
    // tests call update() themselves.
    rt::Ref<LoadingState> screen() {
        auto made = rt::make<LoadingState>(rt::make<OrbState>(), false);
        made->create();
        return made;
    }
};

// With the counters just reset no job is pending, so create() itself finishes the loading.
TEST_F(LoadingScreenTest, NothingToLoadSwitchesAtCreation) {
    const rt::Ref<LoadingState> loading = screen();
    EXPECT_TRUE(loading->dontUpdate);
    EXPECT_TRUE(loading->finishedLoading);
    EXPECT_GT(loading->barWidth, 0);
}

TEST_F(LoadingScreenTest, TheBarApproachesTheShareOfEndedJobs) {
    // Marks the listing of jobs as still running; otherwise create() would finish at once, as in
    // the test above.
    LoadingState::initialThreadCompleted = false;
    const rt::Ref<LoadingState> loading = screen();
    EXPECT_FALSE(loading->dontUpdate);

    // Still listing: nothing counted yet, and the bar keeps a finite width.
    loading->update(0.1);
    EXPECT_EQ(loading->intendedPercent, 0);
    EXPECT_TRUE(std::isfinite(loading->bar->scale->x));

    LoadingState::loadMax = 10;
    LoadingState::set_loaded(5);
    loading->update(1.0 / 15);
    EXPECT_EQ(loading->intendedPercent, 0.5);
    // The gap to the target shrinks by exp(-15 * elapsed). In 1/15 s that is exp(-1), so from 0
    // towards 0.5 the bar reaches about 0.316.
    EXPECT_NEAR(loading->curPercent, 0.5 - 0.5 * std::exp(-1.0), 1e-9);
    EXPECT_NEAR(loading->bar->scale->x, loading->barWidth * loading->curPercent, 1e-9);
    EXPECT_FALSE(loading->transitioning);

    LoadingState::set_loaded(10);
    LoadingState::initialThreadCompleted = true;
    // Completion follows the counts, not the drawn bar: easing for 0.016 s would bring it only to
    // about 0.46.
    loading->update(0.016);
    EXPECT_TRUE(loading->transitioning);
    EXPECT_TRUE(loading->finishedLoading);
    EXPECT_EQ(LoadingState::loadMax, 0);
}

// A clock a script made endless shows the first dots.
TEST_F(LoadingScreenTest, DotsCycleOnceASecond) {
    LoadingState::initialThreadCompleted = false;
    const rt::Ref<LoadingState> loading = screen();
    // The times add up to 0.1, 0.5, 0.8, 1.1 and 1.5 s; 1.1 s is 0.1 s into the next second, so
    // one dot returns.
    for (const auto& [elapsed, text] : std::vector<std::pair<double, const char*>>{
             {0.1, "Now Loading."}, {0.4, "Now Loading.."}, {0.3, "Now Loading..."}, {0.3, "Now Loading."},
             {0.4, "Now Loading.."}, {std::numeric_limits<double>::infinity(), "Now Loading."}}) {
        loading->update(elapsed);
        EXPECT_EQ(loading->loadingText->text, text) << loading->timePassed;
    }
}

TEST_F(LoadingScreenTest, WaitingInPlaceReturnsTheTargetOnceAllJobsEnded) {
    const rt::Ref<OrbState> target = rt::make<OrbState>();
    EXPECT_EQ(LoadingState::getNextState(target, false, false), target);
    EXPECT_FALSE(LoadingState::isIntrusive);
    EXPECT_NE(dynamic_cast<LoadingState*>(LoadingState::getNextState(target).get()), nullptr);
}

}  // namespace

namespace {

TEST_F(LoadingScreenTest, FiveAcceptPressesReleaseTheMascot) {
    Achievements::load();
    Controls::instance = rt::make<Controls>();
    LoadingState::initialThreadCompleted = false;
    const rt::Ref<LoadingState> loading = screen();
    // The step after each release lets the next key down count as a new press.
    for (int press = 1; press <= 5; ++press) {
        keyDown(OrbKey::ENTER);
        step();
        loading->update(0.016);
        keyUp(OrbKey::ENTER);
        step();
        EXPECT_EQ(loading->spawnedQuibb, press == 5) << press;
    }
    EXPECT_EQ(loading->pressedTimes, 5);
    // Exactly 5, so the update that sets the delay does not take its own 0.016 s off.
    EXPECT_EQ(loading->stateChangeDelay, 5);
    EXPECT_FALSE(loading->logo->visible);
    for (int i = 0; i < 3; ++i) step();
    ASSERT_TRUE(loading->quibb);
    EXPECT_TRUE(loading->quibb->visible);
    EXPECT_TRUE(Achievements::isUnlocked("quibb_easter_egg"));

    // Complete now, but the screen holds for the five seconds.
    LoadingState::initialThreadCompleted = true;
    // One elapsed second leaves 5 - 1 = 4, and the switch waits while delay remains.
    loading->update(1);
    EXPECT_FALSE(loading->transitioning);
    EXPECT_EQ(loading->stateChangeDelay, 4);
    Controls::instance = nullptr;
}

}  // namespace

namespace {

// The current mod's loading-screen script runs the screen: it sees the progress and the bar,
// hears its hooks, and one without "onCreate" is stopped for the default screen.
TEST_F(LoadingScreenTest, TheModsScriptRunsTheScreen) {
    Mods::currentModDirectory = "m";
    write("mods/m/data/LoadingScreen.hx",
          "var seen = [];\n"
          "function onCreate() { seen.push(getLoadMax()); seen.push(bar != null && barBack != null); }\n"
          "function onUpdate(e) { seen.push(getLoaded()); }\n"
          "function onDestroy() { File.saveContent('mods/m/destroyed', seen.join(',')); }\n");
    // Set before screen(), because the script's onCreate reads loadMax during create().
    LoadingState::initialThreadCompleted = false;
    LoadingState::loadMax = 4;
    LoadingState::set_loaded(1);
    rt::Ref<LoadingState> loading = screen();
    ASSERT_TRUE(loading->hscript);
    EXPECT_FALSE(loading->logo) << "the default picture is not built";
    loading->update(0.1);
    loading->destroy();
    EXPECT_FALSE(loading->hscript);
    // onCreate pushed 4 and true, the single update pushed 1, and onDestroy wrote the joined list.
    EXPECT_EQ(GameFiles::readText("mods/m/destroyed").value_or(""), "4,true,1");

    write("mods/m/data/LoadingScreen.hx", "var idle = true;\n");
    // Emptied so that the message found below can only come from the second script.
    traces.clear();
    loading = screen();
    EXPECT_FALSE(loading->hscript);
    EXPECT_TRUE(loading->logo);
    EXPECT_NE(std::find(traces.begin(), traces.end(),
                        "\"mods/m/data/LoadingScreen.hx\" contains no \"onCreate\" function, stopping script."),
              traces.end());
    Mods::currentModDirectory.clear();
}

}  // namespace
