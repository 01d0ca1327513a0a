/*
 * Covers the Mall stage: its scenery, the cheering lower crowd, the bobbing on beats and countdown
 * ticks, and the blackout at the end of a song. The stage changes the chart's girlfriend and, in
 * story mode, the state's endCallback while it is built, so flags and playlist are set up first.
 * Cheers are sent as events and timed by play(), which lets the tests look at the crowd just
 * before and just after a cheer runs out.
 */
#include "StageGame.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/Record.h"
#include "states/stages/Mall.h"

namespace {

class MallTest : public StageGame {
protected:
    void SetUp() override {
        StageGame::SetUp();
        for (const char* key : {"christmas/bgWalls", "christmas/bgEscalator", "christmas/christmasTree", "christmas/fgSnow"})
            still(key, 100, 10);
        sheet("christmas/upperBop", {"Upper Crowd Bob"});
        sheet("christmas/bottomBop", {"Bottom Level Boppers Idle", "Bottom Level Boppers HEY"});
        sheet("christmas/santa", {"santa idle in fear"});
        wav("mods/sounds/Lights_Shut_off.ogg");
    }
    static std::string playing(const OrbSprite& sprite) { return sprite.animation->get_curAnim()->name.value_or(""); }
    // Sends the cheer event with its time as an already parsed number; nullopt means that no time
    // was given.
    static void hey(Mall& stage, const std::string& who, std::optional<double> seconds) {
        stage.eventCalled("Hey!", who, "", std::nullopt, seconds, 0);
    }
};

TEST_F(MallTest, SceneryPerQualitySettingAndTheChristmasGirlfriend) {
    struct Row {
        double x, y, scroll, width;
    };
    // Walls, upper crowd, escalator, tree, lower crowd, snow, Santa; the sheets' first frames are 8 px wide.
    const std::vector<Row> all{{-1000, -500, 0.2, 80}, {-240, -90, 0.33, 6},  {-1100, -600, 0.3, 90},
                               {370, -250, 0.4, 100},  {-300, 140, 0.9, 8},   {-600, 700, 1, 100},
                               {-840, 150, 1, 8}};
    for (const bool low : {false, true}) {
        ClientPrefs::data->lowQuality = low;
        auto host = enterHost();
        const auto stage = BaseStage::build<Mall>();
        std::vector<Row> rows = all;
        // The end of the range is exclusive, so this drops rows 1 and 2, the upper crowd and the
        // escalator, and leaves five.
        if (low) rows.erase(rows.begin() + 1, rows.begin() + 3);
        const auto built = sprites(*host);
        ASSERT_EQ(built.size(), rows.size()) << "low " << low;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(std::make_pair(built[i]->x, built[i]->y), std::make_pair(rows[i].x, rows[i].y)) << i;
            EXPECT_EQ(built[i]->scrollFactor->x, rows[i].scroll) << i;
            EXPECT_NEAR(built[i]->width, rows[i].width, 1e-9) << i;
        }
        EXPECT_EQ(stage->upperBoppers == nullptr, low);
        EXPECT_EQ(playing(*stage->bottomBoppers), "Bottom Level Boppers Idle");
        EXPECT_EQ(playing(*stage->santa), "santa idle in fear");
        EXPECT_EQ(rt::getField(PlayState::SONG, "gfVersion"), rt::Value("gf-christmas"));
    }
}

TEST_F(MallTest, TheLowerCrowdCheersForTheGivenTimeAndIgnoresBeatsMeanwhile) {
    enterHost();
    const auto stage = BaseStage::build<Mall>();
    MallCrowd& crowd = *stage->bottomBoppers;
    // Different ways of naming the player, with spaces, capitals or a number. None of them may set
    // off the lower crowd.
    for (const char* player : {" BF ", "0", "Boyfriend"}) {
        hey(*stage, player, 0.6);
        EXPECT_EQ(playing(crowd), "Bottom Level Boppers Idle") << player;
    }
    hey(*stage, "gf", 1.5);
    EXPECT_EQ(playing(crowd), "hey");
    // Leaves 0.5 of the 1.5 seconds, so the beat and the countdown tick fall inside the cheer and
    // must not cut it short.
    play(1.0);
    stage->beatHit();
    stage->countdownTick(Countdown::GO, 3);
    EXPECT_EQ(playing(crowd), "hey");
    // A second cheer replaces the time left.
    hey(*stage, "", 0.6);
    // With 0.5 seconds left, a new cheer of 0.6 must end 0.6 from now. It still plays after 0.5
    // and is over after 0.7; had the times been added up to 1.1, the last check would still find
    // the cheer.
    play(0.5);
    EXPECT_EQ(playing(crowd), "hey");
    play(0.2);
    EXPECT_EQ(playing(crowd), "Bottom Level Boppers Idle");
    // The timer must stop at exactly zero and not run below it.
    EXPECT_EQ(crowd.heyTimer, 0);
    // Without a time the cheer lasts only until the next beat.
    hey(*stage, "gf", std::nullopt);
    stage->beatHit();
    EXPECT_EQ(playing(crowd), "Bottom Level Boppers Idle");
}

