/*
 * Checks the spooky stage's scenery, its lightning and its story intro. The lightning is tested
 * twice: once through beats, against a second generator with the same seed, and once by calling
 * the strike directly to see its effects under different settings. The intro test uses a play
 * state instead of the song host, since the scene hangs on the song name, story mode and the seen
 * flag, all of which must be set before the stage is built.
 */
#include "StageGame.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "states/stages/Spooky.h"

namespace {

class SpookyTest : public StageGame {
protected:
    void SetUp() override {
        StageGame::SetUp();
        sheet("halloween_bg", {"mansion bg0", "mansion bg lightning strike"});
        still("halloween_bg_low");
        // Two sounds, matching the 1 to 2 roll that each strike makes.
        wav("mods/sounds/thunder_1.ogg");
        wav("mods/sounds/thunder_2.ogg");
    }
    static std::string animOf(const Character& c) { return c.getAnimationName().value_or(""); }
};

TEST_F(SpookyTest, SceneryPerQualitySetting) {
    for (const bool low : {false, true}) {
        ClientPrefs::data->lowQuality = low;
        auto host = enterHost();
        const auto stage = BaseStage::build<Spooky>();
        stage->createPost();
        const auto built = sprites(*host);
        // Only the background and the white flash sprite, in that order, so the flash draws over
        // the background.
        ASSERT_EQ(built.size(), 2u);
        const BGSprite& bg = *stage->halloweenBG;
        EXPECT_EQ(built[0], &bg);
        EXPECT_EQ(std::make_pair(bg.x, bg.y), std::make_pair(-200.0, -100.0));
        // Low quality loads the still image, which has neither animation; code that plays one must
        // allow for that.
        EXPECT_EQ(bg.animation->exists("mansion bg0"), !low);
        EXPECT_EQ(bg.animation->exists("mansion bg lightning strike"), !low);
        if (!low) {
            EXPECT_EQ(bg.animation->get_curAnim()->name, "mansion bg0");
        }

        const BGSprite& white = *stage->halloweenWhite;
        EXPECT_EQ(built[1], &white);
        EXPECT_EQ(std::make_pair(white.x, white.y), std::make_pair(-800.0, -400.0));
        EXPECT_EQ(std::make_pair(white.width, white.height), std::make_pair(128.0, 96.0));
        EXPECT_EQ(white.scrollFactor->x, 0);
        EXPECT_EQ(white.alpha, 0);
        EXPECT_EQ(white.blend, platform::BlendMode::ADD);
    }
}

// The strikes follow the generator: a roll every beat, then a sound and an offset per strike.
TEST_F(SpookyTest, LightningStrikesFollowTheSeededRollsAndTheBeatGap) {
    enterHost();
    const auto stage = BaseStage::build<Spooky>();
    stage->createPost();
    // Seeded after the stage is built, so that draws made while building cannot shift the sequence
    // away from the replay.
    OrbG::random->set_initialSeed(2024);
    OrbRandom replay(2024);
    std::vector<int32_t> expected, struck;
    // With no strike yet, last 0 and offset 8 make beat 9 the earliest possible strike.
    int32_t last = 0, offset = 8;
    for (int32_t beat = 1; beat <= 400; ++beat) {
        // The roll stands first in the condition because it is drawn on every beat, even when the
        // gap is too short. Swapping the two operands would skip draws and put the replay out of
        // step with the stage.
        if (replay.float_(0, 100) < 10 && beat > last + offset) {
            // The result is unused, but the draw must happen: it stands for the choice of sound,
            // which comes before the offset in the sequence.
            replay.int_(1, 2);
            last = beat;
            // The next strike needs more than this many beats: after one at beat 20 with offset
            // 10, beat 30 is still too early and 31 is the first allowed.
            offset = replay.int_(8, 24);
            expected.push_back(beat);
        }
        stage->curBeat = beat;
        stage->beatHit();
        if (stage->lightningStrikeBeat == beat) struck.push_back(beat);
        // Compared on every beat, so the test stops where the sequences first part.
        ASSERT_EQ(stage->lightningOffset, offset) << beat;
    }
    EXPECT_EQ(struck, expected);
    // Guards against two empty or nearly empty lists passing as equal.
    ASSERT_GE(struck.size(), 5u);
    EXPECT_GE(struck.front(), 9);
}

TEST_F(SpookyTest, AStrikeScaresZoomsAndFlashesAsTheSettingsAllow) {
    struct Case {
        bool flashing, camZooms, lowQuality;
    };
    for (const Case c : {Case{true, true, false}, Case{false, false, true}}) {
        ClientPrefs::data->flashing = c.flashing;
        ClientPrefs::data->camZooms = c.camZooms;
        ClientPrefs::data->lowQuality = c.lowQuality;
        // The girlfriend has no "scared" animation.
        auto host = enterHost({"boyfriend", "dad"});
        const auto stage = BaseStage::build<Spooky>();
        stage->createPost();
        const double zoom = OrbG::camera->zoom;
        // The strike is called directly, without a roll, and records the current beat as its own.
        stage->curBeat = 12;
        stage->lightningStrikeShit();
        EXPECT_EQ(stage->lightningStrikeBeat, 12);
        EXPECT_EQ(animOf(*host->boyfriend), "scared");
        EXPECT_EQ(animOf(*host->dad), "scared");
        // A character without the "scared" animation keeps the one it was playing.
        EXPECT_EQ(animOf(*host->gf), "idle");
        if (!c.lowQuality) {
            EXPECT_EQ(stage->halloweenBG->animation->get_curAnim()->name, "mansion bg lightning strike");
        }
        EXPECT_NEAR(OrbG::camera->zoom, zoom + (c.camZooms ? 0.015 : 0), 1e-9);
        EXPECT_NEAR(host->camHUD->zoom, 1 + (c.camZooms ? 0.03 : 0), 1e-9);
        EXPECT_EQ(stage->halloweenWhite->alpha, c.flashing ? 0.4 : 0);
        play(0.5);
        // The flash is over 0.4 s after the strike; the zooms ease back to rest.
        EXPECT_EQ(stage->halloweenWhite->alpha, 0);
        // The products pick one of two values: with camera zooms on, the camera settles at the
        // host's default zoom; with them off, it stays at the zoom read before the strike.
        EXPECT_NEAR(OrbG::camera->zoom, host->defaultCamZoom * (c.camZooms ? 1 : 0) + zoom * (c.camZooms ? 0 : 1), 1e-6);
        EXPECT_NEAR(host->camHUD->zoom, 1, 1e-6);
    }
}

TEST_F(SpookyTest, ThePhantomSceneRunsOnlyInStoryModeAndEndsInTheCountdown) {
    struct Case {
        bool story, seen;
        const char* song;
        bool scene;
    };
    // One case has all the conditions met; each of the others breaks a single one: no story mode,
    // scene already seen, another song.
    for (const Case c : {Case{true, false, "phantom", true}, Case{false, false, "phantom", false},
                         Case{true, true, "phantom", false}, Case{true, false, "spookeez", false}}) {
        // This local hides the fixture's play method, hence the `this->play` calls below.
        auto play = enter(rt::make<PlayState>());
        PlayState::instance = play.get();
        play->camHUD = rt::make<OrbCamera>();
        play->songName = c.song;
        PlayState::isStoryMode = c.story;
        PlayState::seenCutscene = c.seen;
        BaseStage::build<Spooky>();
        ASSERT_EQ(!play->startCallback.isNull(), c.scene) << c.song;
        if (!c.scene) continue;
        const size_t before = sprites(*play).size();
        rt::callValue(play->startCallback);
        EXPECT_TRUE(play->inCutscene);
        EXPECT_FALSE(play->camHUD->visible);
        // The scene adds a single sprite, which must be gone again at the end.
        EXPECT_EQ(sprites(*play).size(), before + 1);
        this->play(1.0);
        EXPECT_TRUE(play->inCutscene);
        this->play(0.2);
        EXPECT_TRUE(PlayState::seenCutscene);
        EXPECT_FALSE(play->inCutscene);
        EXPECT_TRUE(play->camHUD->visible);
        EXPECT_EQ(sprites(*play).size(), before);
    }
}

}  // namespace
