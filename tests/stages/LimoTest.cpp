#include "StageGame.h"
#include "backend/Achievements.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/Record.h"
#include "states/stages/Limo.h"

namespace {

class LimoTest : public StageGame {
protected:
    // The sequence measures its sweep against the game's width.
    LimoTest() {
        // Set in the constructor because GoogleTest runs it before SetUp, so StageGame::SetUp
        // already finds the wide size.
        gameWidth = 1280;
        gameHeight = 720;
    }
    void SetUp() override {
        StageGame::SetUp();
        for (const char* key : {"limo/limoSunset", "gore/metalPole", "gore/coldHeartKiller", "limo/fastCarLol"})
            still(key, 100, 10);
        sheet("limo/bgLimo", {"background limo pink"});
        sheet("limo/limoDrive", {"Limo stage"});
        sheet("gore/stupidBlood", {"blood"});
        sheet("gore/noooooo", {"Henchmen on rail", "henchmen death", "hench leg spin PINK", "hench arm spin PINK",
                               "hench head spin PINK", "hench leg spin 2 PINK", "hench arm spin 2 PINK",
                               "hench head spin 2 PINK"});
        SheetFiles::sheet("limo/limoDancer", {{"bg dancer sketch PINK", 30}});
        for (const char* key : {"dancerdeath", "carPass0", "carPass1"}) wav("mods/sounds/" + std::string(key) + ".ogg");
    }
    // Runs createPost too, so the tests start from a stage past both building steps. The returned
    // reference is the caller's own hold on the stage, which the last test counts.
    rt::Ref<Limo> built() {
        auto stage = BaseStage::build<Limo>();
        stage->createPost();
        return stage;
    }
    // Positions come in group order, so index i stands for the dancer whose home is 370 * i + 170.
    // Needs a stage built without low quality, as the group is null otherwise.
    static std::vector<double> dancerXs(Limo& stage) {
        std::vector<double> xs;
        stage.grpLimoDancers->forEachMember([&](BackgroundDancer* d) { xs.push_back(d->x); });
        return xs;
    }
    // The sprite must have a current animation, since the pointer is dereferenced unchecked; only
    // a missing name falls back to empty text.
    static std::string playing(const OrbSprite& sprite) { return sprite.animation->get_curAnim()->name.value_or(""); }
};

TEST_F(LimoTest, SceneryPerQualitySetting) {
    struct Row {
        const char* what;
        double x, y, scroll;
    };
    // Rows follow the order of the sprites in the host, because they are matched by index below.
    // An added or reordered sprite in the stage has to be put in the same place here.
    const std::vector<Row> normal{{"sky", -120, -50, 0.1},     {"pole", -500, 220, 0.4},  {"bgLimo", -150, 480, 0.4},
                                  {"corpse", -500, 90, 0.4},   {"corpse2", -500, 220, 0.4}, {"light", -500, 140, 0.4},
                                  {"fastCar", -12600, 0, 1},   {"limoDrive", -120, 550, 1}};
    for (const bool low : {false, true}) {
        ClientPrefs::data->lowQuality = low;
        PlayState::SONG = chartOf({4});
        auto host = enterHost();
        // Each pass needs a fresh chart just before the build. The pass with full quality leaves
        // gfVersion set on its chart, and the low pass expects it to be null, so a chart carried
        // over would break that check.
        PlayState::SONG = chartOf({4});
        const auto stage = built();
        std::vector<Row> rows;
        // Low quality keeps three of the eight rows: the sky, the fast car and the limousine in
        // front.
        for (const Row& r : normal)
            if (!low || std::string(r.what) == "sky" || std::string(r.what) == "fastCar" ||
                std::string(r.what) == "limoDrive")
                rows.push_back(r);
        const auto sprites = StageGame::sprites(*host);
        // Has to stop the test on a mismatch, since the loop below indexes sprites by row.
        ASSERT_EQ(sprites.size(), rows.size()) << "low " << low;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(sprites[i]->x, rows[i].x) << rows[i].what;
            // The car's height is left out of the comparison; its row holds 0 merely to fill the
            // column.
            if (std::string(rows[i].what) != "fastCar") {
                EXPECT_EQ(sprites[i]->y, rows[i].y) << rows[i].what;
            }
            EXPECT_EQ(sprites[i]->scrollFactor->x, rows[i].scroll) << rows[i].what;
        }
        EXPECT_TRUE(stage->fastCar->active);
        EXPECT_EQ(rt::getField(PlayState::SONG, "gfVersion").isNull(), low);
        if (low) {
            EXPECT_EQ(stage->grpLimoDancers, nullptr);
            continue;
        }
        // Homes are 370 apart starting at 170, so the fifth is 170 + 4 * 370 = 1650. The kill test
        // uses the same formula.
        EXPECT_EQ(dancerXs(*stage), (std::vector<double>{170, 540, 910, 1280, 1650}));
        stage->grpLimoDancers->forEachMember([](BackgroundDancer* d) {
            EXPECT_EQ(d->y, 80);
            EXPECT_EQ(d->scrollFactor->x, 0.4);
        });
        // These four belong to the kill sequence and must stay out of sight until it runs.
        for (BGSprite* hidden : {stage->limoMetalPole.get(), stage->limoLight.get(), stage->limoCorpse.get(),
                                 stage->limoCorpseTwo.get()})
            EXPECT_FALSE(hidden->visible);
        EXPECT_EQ(stage->grpLimoParticles->length, 1);
    }
}