TEST_F(MallTest, CountdownTicksBobLikeBeats) {
    enterHost();
    const auto stage = BaseStage::build<Mall>();
    // Lets the bobbing animations play to their end, so that an unfinished one at frame 0
    // afterwards can only come from the tick restarting it.
    play(0.2);
    // The casts give the list one common pointer type; the sprites are of different classes.
    for (OrbSprite* s : {static_cast<OrbSprite*>(stage->upperBoppers.get()), static_cast<OrbSprite*>(stage->santa.get())})
        EXPECT_TRUE(s->animation->get_curAnim()->finished);
    stage->countdownTick(Countdown::THREE, 0);
    for (OrbSprite* s : {static_cast<OrbSprite*>(stage->upperBoppers.get()), static_cast<OrbSprite*>(stage->santa.get()),
                         static_cast<OrbSprite*>(stage->bottomBoppers.get())}) {
        EXPECT_FALSE(s->animation->get_curAnim()->finished);
        EXPECT_EQ(s->animation->get_curAnim()->curFrame, 0);
    }
}

TEST_F(MallTest, TheLightsGoOutOnlyBeforeFrostNightmareInStoryMode) {
    struct Case {
        bool story;
        std::vector<const char*> playlist;
        bool lightsOut;
    };
    // The second entry of the playlist is the song to come. Both spellings of the name must match,
    // and a playlist with nothing after the current song must be handled as no match.
    const std::vector<Case> cases{{true, {"eggnog", "Frost Nightmare"}, true},
                                  {true, {"eggnog", "frost-nightmare"}, true},
                                  {true, {"eggnog", "winter-horrorland"}, false},
                                  {true, {"eggnog"}, false},
                                  {false, {"eggnog", "frost-nightmare"}, false}};
    for (const Case& c : cases) {
        PlayState::isStoryMode = c.story;
        PlayState::storyPlaylist = rt::make<rt::Array>();
        for (const char* song : c.playlist) PlayState::storyPlaylist->push(song);
        PlayState::SONG = chartOf({4});
        auto song = enter(rt::make<PlayState>());
        PlayState::instance = song.get();
        // The blackout hides the HUD through this camera, so the state needs one before the
        // callback runs.
        song->camHUD = rt::make<OrbCamera>();
        // Set-up's countdown has marked the cutscenes seen and put the song's end there.
        PlayState::seenCutscene = false;
        // The song's end stops short of loading the next song, which this test has no chart for.
        song->transitioning = true;
        const rt::Value songEnd = song->endCallback;
        BaseStage::build<Mall>();
        // In story mode the callback is replaced whatever song comes next; the choice between
        // blackout and plain ending is made when it is called. Outside story mode the song's own
        // end stays.
        ASSERT_EQ(song->endCallback == songEnd, !c.story) << c.playlist.back();
        if (!c.story) continue;
        const size_t before = sprites(*song).size();
        rt::callValue(song->endCallback);
        EXPECT_EQ(sprites(*song).size(), before + (c.lightsOut ? 1 : 0)) << c.playlist.back();
        EXPECT_EQ(song->inCutscene, c.lightsOut) << c.playlist.back();
        EXPECT_EQ(song->camHUD->visible, !c.lightsOut) << c.playlist.back();
        // Pausing is off in both story outcomes, with or without the blackout.
        EXPECT_FALSE(song->canPause) << c.playlist.back();
        if (!c.lightsOut) continue;
        const OrbSprite& black = *sprites(*song).back();
        EXPECT_EQ(std::make_pair(black.width, black.height), std::make_pair(192.0, 144.0));
        // The blackout is still on at 1.4 seconds and has handed over by 1.6.
        play(1.4);
        EXPECT_TRUE(song->inCutscene);
        play(0.2);
        EXPECT_FALSE(song->inCutscene);
    }
    // The playlist is static, so it is emptied here to keep the last case from reaching later
    // tests.
    PlayState::storyPlaylist = rt::make<rt::Array>();
}

}  // namespace
