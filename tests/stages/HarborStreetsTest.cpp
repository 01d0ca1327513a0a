/*
 * Checks the HarborStreets stage: scenery, traffic light and cars, the girlfriend's knife states,
 * the speaker's eyes, rain, and the can and gun notes. Tests enter a street host, set up what the
 * stage reads while it is built (quality, shaders, song data, queued notes) and then call built.
 * Afterwards they drive it through its own hooks, storing the beat or section number on the stage
 * before the hook runs, or let tweens and animations run with play. Traffic shares the global
 * random generator, so the tests that depend on its draws seed it first.
 */
#include <cmath>

#include "StreetGame.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Record.h"
#include "states/stages/HarborStreets.h"

namespace {

class HarborStreetsTest : public StreetGame {
protected:
    rt::Ref<HarborStreets> built() {
        auto stage = BaseStage::build<HarborStreets>();
        stage->createPost();
        return stage;
    }
    // Runs the stage's beat hook on that beat.
    static void beat(HarborStreets& stage, int32_t number) {
        // beatHit takes no argument, so the number has to be stored before the call.
        stage.curBeat = number;
        stage.beatHit();
    }
    // Gives an empty name both for a sprite with no current animation and for an animation without
    // a name, so a comparison fails cleanly instead of following a null pointer.
    static std::string playing(const OrbSprite& sprite) {
        const auto anim = sprite.animation->get_curAnim();
        return anim ? anim->name.value_or("") : "";
    }
};

TEST_F(HarborStreetsTest, SceneryPerQualitySetting) {
    struct Row {
        const char* image;
        double x, y, scrollX;
        bool lowQuality;
    };
    // Rows stand in the order in which the stage fills darkenable, since they are compared index
    // by index. The last column marks what low quality keeps: all 15 rows are expected in full
    // quality, 5 in low.
    const Row rows[] = {
        {"harborSkybox", -650, -375, 0.1, false},         {"harborSkyline", -545, -273, 0.2, false},
        {"harborForegroundCity", 625, 94, 0.3, false},    {"harborConstruction", 1800, 364, 0.7, true},
        {"harborHighwayLights", 284, 305, 1, true},       {"harborHighwayLights_lightmap", 284, 305, 1, false},
        {"harborHighway", 139, 209, 1, true},             {"harborSmog", -6, 245, 0.8, false},
        {"harborCars", 1200, 818, 0.9, false},            {"harborCars2", 1200, 818, 0.9, false},
        {"harborTraffic", 1840, 608, 0.9, false},         {"harborTraffic_lightmap", 1840, 608, 0.9, false},
        {"harborForeground", 88, 317, 1, true},           {"viraFade", 0, 0, 1, false},
        {"SpraycanPile", 920, 1045, 1, true},
    };
    for (const bool low : {false, true}) {
        ClientPrefs::data->lowQuality = low;
        enterStreet();
        const auto stage = built();
        std::vector<const Row*> expected;
        for (const Row& row : rows)
            if (!low || row.lowQuality) expected.push_back(&row);
        // An assertion that ends the test, because the loop below indexes darkenable by the
        // expected count.
        ASSERT_EQ(stage->darkenable->length(), static_cast<int32_t>(expected.size())) << "low " << low;
        for (size_t i = 0; i < expected.size(); ++i) {
            const auto* sprite = stage->darkenable->get(static_cast<int32_t>(i)).as<OrbSprite>();
            EXPECT_EQ(sprite->x, expected[i]->x) << expected[i]->image;
            EXPECT_EQ(sprite->y, expected[i]->y) << expected[i]->image;
            EXPECT_EQ(sprite->scrollFactor->x, expected[i]->scrollX) << expected[i]->image;
        }
        EXPECT_EQ(stage->scrollingSky == nullptr, low);
        EXPECT_EQ(stage->harborCars == nullptr, low);
        EXPECT_EQ(stage->harborTraffic == nullptr, low);
        EXPECT_EQ(stage->viraFade == nullptr, low);
        EXPECT_NE(stage->duzo, nullptr);
        EXPECT_EQ(stage->duzo->y, 130 + 550);
        EXPECT_EQ(rt::getField(PlayState::SONG, "gfVersion").toString(), "vedo");
        if (!low) {
            EXPECT_TRUE(stage->harborCars2->flipX);
            EXPECT_EQ(stage->scrollingSky->scale->x, 0.65);
            EXPECT_EQ(playing(*stage->harborCars), "car1");
            EXPECT_EQ(playing(*stage->harborTraffic), "redtogreen");
        }
    }
}

// The light turns on its own rhythm whatever the cars do, and no car leaves on a change beat.
TEST_F(HarborStreetsTest, TrafficBeatTable) {
    enterStreet();
    const auto stage = built();
    // The interval is the number of beats until the next change, 20 after turning red and 30 after
    // turning green: 8 + 20 = 28, 28 + 30 = 58, 58 + 20 = 78, 78 + 30 = 108.
    const struct {
        int32_t beat;
        bool red;
        int32_t interval;
    } changes[] = {{8, true, 20}, {28, false, 30}, {58, true, 20}, {78, false, 30}, {108, true, 20}};
    size_t next = 0;
    for (int32_t b = 1; b <= 110; ++b) {
        // State from before the beat. An interruptable car is free to be sent on a trip, so a flag
        // that goes from true to false during the beat means that a trip began.
        const bool wasCar = stage->carInterruptable, wasCar2 = stage->car2Interruptable;
        const bool red = stage->lightsStop;
        beat(*stage, b);
        // The bound on next comes first: once the change at 108 has been counted, beats 109 and
        // 110 must not read past the table.
        const bool changeBeat = next < std::size(changes) && b == changes[next].beat;
        if (changeBeat) {
            EXPECT_EQ(stage->lightsStop, changes[next].red) << b;
            EXPECT_EQ(stage->changeInterval, changes[next].interval) << b;
            EXPECT_EQ(stage->lastChange, b);
            EXPECT_EQ(playing(*stage->harborTraffic), changes[next].red ? "greentored" : "redtogreen");
            ++next;
        } else {
            EXPECT_EQ(stage->lightsStop, red) << b;
        }
        if (changeBeat) {
            EXPECT_EQ(stage->carInterruptable, wasCar) << "no trip on a change beat " << b;
            EXPECT_EQ(stage->car2Interruptable, wasCar2) << b;
        }
        // Uses the light as it was before the beat. This also covers the beat that turns it green,
        // because no trip starts on a change beat.
        if (red && wasCar2) {
            EXPECT_TRUE(stage->car2Interruptable) << "the second car waits for green " << b;
        }
        // Lets trips progress and finish between beats, so that cars become free again during the
        // 110 beats.
        play(0.5);
    }
    // Catches changes that never came: the loop compares a table row only when its beat is reached
    // in order.
    EXPECT_EQ(next, std::size(changes));
}

TEST_F(HarborStreetsTest, ACarStopsAtTheRedLightAndLeavesOnGreen) {
    // Beats send a car on a random draw: a fixed seed keeps the draws the same every run.
    OrbG::random->set_initialSeed(5);
    enterStreet();
    const auto stage = built();
    // Sets the light directly instead of counting eight beats, so no car has been sent by chance
    // before the one under test.
    stage->changeLights(8);
    ASSERT_TRUE(stage->lightsStop);
    stage->driveCarLights(stage->harborCars);
    EXPECT_FALSE(stage->carInterruptable);
    // Kept from before the stop, because the second half of the trip must not choose another car
    // picture.
    const std::string picture = playing(*stage->harborCars);
    // Long enough for the car to reach the stop line, where it holds its position and angle until
    // the light changes.
    play(2.6);
    EXPECT_TRUE(stage->carWaiting);
    EXPECT_NEAR(stage->harborCars->x, 1563.4, 1e-6);
    EXPECT_NEAR(stage->harborCars->angle, -5, 1e-6);
    // Waiting, it is never sent again while the light stays red.
    for (int32_t b = 9; b < 28; ++b) beat(*stage, b);
    EXPECT_TRUE(stage->carWaiting);
    stage->changeLights(28);
    EXPECT_FALSE(stage->carWaiting);
    // Covers the way out. The car counts as free again only when this second part has ended, at
    // its final position.
    play(4.3);
    EXPECT_TRUE(stage->carInterruptable);
    EXPECT_NEAR(stage->harborCars->x, 2795.4, 1e-6);
    EXPECT_NEAR(stage->harborCars->angle, 18, 1e-6);
    EXPECT_EQ(playing(*stage->harborCars), picture) << "leaving keeps the picture";
}

TEST_F(HarborStreetsTest, InLowQualityTheTrafficDrawsNothing) {
    ClientPrefs::data->lowQuality = true;
    enterStreet();
    const auto stage = built();
    OrbG::random->set_initialSeed(5);
    // The first number after seeding. Seeding again and running the beats must leave the generator
    // at the same point, so one draw made by the traffic would make the later comparison fail.
    const double before = OrbG::random->float_();
    OrbG::random->set_initialSeed(5);
    // Includes beat 8, on which the light would change in full quality; lastChange staying 0 shows
    // that the light rhythm is off as well.
    for (int32_t b = 1; b < 12; ++b) beat(*stage, b);
    EXPECT_EQ(OrbG::random->float_(), before);
    EXPECT_EQ(stage->lastChange, 0);
}

TEST_F(HarborStreetsTest, SitterStateMachine) {
    using S = VedoState;
    struct Step {
        double health;
        bool finished;
        S before, after;
        const char* anim;  // what the girlfriend was told to play, "" for nothing
        bool skipDance;
    };
    // The rows form one chain, each starting in the state where the previous one ended. Health of
    // 0.5 or less arms the raise and anything above cancels it or starts the lowering. RAISE and
    // LOWER ignore health and wait for their animation: 0.9 does not stop a raise, nor does 0.1
    // stop a lowering. READY in turn ignores a finished animation.
    const Step steps[] = {
        {0.51, false, S::STATE_DEFAULT, S::STATE_DEFAULT, "", false},
        {0.5, false, S::STATE_DEFAULT, S::STATE_PRE_RAISE, "", true},
        {0.6, false, S::STATE_PRE_RAISE, S::STATE_DEFAULT, "", false},
        {0.5, false, S::STATE_DEFAULT, S::STATE_PRE_RAISE, "", true},
        {0.5, false, S::STATE_PRE_RAISE, S::STATE_PRE_RAISE, "", true},
        {0.5, true, S::STATE_PRE_RAISE, S::STATE_RAISE, "raiseKnife", true},
        {0.9, false, S::STATE_RAISE, S::STATE_RAISE, "", true},
        {0.9, true, S::STATE_RAISE, S::STATE_READY, "", true},
        {0.5, true, S::STATE_READY, S::STATE_READY, "", true},
        {0.51, false, S::STATE_READY, S::STATE_LOWER, "lowerKnife", true},
        {0.1, false, S::STATE_LOWER, S::STATE_LOWER, "", true},
        {0.1, true, S::STATE_LOWER, S::STATE_DEFAULT, "", false},
    };
    auto host = enterStreet();
    const auto stage = built();
    for (const Step& s : steps) {
        ASSERT_EQ(stage->currentVedoState, s.before);
        host->health = s.health;
        stage->animationFinished = s.finished;
        // Puts a known name in place, so that an unchanged "idle" after the transition proves that
        // nothing was played.
        host->gf->playAnim("idle");
        stage->transitionState();
        EXPECT_EQ(stage->currentVedoState, s.after) << s.health;
        EXPECT_EQ(host->gf->getAnimationName(), *s.anim ? s.anim : "idle") << s.health;
        EXPECT_EQ(host->gf->skipDance, s.skipDance) << s.health;
    }
}

TEST_F(HarborStreetsTest, SitterWaitsForTheCountdownAndItsAnimations) {
    auto host = enterStreet();
    const auto stage = built();
    stage->startSong();
    // Already below the 0.5 threshold, so only the countdown flag holds the state back.
    host->health = 0.2;
    play(0.5);
    EXPECT_EQ(stage->currentVedoState, VedoState::STATE_DEFAULT) << "nothing before the countdown";
    host->startedCountdown = true;
    // One second has to carry the state from DEFAULT through PRE_RAISE and RAISE to READY, each
    // step waiting for an animation to end.
    play(1.0);
    EXPECT_EQ(stage->currentVedoState, VedoState::STATE_READY) << "raised once the dance ran out";
    // A late finish of the raise changes nothing.
    stage->onVedoAnimationFinished("raiseKnife");
    EXPECT_EQ(stage->currentVedoState, VedoState::STATE_READY);
    // Blinks: the fourth ready beat from a countdown of 3, then 4 to 8 beats later.
    stage->blinkCountdown = 3;
    std::vector<int32_t> blinks;
    // The first blink is due on beat 4 and the second by beat 12 at the latest, so 14 beats are
    // sure to hold two.
    for (int32_t b = 1; b <= 14; ++b) {
        // Clears the previous blink, so that idleKnife is recorded only on the beat that plays it.
        host->gf->playAnim("idle");
        stage->curBeat = b;
        stage->beatHit();
        if (host->gf->getAnimationName() == "idleKnife") blinks.push_back(b);
    }
    ASSERT_GE(blinks.size(), 2u);
    EXPECT_EQ(blinks[0], 4);
    EXPECT_GE(blinks[1] - blinks[0], 4);
    EXPECT_LE(blinks[1] - blinks[0], 8);
}

TEST_F(HarborStreetsTest, SpeakerEyesFollowTheSectionsSinger) {
    auto host = enterStreet();
    auto sections = rt::make<rt::Array>();
    for (const bool player : {false, true, true}) {
        auto section = rt::make<rt::Record>();
        section->set("mustHitSection", player);
        sections->push(rt::Value(section));
    }
    // Must precede built, since the starting direction of the eyes comes from the first section.
    rt::setField(PlayState::SONG, "notes", rt::Value(sections));
    const auto stage = built();
    EXPECT_FALSE(stage->duzo->lookingAtRight) << "the first section is the opponent's";
    const int32_t rest = stage->duzo->eyes->anim->get_curFrame();
    // Resting on the last frame of the turn means that no turning animation is seen when the song
    // opens.
    EXPECT_EQ(rest, stage->duzo->eyes->anim->get_length() - 1) << "already turned at the start";
    // Index 9 lies past the three sections and must still give the last singer's side.
    for (const int32_t section : {1, 2, 9}) {
        stage->curSection = section;
        stage->sectionHit();
        EXPECT_TRUE(stage->duzo->lookingAtRight) << section;
    }
    // A negative index counts as the first section. The eyes were on the right before, so this has
    // to turn them back.
    stage->curSection = -3;
    stage->sectionHit();
    EXPECT_FALSE(stage->duzo->lookingAtRight);
    rt::setField(PlayState::SONG, "notes", rt::Value(rt::make<rt::Array>()));
    stage->sectionHit();
    EXPECT_FALSE(stage->duzo->lookingAtRight) << "no sections: the eyes stay";
}

TEST_F(HarborStreetsTest, RainFollowsTheSongAndStaysPutWithoutMusic) {
    ClientPrefs::data->shaders = true;
    auto host = enterStreet();
    host->songName = "deduvez";
    const auto stage = built();
    ASSERT_NE(stage->rainShader, nullptr);
    EXPECT_EQ(stage->rainShader->scale, OrbG::height / 200.0);
    // No music object: the song's length is unknown and the rain keeps its start.
    const rt::Ref<OrbSound> music = OrbG::sound->music;
    OrbG::sound->music = nullptr;
    // Five seconds into the song, so an intensity worked out from the position would have moved
    // away from its starting value.
    Conductor::songPosition = 5000;
    stage->update(1.0 / 60);
    OrbG::sound->music = music;
    EXPECT_EQ(stage->rainShader->intensity, 0);
    EXPECT_FALSE(std::isnan(stage->rainShader->intensity));
    EXPECT_EQ(stage->rainShader->uCameraBounds->value.size(), 4u);

    ClientPrefs::data->shaders = false;
    // The shader is created while the stage is built, so switching the option off needs a fresh
    // host and stage.
    enterStreet();
    EXPECT_EQ(built()->rainShader, nullptr);
}

TEST_F(HarborStreetsTest, NoteTypesArePreparedOnceEach) {
    const struct {
        std::vector<const char*> types;
        bool can, gun, bonk;
    } cases[] = {
        {{"", "Hey!"}, false, false, false},
        {{"weekend-1-kickcan", "weekend-1-lightcan", "weekend-1-kickcan"}, true, false, false},
        {{"weekend-1-cockgun", "weekend-1-firegun", "weekend-1-cockgun", "weekend-1-firegun"}, false, true, true},
    };
    for (const auto& c : cases) {
        auto host = enterStreet();
        // Preparation runs over the queued notes while the stage is built, so they have to be
        // there first.
        for (const char* type : c.types) host->unspawnNotes->push(rt::Value(note(type)));
        const auto stage = built();
        std::vector<std::string> listed;
        for (const rt::Value& type : stage->noteTypes->items) listed.push_back(type.toString());
        // Keeps the order of first appearance: kickcan, lightcan, kickcan becomes kickcan,
        // lightcan. The stage's list has to match in order as well as in content.
        std::vector<std::string> distinct;
        for (const char* type : c.types)
            if (std::find(distinct.begin(), distinct.end(), type) == distinct.end()) distinct.push_back(type);
        EXPECT_EQ(listed, distinct);
        EXPECT_EQ(stage->spraycan != nullptr, c.can);
        EXPECT_EQ(stage->kickCanSnd != nullptr, c.can);
        EXPECT_EQ(stage->casingGroup != nullptr, c.gun);
        EXPECT_EQ(stage->gunPrepSnd != nullptr, c.gun);
        EXPECT_EQ(stage->bonkSnd != nullptr, c.bonk);
        for (const rt::Value& entry : host->unspawnNotes->items) {
            const Note* n = entry.as<Note>();
            // Only shots start out blocked; every other type in the table stays hittable.
            EXPECT_EQ(n->blockHit, n->noteType == "weekend-1-firegun");
        }
    }
}

TEST_F(HarborStreetsTest, ShotsDarkenTheSceneryAndACockedGunUnblocksSpawnedShots) {
    auto host = enterStreet();
    // The order matters: the shot has to sit at index 1, where it is looked up after the gun is
    // cocked. The can note makes the stage create the spraycan used further down.
    host->unspawnNotes->push(rt::Value(note("weekend-1-cockgun")));
    host->unspawnNotes->push(rt::Value(note("weekend-1-firegun")));
    host->unspawnNotes->push(rt::Value(note("weekend-1-kickcan")));
    const auto stage = built();
    auto spawned = note("weekend-1-firegun");
    // Blocked by hand, because this note joins the spawned ones after the stage has prepared the
    // queued ones.
    spawned->blockHit = true;
    host->notes->add(spawned.get());
    stage->goodNoteHit(note("weekend-1-cockgun"));
    EXPECT_FALSE(spawned->blockHit);
    EXPECT_TRUE(host->unspawnNotes->get(1).as<Note>()->blockHit) << "not spawned yet: still blocked";
    EXPECT_EQ(host->boyfriend->getAnimationName(), "cock");
    EXPECT_TRUE(stage->viraFade->visible);

    // A trip would cancel a car's colour tween with its others.
    stage->carInterruptable = stage->car2Interruptable = false;
    // The can has to be in play before the shot, or there would be nothing to move to the SHOT
    // state.
    stage->spraycan->playCanStart();
    stage->goodNoteHit(note("weekend-1-firegun"));
    EXPECT_EQ(host->boyfriend->getAnimationName(), "shoot");
    EXPECT_EQ(stage->spraycan->currentState, SpraycanState::SHOT);
    // Short enough to catch the scenery at its darkest; the further 1.6 s let the colours return
    // fully to white.
    play(0.05);
    for (const rt::Value& prop : stage->darkenable->items) EXPECT_EQ(prop.as<OrbSprite>()->color, 0xFF111111u);
    play(1.6);
    for (const rt::Value& prop : stage->darkenable->items)
        EXPECT_EQ(prop.as<OrbSprite>()->color, 0xFFFFFFFFu);
}

TEST_F(HarborStreetsTest, AMissedShotHurtsAndThePlayerEndsVisible) {
    auto host = enterStreet();
    host->unspawnNotes->push(rt::Value(note("weekend-1-firegun")));
    const auto stage = built();
    host->health = 1;
    stage->noteMiss(note("weekend-1-firegun"));
    // A missed shot costs 0.4 health: 1 - 0.4 = 0.6.
    EXPECT_NEAR(host->health, 0.6, 1e-9);
    EXPECT_EQ(host->boyfriend->getAnimationName(), "shootMISS");
    play(0.4);
    ASSERT_NE(stage->viraFlicker, nullptr) << "the flicker starts once the miss animation ends";
    // A second miss mid-flicker, its animation then replaced by another one: the player shows.
    play(0.1);
    stage->noteMiss(note("weekend-1-firegun"));
    // Forces another animation over the miss, so the end of the miss animation cannot be relied on
    // to make the player visible again.
    host->boyfriend->playAnim("idle", true);
    play(2);
    EXPECT_TRUE(host->boyfriend->visible);
    // And a flicker that runs out ends visible too.
    host->health = 1;
    stage->noteMiss(note("weekend-1-firegun"));
    play(2.5);
    EXPECT_TRUE(host->boyfriend->visible);
}

TEST_F(HarborStreetsTest, OpponentCanMovesPushAndReleaseTheCamera) {
    auto host = enterStreet();
    // Queued so that the stage creates the spraycan, whose state is read after the kick.
    host->unspawnNotes->push(rt::Value(note("weekend-1-kickcan")));
    const auto stage = built();
    // Taken before the first hit, as both moves shift the camera from here.
    const double zoom = host->defaultCamZoom, followX = host->camFollow->x;
    stage->opponentNoteHit(note("weekend-1-lightcan"));
    EXPECT_EQ(host->dad->getAnimationName(), "lightCan");
    EXPECT_TRUE(host->isCameraOnForcedPos);
    EXPECT_EQ(host->cameraSpeed, 2);
    EXPECT_NEAR(host->defaultCamZoom, zoom + 0.1, 1e-9);
    stage->opponentNoteHit(note("weekend-1-kickcan"));
    EXPECT_EQ(stage->spraycan->currentState, SpraycanState::ARCING);
    EXPECT_EQ(host->cameraSpeed, 1.5);
    EXPECT_NEAR(host->defaultCamZoom, zoom, 1e-9);
    // The two shifts add up: 100 to the left for lighting the can, then 250 to the right for
    // kicking it, 150 to the right in total. The zoom gained by the first is given back by the
    // second.
    EXPECT_NEAR(host->camFollow->x, followX - 100 + 250, 1e-9);
    play(1.2);
    EXPECT_FALSE(host->isCameraOnForcedPos);
    EXPECT_EQ(host->cameraSpeed, 1);
}

}  // namespace