TEST_F(LimoTest, DancersAlternateAndTheFastCarFollowsTheSeededRolls) {
    enterHost();
    const auto stage = built();
    stage->curBeat = 1;
    stage->beatHit();
    stage->grpLimoDancers->forEachMember([](BackgroundDancer* d) { EXPECT_EQ(playing(*d), "danceRight"); });
    stage->beatHit();
    stage->grpLimoDancers->forEachMember([](BackgroundDancer* d) { EXPECT_EQ(playing(*d), "danceLeft"); });

    // The two beats above may already have sent the car. Resetting before seeding makes the stage
    // agree with the replay's starting values: ready to drive and at rest.
    stage->resetFastCar();
    OrbG::random->set_initialSeed(31);
    // A second generator with the same seed yields the same numbers as long as both are drawn from
    // in the same order and equally often.
    OrbRandom replay(31);
    bool canDrive = true;
    double velocity = 0;
    for (int32_t beat = 0; beat < 100; ++beat) {
        // The roll is the left operand on purpose: it must be drawn on every beat, even while the
        // car is away. With canDrive first, the short circuit would skip draws and the replay
        // would fall out of step with the stage.
        if (replay.float_(0, 100) < 10 && canDrive) {
            // The result is unused, but the stage draws a number here before the speed, so the
            // replay has to consume one as well.
            replay.int_(0, 1);
            velocity = replay.int_(30600, 39600);
            canDrive = false;
        }
        stage->beatHit();
        ASSERT_EQ(stage->fastCarCanDrive, canDrive) << beat;
        ASSERT_EQ(stage->fastCar->velocity->x, velocity) << beat;
    }
    // Time does not advance in the loop, so the car leaves once at most and stays away. This
    // confirms that the seed gave a roll below 10 within the 100 beats; otherwise the timer checks
    // would have nothing to test.
    ASSERT_FALSE(canDrive);
    ASSERT_NE(stage->carTimer, nullptr);
    // Brackets the length of the pass: at 1.9 seconds the car is still out, and at 2.1 it has been
    // reset, with its timer cleared.
    play(1.9);
    EXPECT_GT(stage->fastCar->x, -12600);
    play(0.2);
    EXPECT_TRUE(stage->fastCarCanDrive);
    EXPECT_EQ(stage->carTimer, nullptr);
    EXPECT_EQ(stage->fastCar->x, -12600);
    EXPECT_EQ(stage->fastCar->velocity->x, 0);
}

TEST_F(LimoTest, PausingHoldsTheCarTimer) {
    auto song = enter(rt::make<PlayState>());
    PlayState::instance = song.get();
    PlayState::SONG = chartOf({4});
    const auto stage = built();
    stage->fastCarDrive();
    song->paused = true;
    stage->openSubState(nullptr);
    // 180 steps of 1/60 are 3 seconds, longer than the whole pass of about 2 seconds, so a timer
    // that kept running would have brought the car back by now.
    for (int32_t i = 0; i < 180; ++i) OrbTimer::globalManager->update(1.0 / 60);
    EXPECT_FALSE(stage->fastCarCanDrive);
    stage->closeSubState();
    song->paused = false;
    // 125 steps are about 2.08 seconds, enough for the full pass to run out once the timer is
    // released.
    for (int32_t i = 0; i < 125; ++i) OrbTimer::globalManager->update(1.0 / 60);
    EXPECT_TRUE(stage->fastCarCanDrive);
}

