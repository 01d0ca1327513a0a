/*
 * Builds the HarborDarevu stage inside a street game host and checks its scenery, lightning, rain
 * and the fight animations that note results set off. Each test enters the host first and then
 * calls built, which also runs createPost. Settings and queued notes have to be in place before
 * that, because their effects are read right after it. From there the tests step the stage by hand
 * through update and the note hooks, or let time pass with play, and compare public fields.
 */
#include <cmath>

#include "StreetGame.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "states/stages/HarborDarevu.h"

namespace {

class HarborDarevuTest : public StreetGame {
protected:
    rt::Ref<HarborDarevu> built() {
        auto stage = BaseStage::build<HarborDarevu>();
        stage->createPost();
        return stage;
    }
};

TEST_F(HarborDarevuTest, SceneryPerQualitySetting) {
    for (const bool low : {false, true}) {
        ClientPrefs::data->lowQuality = low;
        auto host = enterStreet();
        // Queued before the stage is built: the two flags checked below are expected straight
        // after building, with no update in between.
        auto firstNote = note("weekend-1-punchhigh");
        host->unspawnNotes->push(rt::Value(firstNote));
        const auto stage = built();
        std::vector<OrbSprite*> expected;
        // In low quality nothing is expected ahead of the street, which moves from index 3 to
        // index 0. The full list is these three, the street, two more sprites and the speaker,
        // seven in all.
        if (!low) expected = {stage->scrollingSky.get(), stage->skyAdditive.get(), stage->lightning.get()};
        const auto sprites = StageGame::sprites(*host);
        // After the three character groups come the scenery, the street and the speaker.
        const std::vector<OrbSprite*> scenery(sprites.begin() + 3, sprites.end());
        ASSERT_EQ(scenery.size(), low ? 2u : 7u) << "low " << low;
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(scenery[i], expected[i]);
        const OrbSprite* street = scenery[low ? 0 : 3];
        EXPECT_EQ(street->x, -600);
        EXPECT_EQ(street->scale->x, 1.75);
        EXPECT_EQ(street->scrollFactor->x, 0);
        EXPECT_EQ(scenery.back(), stage->duzo.get());
        EXPECT_EQ(stage->duzo->color, 0xFF888888u);
        EXPECT_EQ(host->boyfriend->color, 0xFFDEDEDEu);
        EXPECT_EQ(host->gf->color, 0xFF888888u);
        EXPECT_TRUE(firstNote->noAnimation);
        EXPECT_TRUE(firstNote->noMissAnimation);
        EXPECT_EQ(rt::getField(PlayState::SONG, "gfVersion").toString(), "vedo");
        if (!low) {
            EXPECT_FALSE(stage->skyAdditive->visible);
            EXPECT_EQ(stage->foregroundMultiply->blend, platform::BlendMode::MULTIPLY);
            EXPECT_EQ(stage->additionalLighten->blend, platform::BlendMode::ADD);
        } else {
            EXPECT_EQ(stage->scrollingSky, nullptr);
            EXPECT_EQ(stage->lightning, nullptr);
            EXPECT_EQ(stage->additionalLighten, nullptr);
        }
        // The opponent's group sits right behind the player's.
        const auto& members = host->members->items;
        // Compares neighbours. The bound i + 1 < size keeps members[i + 1] in range and also holds
        // for an empty list, where size - 1 would wrap around.
        for (size_t i = 0; i + 1 < members.size(); ++i) {
            if (members[i + 1].as<OrbTypedSpriteGroup>() == host->boyfriendGroup.get()) {
                EXPECT_EQ(members[i].as<OrbTypedSpriteGroup>(), host->dadGroup.get());
            }
        }
    }
}

TEST_F(HarborDarevuTest, LightningStrikesAndRainQuickensOnHits) {
    ClientPrefs::data->shaders = true;
    auto host = enterStreet();
    const auto stage = built();
    ASSERT_NE(stage->rainShader, nullptr);
    EXPECT_EQ(stage->rainShader->intensity, 0.5);
    // 2.9 s and 0.2 s add up to 3.1 s, so the first strike falls inside the second update.
    stage->update(2.9);
    EXPECT_FALSE(stage->lightning->visible);
    stage->update(0.2);
    EXPECT_TRUE(stage->lightning->visible) << "the first strike after three seconds";
    EXPECT_TRUE(stage->skyAdditive->visible);
    EXPECT_GE(stage->lightningTimer, 7);
    EXPECT_LE(stage->lightningTimer, 15);
    const double x = stage->lightning->x;
    EXPECT_TRUE((x >= -250 && x <= 280) || (x >= 780 && x <= 900)) << x;
    // Longer than the strike, yet far short of the next one, which is at least 7 s away.
    play(1.6);
    EXPECT_FALSE(stage->lightning->visible) << "all layers hide after 1.5 s";
    EXPECT_EQ(host->boyfriend->color, 0xFFDEDEDEu);

    // During the song's end a strike shows nothing but the countdown starts over.
    host->endingSong = true;
    stage->lightningTimer = 0.01;
    stage->update(0.02);
    EXPECT_FALSE(stage->lightning->visible);
    EXPECT_GE(stage->lightningTimer, 7);

    const double time = stage->rainShader->time;
    stage->goodNoteHit(note("weekend-1-punchhigh"));
    stage->goodNoteHit(note("weekend-1-punchhigh"));
    // Read before the update: the rain clock advances by the scale as the hits left it. Decaying
    // from 1 towards 0.02 at rate 3 for 0.1 s then leaves about 0.746.
    const double scale = stage->rainTimeScale;
    stage->update(0.1);
    EXPECT_NEAR(stage->rainShader->time, time + 0.1 * scale, 1e-9);
    EXPECT_NEAR(stage->rainTimeScale, 0.98 * std::exp(-0.3) + 0.02, 1e-9) << "cut to 1, then decays";
}

TEST_F(HarborDarevuTest, NoteResultsReachBothHandlersPlayerFirst) {
    auto host = enterStreet();
    const auto stage = built();
    stage->noteMiss(note("weekend-1-punchhigh"));
    EXPECT_EQ(host->boyfriend->getAnimationName(), "hitHigh");
    // Each character numbers its own punches, high and low sharing the count: the opponent goes
    // from punchHigh1 to punchLow2, the player from punchLow1 to punchHigh2.
    EXPECT_EQ(host->dad->getAnimationName(), "punchHigh1");
    stage->opponentNoteHit(note("weekend-1-punchlow"));
    EXPECT_EQ(host->boyfriend->getAnimationName(), "hitLow") << "an opponent note counts as a miss";
    EXPECT_EQ(host->dad->getAnimationName(), "punchLow2");
    const double before = stage->rainTimeScale;
    stage->goodNoteHit(note("weekend-1-punchlow"));
    EXPECT_EQ(host->boyfriend->getAnimationName(), "punchLow1");
    EXPECT_EQ(host->dad->getAnimationName(), "hitLow");
    EXPECT_NEAR(stage->rainTimeScale, before + 0.7, 1e-9);
    stage->noteMissPress(1);
    EXPECT_EQ(host->boyfriend->getAnimationName(), "punchHigh2");
    stage->beatHit();
}

}  // namespace
