/*
 * Builds the school stage on a host and checks what it adds, starts and hands over. The scenery
 * test runs on a plain song host, while the others use a play state, because the stage replaces
 * that state's start callback in story mode. The intro tests put the dialogue files and song in
 * place before building, then run the callback by hand and step the clock through the fades.
 */
#include "SchoolGame.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "states/stages/School.h"

namespace {

class SchoolTest : public SchoolGame {};

TEST_F(SchoolTest, SceneryPerQualitySetting) {
    // Expected values of one sprite, in the order the stage adds them; `always` marks the ones low
    // quality keeps. Widths are after scaling: the 8 px frames of the girls come out at 48, six
    // times wider, just as the 20 px sky comes out at 120.
    struct Row {
        const char* what;
        double x, y, scrollX, scrollY, width;
        const char* anim;
        bool always;
    };
    // The sky is 20 px wide: W = 120.
    const std::vector<Row> rows{{"sky", 0, 0, 0.1, 0.1, 120, "", true},
                                {"school", -200, 0, 0.6, 0.9, 120, "", true},
                                {"street", -200, 0, 0.95, 0.95, 120, "", true},
                                {"treesBack", -30, 130, 0.9, 0.9, 96, "", false},
                                {"trees", -580, -800, 0.85, 0.85, 168, "treeLoop", true},
                                {"petals", -200, -40, 0.85, 0.85, 120, "PETALS ALL", false},
                                {"girls", -100, 190, 0.9, 0.9, 48, "danceLeft", false}};
    for (const bool low : {false, true}) {
        ClientPrefs::data->lowQuality = low;
        auto host = enterHost();
        const auto stage = BaseStage::build<School>();
        const auto built = sprites(*host);
        // Walks the built sprites apart from the rows, since low quality skips rows: the trees are
        // row 4 in both passes but sprite 3 when treesBack is left out.
        size_t at = 0;
        for (const Row& row : rows) {
            if (low && !row.always) continue;
            ASSERT_LT(at, built.size());
            const OrbSprite& sprite = *built[at++];
            EXPECT_EQ(sprite.x, row.x) << row.what;
            EXPECT_EQ(sprite.y, row.y) << row.what;
            EXPECT_EQ(sprite.scrollFactor->x, row.scrollX) << row.what;
            EXPECT_EQ(sprite.scrollFactor->y, row.scrollY) << row.what;
            EXPECT_NEAR(sprite.width, row.width, 1e-9) << row.what;
            EXPECT_FALSE(sprite.antialiasing) << row.what;
            const auto anim = sprite.animation->get_curAnim();
            // A still image has no current animation, which is compared as the empty name.
            EXPECT_EQ(anim ? anim->name.value_or("") : "", row.anim) << row.what;
        }
        EXPECT_EQ(at, built.size()) << "low " << low;
        const auto trees = built[low ? 3 : 4]->animation->get_curAnim();
        EXPECT_EQ(trees->get_numFrames(), 19);
        EXPECT_EQ(trees->frameRate, 12);
        EXPECT_TRUE(trees->looped);
        EXPECT_EQ(stage->bgGirls == nullptr, low);
        // The host gets a new chart in each pass, so the value found here was written by this
        // pass's build.
        EXPECT_EQ(rt::getField(PlayState::SONG, "gfVersion"), rt::Value("gf-pixel"));
        // Beats and the expression event reach the girls only when they are there.
        stage->beatHit();
        stage->eventCalled("BG Freaks Expression", "", "", std::nullopt, std::nullopt, 0);
        if (!low) {
            EXPECT_TRUE(stage->bgGirls->isPissed);
        }
    }
}

TEST_F(SchoolTest, VevozaStartsItsMusicInEveryMode) {
    auto state = song("vevoza", false);
    BaseStage::build<School>();
    ASSERT_NE(OrbG::sound->music, nullptr);
    EXPECT_EQ(OrbG::sound->music->get_volume(), 0);
    play(1.1);
    EXPECT_NEAR(OrbG::sound->music->get_volume(), 0.8, 1e-9);
}

TEST_F(SchoolTest, TheStoryIntroFadesFromBlackIntoTheDialogueAndTheCountdown) {
    ClientPrefs::data->language = "en-US";
    write("mods/data/vevoza/vevozaDialogue.txt", ":dad:plain");
    // The language-specific file must win over the plain one. Outer blank lines and the spaces
    // around a line are dropped, but the blank line in the middle stays as an empty entry, giving
    // three.
    write("mods/data/vevoza/vevozaDialogue_en-US.txt", "\n :dad:ab \n\n:bf:ba\n");
    auto state = song("vevoza", true);
    // Kept from before the build, to show that the stage puts its own callback in place.
    const rt::Value ownStart = state->startCallback;
    const auto stage = BaseStage::build<School>();
    ASSERT_NE(stage->doof, nullptr);
    EXPECT_EQ(stage->doof->dialogueList->items, (std::vector<rt::Value>{":dad:ab", "", ":bf:ba"}));
    EXPECT_FALSE(isMember(*state, stage->doof.get()));
    ASSERT_NE(state->startCallback, ownStart);

    const size_t layers = sprites(*state).size();
    rt::callValue(state->startCallback);
    EXPECT_TRUE(state->inCutscene);
    EXPECT_EQ(sprites(*state).size(), layers + 1);
    // Absent at 2.0 s and present by 2.2 s: the two checks bracket the moment the box enters.
    play(2.0);
    EXPECT_FALSE(isMember(*state, stage->doof.get()));
    play(0.2);
    EXPECT_TRUE(isMember(*state, stage->doof.get()));
    // The black cover gone, the box there.
    EXPECT_EQ(sprites(*state).size(), layers + 1);
    readThrough(*stage->doof);
    EXPECT_TRUE(state->inCutscene);
    EXPECT_EQ(state->dialogueCount, 3);
    // The cutscene flag outlasts the reading and clears only while the box closes.
    play(1.6);
    EXPECT_FALSE(state->inCutscene);
    EXPECT_TRUE(PlayState::seenCutscene);
}

TEST_F(SchoolTest, WithoutADialogueFileTheCountdownWaitsForTheStartAction) {
    auto state = song("blossoms", true);
    const auto stage = BaseStage::build<School>();
    EXPECT_EQ(stage->doof, nullptr);
    EXPECT_FALSE(state->startedCountdown);
    EXPECT_FALSE(PlayState::seenCutscene);
    rt::callValue(state->startCallback);
    EXPECT_TRUE(state->inCutscene);
    play(2.2);
    EXPECT_FALSE(state->inCutscene);
    EXPECT_TRUE(PlayState::seenCutscene);
    EXPECT_TRUE(state->camHUD->visible);
}

}  // namespace