TEST_F(LimoTest, KillHenchmenSweepsTheDancersOffAndTheLimousineBringsThemBack) {
    // Registers the counter that an accepted run of the sequence raises by one.
    Achievements::createAchievement("roadkill_enthusiast", rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
                                                               {"name", "Roadkill"}, {"maxScore", 50}})));
    // Two frame rates show that the hits don't depend on the step size: the light moves about 83.3
    // pixels a frame at 60 and about 34.7 at 144.
    for (const double fps : {60.0, 144.0}) {
        enterHost();
        const auto stage = built();
        stage->eventCalled("Kill Henchmen", "", "", std::nullopt, std::nullopt, 0);
        EXPECT_EQ(stage->limoKillingState, HenchmenKillState::KILLING);
        EXPECT_TRUE(stage->limoMetalPole->visible);
        EXPECT_EQ(stage->limoMetalPole->x, -400);
        // Read after the first run has been counted. The counter carries over to the second frame
        // rate, so later checks compare against this value and not a fixed number.
        const double kills = Achievements::variables->get("roadkill_enthusiast").toFloat();
        // Running already: ignored.
        stage->killHenchmen();
        EXPECT_EQ(Achievements::variables->get("roadkill_enthusiast").toFloat(), kills);

        std::vector<HenchmenKillState> phases{HenchmenKillState::KILLING};
        std::vector<int32_t> hitOrder;
        // The frame limit keeps a sequence that never gets back to WAIT from hanging the test; the
        // phase check below then fails instead.
        for (int32_t frame = 0; frame < 2000 && stage->limoKillingState != HenchmenKillState::WAIT; ++frame) {
            const std::vector<double> before = dancerXs(*stage);
            // Where the light will be after this frame's step, worked out beforehand because the
            // hit is decided inside update.
            const double light = stage->limoLight->x + 5000 / fps;
            stage->update(1 / fps);
            // phases is extended at the end of the loop, so this is the state before the update.
            // Hits on the very frame that leaves KILLING are still noted, while movement in later
            // phases is not mistaken for a hit.
            if (phases.back() == HenchmenKillState::KILLING) {
                const std::vector<double> after = dancerXs(*stage);
                for (size_t i = 0; i < after.size(); ++i)
                    if (after[i] > before[i]) {
                        hitOrder.push_back(int32_t(i));
                        // Hit on the first frame the light passes the dancer's home.
                        EXPECT_GT(light, 370.0 * i + 170) << i;
                        EXPECT_LE(light - 5000 / fps, 370.0 * i + 170) << i;
                    }
                // The second hit is the one that brings up the corpse.
                if (hitOrder.size() == 2) {
                    EXPECT_TRUE(stage->limoCorpse->visible);
                }
            }
            // Records changes of state only, so the list ends up as the order of phases however
            // many frames each takes.
            if (stage->limoKillingState != phases.back()) phases.push_back(stage->limoKillingState);
        }
        EXPECT_EQ(hitOrder, (std::vector<int32_t>{0, 1, 2, 3, 4}));
        EXPECT_EQ(phases, (std::vector<HenchmenKillState>{HenchmenKillState::KILLING, HenchmenKillState::SPEEDING_OFFSCREEN,
                                                          HenchmenKillState::SPEEDING, HenchmenKillState::STOPPING,
                                                          HenchmenKillState::WAIT}));
        // The sequence must undo itself completely: the limousine, the dancers and the hidden
        // props are back at the values they had after building.
        EXPECT_EQ(stage->bgLimo->x, -150);
        EXPECT_EQ(dancerXs(*stage), (std::vector<double>{170, 540, 910, 1280, 1650}));
        EXPECT_FALSE(stage->limoMetalPole->visible);
        EXPECT_FALSE(stage->limoCorpse->visible);
        // Back in WAIT the event runs again.
        stage->killHenchmen();
        EXPECT_EQ(stage->limoKillingState, HenchmenKillState::KILLING);
        EXPECT_EQ(Achievements::variables->get("roadkill_enthusiast").toFloat(), kills + 1);
    }
}

TEST_F(LimoTest, GoreParticlesAreRemovedWhenTheirAnimationEnds) {
    enterHost();
    const auto stage = built();
    stage->killHenchmen();
    // Runs at most half a second of frames, stopping sooner if the KILLING phase ends.
    for (int32_t frame = 0; frame < 30 && stage->limoKillingState == HenchmenKillState::KILLING; ++frame)
        stage->update(1.0 / 60);
    // Four parts for each of dancers 0 and 3, and the blood loaded ahead.
    EXPECT_EQ(stage->grpLimoParticles->length, 9);
    // The blood loaded ahead goes as well, so the group ends up empty and not back at one.
    play(0.5);
    EXPECT_EQ(stage->grpLimoParticles->length, 0);
}

TEST_F(LimoTest, WithLowQualityTheSequenceNeverRuns) {
    ClientPrefs::data->lowQuality = true;
    enterHost();
    const auto stage = built();
    stage->eventCalled("Kill Henchmen", "", "", std::nullopt, std::nullopt, 0);
    EXPECT_EQ(stage->limoKillingState, HenchmenKillState::WAIT);
    // Called directly because the dancers don't exist at low quality; both calls must cope with
    // that and return.
    stage->resetLimoKill();
    stage->dancersParenting();
    play(1);
    // A beat may have sent the fast car: its timer holds the stage until the stage is destroyed.
    stage->destroy();
}

}  // namespace

namespace {

TEST_F(LimoTest, AStageDestroyedDuringACarPassIsFreed) {
    enterHost();
    rt::Ref<Limo> stage = built();
    stage->fastCarDrive();
    enter(rt::make<MusicBeatState>());
    stage->destroy();
    // A running car timer holds the stage too. One reference left, the local one, means that
    // destroy released the timer's hold.
    EXPECT_EQ(stage->refCount(), 1);
}

}  // namespace
