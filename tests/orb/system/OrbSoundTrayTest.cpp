/*
 * Drives the volume tray that a game makes when it joins the stage: its place, its bars, its timed
 * slide and the saving of the volume. The tests set the shared OrbG::sound, call show() to bring
 * the tray to the top edge, then pass time either straight to update() in milliseconds or through
 * the game's frames and the fixture's `now`. Silent audio is set up before the game is made.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "../GameTeardown.h"
#include "../ManualWindow.h"
#include "../SilentAudio.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/system/ui/OrbSoundTray.h"
#include "platform/display/Bitmap.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"

namespace {

// A game on a 64 by 48 window; its tray is the one under test.
class OrbSoundTrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        useSilentAudio();
        app = manualWindow(64, 48);
        game = rt::make<OrbGame>(64, 48, InitialState(), 60, 60, true);
        game->getTimer = rt::Value(rt::makeFunction("now", 0, [this](std::span<const rt::Value>) { return rt::Value(now); }));
        app->root().addChild(game);
        // Read only after addChild, since joining the stage is what makes the tray.
        tray = game->soundTray;
    }
    void TearDown() override {
        // The tests write volume and mute into the shared sound front end, so both are put back
        // before the game is ended.
        OrbG::sound->volume = 1;
        OrbG::sound->muted = false;
        endGame();
    }

    // A bar counts as lit at an alpha of exactly 1; each comparison adds 0 or 1.
    int32_t litBars() const {
        int32_t lit = 0;
        for (const rt::Value& bar : tray->_bars->items) lit += bar.as<platform::Bitmap>()->alpha() == 1;
        return lit;
    }

    std::unique_ptr<platform::Application> app;
    rt::Ref<OrbGame> game;
    rt::Ref<OrbSoundTray> tray;
    int32_t now = 0;
};

TEST_F(OrbSoundTrayTest, JoiningTheStageMakesTheTrayHiddenAboveTheWindowOverTheCursor) {
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(game->getChildIndex(tray.get()), game->numChildren() - 1);
    EXPECT_EQ(game->getChildIndex(game->_inputContainer.get()), game->numChildren() - 2);
    EXPECT_FALSE(tray->visible);
    EXPECT_FALSE(tray->active);
    EXPECT_EQ(tray->y, -tray->height());
    EXPECT_EQ(tray->_bars->length(), 10);
    // Centred in the window at twice its 80 pixels: (64 - 160) / 2.
    EXPECT_EQ(tray->x, -48);
    // A wrong scale is set on purpose, to show that a resize, even to the same size, sets it back
    // to 2.
    tray->scaleX = 1;
    game->resizeGame(64, 48);
    EXPECT_EQ(tray->scaleX, 2);
}

TEST_F(OrbSoundTrayTest, ShowLightsATenthOfVolumePerBarRoundedHalfUp) {
    struct Case {
        double volume;
        bool muted;
        int32_t lit;
    };
    // 0.35 is 3.5 tenths and lights 4 bars, 0.34 is 3.4 and lights 3; mute lights none even at
    // full volume.
    for (const Case c : {Case{0.35, false, 4}, Case{0.34, false, 3}, Case{1, false, 10}, Case{1, true, 0}}) {
        OrbG::sound->volume = c.volume;
        OrbG::sound->muted = c.muted;
        tray->show();
        EXPECT_EQ(litBars(), c.lit) << c.volume << " " << c.muted;
        EXPECT_EQ(tray->y, 0);
        EXPECT_TRUE(tray->visible && tray->active);
    }
}

// A NaN volume is ignored; whatever number the volume holds, the tray lights 0 to 10 bars.
TEST_F(OrbSoundTrayTest, ANaNVolumeIsIgnoredAndTheBarsStayInRange) {
    OrbG::sound->set_volume(0.5);
    // The setter returns the volume in force, so a refused NaN gives back the earlier 0.5.
    EXPECT_EQ(OrbG::sound->set_volume(std::nan("")), 0.5);
    EXPECT_EQ(OrbG::sound->volume, 0.5);
    struct Case {
        double volume;
        int32_t lit;
    };
    for (const Case c : {Case{std::nan(""), 0}, Case{1e300, 10}, Case{-1e300, 0}, Case{HUGE_VAL, 10}}) {
        // Written into the field, because set_volume would not let the NaN through. Ten times
        // 1e300 is far beyond an int32_t, so the count has to be limited before it becomes an
        // integer.
        OrbG::sound->volume = c.volume;
        tray->show();
        EXPECT_EQ(litBars(), c.lit) << c.volume;
    }
}

// With 16 ms frames the tray waits 63 frames at the top edge, slides up for two seconds and,
// once hidden, writes the master mute and volume into the bound engine save.
TEST_F(OrbSoundTrayTest, WaitsSlidesAwayAndSavesTheVolume) {
    // A writable array, as mkdtemp puts the folder's real name over the six X's.
    char folder[] = "/tmp/orbtray-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const char* dataHome = getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string previous = dataHome ? dataHome : "";
    setenv("XDG_DATA_HOME", folder, 1);
    OrbG::save->bind("tray");
    OrbG::sound->volume = 0.5;
    tray->show();
    // 63 frames of 16 ms are 1008 ms, so the one-second wait runs out within the last of them; the
    // tray first moves in the update after it.
    for (int i = 0; i < 63; ++i) tray->update(16);
    EXPECT_EQ(tray->y, 0);
    // The limit of 200 ends the loop if the tray never goes inactive; two seconds of 16 ms frames
    // need 125.
    int slideFrames = 0;
    while (tray->active && slideFrames < 200) tray->update(16), ++slideFrames;
    EXPECT_NEAR(slideFrames, 125, 1);
    EXPECT_FALSE(tray->visible);
    EXPECT_LE(tray->y, -tray->height());
    EXPECT_EQ(rt::getField(OrbG::save->get_data(), "mute"), rt::Value(false));
    EXPECT_EQ(rt::getField(OrbG::save->get_data(), "volume"), rt::Value(0.5));
    OrbG::save->erase();
    OrbG::save->destroy();
    std::filesystem::remove_all(folder);
    if (previous.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", previous.c_str(), 1);
}

// The game hands the tray each frame's real time while it is active, paused game or not.
TEST_F(OrbSoundTrayTest, GameUpdatesTheActiveTrayEvenWhilePausedByFocusLoss) {
    // A first frame gives the game a time to measure from, so the next one counts 250 ms and takes
    // the timer from 1 to 0.75.
    game->onEnterFrame();
    tray->show();
    game->onFocusLost();
    now += 250;
    game->onEnterFrame();
    EXPECT_DOUBLE_EQ(tray->_timer, 0.75);
    game->onFocus();
}

TEST_F(OrbSoundTrayTest, ReachableByName) {
    const rt::Value byName = rt::ClassInfo::byName("orb.system.ui.OrbSoundTray")->construct({});
    ASSERT_NE(byName.as<OrbSoundTray>(), nullptr);
    // These names are looked up as strings at run time, so renaming a member without its reflected
    // name shows up here and not in the build.
    for (const char* name : {"active", "_timer", "_bars", "_width", "_defaultScale", "volumeUpSound", "volumeDownSound",
                             "silent", "show", "update", "screenCenter"})
        EXPECT_TRUE(rt::hasField(byName, name)) << name;
    EXPECT_EQ(rt::getField(byName, "volumeUpSound"), rt::Value("orb/sounds/beep"));
}

}  // namespace
