/*
 * Checks what the MallEvil stage puts into its host, and the intro it installs for one song. The
 * intro works by replacing the state's startCallback while the stage is being built, so chart,
 * song name and story flags have to be set before the build. The second test then calls that
 * callback itself and steps time through to the end of the cutscene.
 */
#include "StageGame.h"
#include "runtime/Record.h"
#include "states/stages/MallEvil.h"

namespace {

class MallEvilTest : public StageGame {
protected:
    void SetUp() override {
        StageGame::SetUp();
        for (const char* key : {"christmas/evilBG", "christmas/evilTree", "christmas/evilSnow"}) still(key, 100, 10);
        wav("mods/sounds/Lights_Turn_On.ogg");
    }
};

TEST_F(MallEvilTest, ThreeLayersAndTheChristmasGirlfriendUnlessTheChartNamesOne) {
    for (const char* named : {"", "gf-own"}) {
        auto host = enterHost();
        // Must come after entering the host and before the build, since the stage decides on the
        // name while it is built.
        rt::setField(PlayState::SONG, "gfVersion", named);
        BaseStage::build<MallEvil>();
        const auto built = sprites(*host);
        ASSERT_EQ(built.size(), 3u);
        EXPECT_EQ(std::make_pair(built[0]->x, built[0]->y), std::make_pair(-400.0, -500.0));
        // The still is 100 wide and shown at 0.8 of that; the tolerance absorbs floating-point
        // rounding.
        EXPECT_NEAR(built[0]->width, 80, 1e-9);
        EXPECT_EQ(built[0]->scrollFactor->x, 0.2);
        EXPECT_EQ(std::make_pair(built[1]->x, built[1]->y), std::make_pair(300.0, -300.0));
        EXPECT_EQ(built[1]->scrollFactor->x, 0.2);
        EXPECT_EQ(std::make_pair(built[2]->x, built[2]->y), std::make_pair(-200.0, 700.0));
        EXPECT_EQ(built[2]->scrollFactor->x, 1);
        EXPECT_EQ(rt::getField(PlayState::SONG, "gfVersion"), rt::Value(*named ? named : "gf-christmas"));
    }
}

TEST_F(MallEvilTest, TheLightsOnIntroRunsOnlyInStoryModeAndEndsInTheCountdown) {
    struct Case {
        bool story, seen;
        const char* song;
        bool intro;
    };
    // The first case meets all three conditions: story mode, cutscene not yet seen, and the right
    // song. The other three each break exactly one of them.
    for (const Case c : {Case{true, false, "frost-nightmare", true}, Case{false, false, "frost-nightmare", false},
                         Case{true, true, "frost-nightmare", false}, Case{true, false, "eggnog", false}}) {
        auto song = enter(rt::make<PlayState>());
        PlayState::instance = song.get();
        // The intro hides and shows this camera, so the bare state has to be given one.
        song->camHUD = rt::make<OrbCamera>();
        song->songName = c.song;
        PlayState::SONG = chartOf({4});
        PlayState::isStoryMode = c.story;
        PlayState::seenCutscene = c.seen;
        // Set-up has put the countdown there; the intro replaces it.
        const rt::Value countdown = song->startCallback;
        BaseStage::build<MallEvil>();
        // The callback must differ from the saved one exactly when the intro is due; otherwise the
        // countdown stays in place.
        ASSERT_EQ(!(song->startCallback == countdown), c.intro) << c.song;
        if (!c.intro) continue;
        // Counted before the intro starts, so its one extra sprite can be seen coming and going.
        const size_t layers = sprites(*song).size();
        rt::callValue(song->startCallback);
        EXPECT_TRUE(song->inCutscene);
        EXPECT_FALSE(song->camHUD->visible);
        EXPECT_EQ(OrbG::camera->zoom, 1.5);
        // Scroll is the view's top edge, so centring on y -2050 takes off half the camera's
        // height.
        EXPECT_EQ(OrbG::camera->scroll->y, -2050 - OrbG::camera->height / 2.0);
        EXPECT_EQ(sprites(*song).size(), layers + 1);
        // From here the steps add up to 0.75, 0.85, 3.15 and 3.45 seconds. The extra sprite is
        // gone by the first, the HUD returns by the second, and the cutscene ends between the last
        // two.
        play(0.75);
        EXPECT_EQ(sprites(*song).size(), layers);
        EXPECT_FALSE(song->camHUD->visible);
        play(0.1);
        EXPECT_TRUE(song->camHUD->visible);
        play(2.3);
        EXPECT_TRUE(song->inCutscene);
        play(0.3);
        EXPECT_NEAR(OrbG::camera->zoom, song->defaultCamZoom, 1e-9);
        EXPECT_FALSE(song->inCutscene);
        EXPECT_TRUE(PlayState::seenCutscene);
    }
}

}  // namespace
