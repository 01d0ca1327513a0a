/*
 * Builds the Tank stage on a TankHost and checks its scenery, soldiers, bopping, lifetime and
 * script access. A test first enters the host, which also puts a fresh chart in PlayState::SONG,
 * then builds the stage, and calls createPost where the soldiers or the foreground's place in the
 * scene matter. Expected random values come from a second OrbRandom given the same seed as
 * OrbG::random, so the order and number of draws in the stage are part of what is tested. The cues
 * travel through static state: speaker() fills GunnersBG::animationNotes and createPost turns them
 * into soldiers.
 */
#include <cmath>

#include "StageGame.h"
#include "TankContent.h"
#include "TankHost.h"
#include "backend/Song.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "states/stages/StageRegistry.h"
#include "states/stages/Tank.h"

namespace {

// Fixture that pairs the stage's content files with static state put back after each test, so cues
// and the loaded song name do not leak into the next one.
class TankTest : public StageGame {
protected:
    // The base set-up runs first and the tank's content is written after it, before any test body
    // builds a stage.
    void SetUp() override {
        StageGame::SetUp();
        TankContent::write();
    }
    // The cue list and the loaded song name are static and would outlive the test, so both are put
    // back before the base class tears down. The cue list becomes an empty array rather than null,
    // because null is a case of its own in these tests.
    void TearDown() override {
        GunnersBG::animationNotes = rt::make<rt::Array>();
        Song::loadedSongName.reset();
        StageGame::TearDown();
    }

    // Call this before BaseStage::build. It replaces PlayState::SONG with a new chart each time,
    // so a gfVersion that one stage wrote into the chart is gone when a loop enters the next host.
    rt::Ref<TankHost> enterTankHost() {
        auto host = enter(rt::make<TankHost>());
        host->boyfriend = character("bf", {});
        host->dad = character("dad", {});
        host->camHUD = rt::make<OrbCamera>();
        PlayState::SONG = chartOf({4, 4, 4, 4, 4, 4, 4, 4, 4, 4});
        return host;
    }
    // The speaker in the girlfriend's group, her cues read from the song "overload"'s
    // "picospeaker" chart: one section whose notes are `notes` (JSON entries).
    rt::Ref<Character> speaker(TankHost& host, const std::string& notes) {
        // The song name and the chart file must be in place before the character is made: the cues
        // are already in GunnersBG::animationNotes when this helper returns.
        Song::loadedSongName = "overload";
        write("mods/data/overload/picospeaker.json", R"({"song":{"format":"vorpa_v1","notes":[{"sectionNotes":[)" + notes + "]}]}}");
        auto gf = character("vira-speaker", {"shoot1", "shoot2", "shoot3", "shoot4"});
        host.gf = gf;
        host.gfGroup->add(gf.get());
        return gf;
    }
    // Gives an empty string both for a sprite with no current animation and for an animation
    // without a name, so still scenery can be listed with "" in the tables.
    static std::string playing(const OrbSprite& sprite) {
        const rt::Ref<OrbAnimation> current = sprite.animation->get_curAnim();
        return current ? current->name.value_or("") : "";
    }
};

// The scenery in drawing order, with what low quality leaves out, and the foreground tanks.
TEST_F(TankTest, SceneryPerQualitySetting) {
    // One expected sprite. A NaN x marks a position that is not compared with the table, a null
    // anim marks the soldiers' group, which is no single sprite, and fullOnly marks what low
    // quality leaves out.
    struct Row {
        const char* what;
        double x, y, scrollX, scrollY;
        const char* anim;
        double width;
        bool fullOnly;
    };
    const double cloud = NAN;
    // In drawing order, so the index in this list is the index among the host's members. Full
    // quality keeps all 11 rows; low quality drops the six marked true and leaves sky, ruins,
    // rolling tank, soldiers and ground.
    const std::vector<Row> background{
        {"sky", -400, -400, 0, 0, "", 100, false},
        {"clouds", cloud, cloud, 0.1, 0.1, "", 100, true},
        {"mountains", -300, -20, 0.2, 0.2, "", 120, true},
        {"buildings", -200, 0, 0.3, 0.3, "", 110, true},
        {"ruins", -200, 0, 0.35, 0.35, "", 110, false},
        {"smokeLeft", -200, -100, 0.4, 0.4, "SmokeBlurLeft", 8, true},
        {"smokeRight", 1100, -100, 0.4, 0.4, "SmokeRight", 8, true},
        {"watchtower", 100, 50, 0.5, 0.5, "watchtower gradient color", 8, true},
        {"rolling tank", cloud, cloud, 0.5, 0.5, "BG tank w lighting", 8, false},
        {"soldiers", 0, 0, 0, 0, nullptr, 0, false},
        {"ground", -420, -150, 1, 1, "", 114, false},
    };
    // The order is that of the group, not of the numbers in the names: tank3 comes last and is
    // drawn over the others. Low quality keeps tank0, tank2 and tank5.
    const std::vector<Row> foreground{
        {"tank0", -500, 650, 1.7, 1.5, "fg", 8, false},       {"tank1", -300, 750, 2, 0.2, "fg", 8, true},
        {"tank2", 450, 940, 1.5, 1.5, "foreground", 8, false}, {"tank4", 1300, 900, 1.5, 1.5, "fg", 8, true},
        {"tank5", 1620, 700, 1.5, 1.5, "fg", 8, false},        {"tank3", 1300, 1200, 3.5, 2.5, "fg", 8, true},
    };
    // Compares a sprite with its row. The row's anim must not be null here, since it is compared
    // as a string; the caller handles the soldiers' row before it gets this far.
    const auto check = [](const OrbSprite& sprite, const Row& row, bool low) {
        const std::string what = std::string(row.what) + (low ? " low" : "");
        // NaN equals nothing, not even itself, so comparing such a row would fail whatever the
        // sprite's position.
        if (!std::isnan(row.x)) {
            EXPECT_EQ(std::make_pair(sprite.x, sprite.y), std::make_pair(row.x, row.y)) << what;
        }
        EXPECT_EQ(std::make_pair(sprite.scrollFactor->x, sprite.scrollFactor->y), std::make_pair(row.scrollX, row.scrollY))
            << what;
        EXPECT_EQ(playing(sprite), row.anim) << what;
        EXPECT_NEAR(sprite.width, row.width, 1e-9) << what;
    };
    for (const bool low : {false, true}) {
        ClientPrefs::data->lowQuality = low;
        auto host = enterTankHost();
        // Seeded after the host is entered and right before the build, so the stage's own draws
        // are the first ones taken from the seed.
        OrbG::random->set_initialSeed(3);
        const auto stage = BaseStage::build<Tank>();
        // A separate generator with the same seed gives the same sequence without taking numbers
        // away from the shared one.
        OrbRandom replay(3);
        std::vector<Row> rows;
        for (const Row& row : background)
            if (!low || !row.fullOnly) rows.push_back(row);
        const auto& members = host->members->items;
        // Stops the test on a mismatch, because the loop below indexes the members by row.
        ASSERT_EQ(members.size(), rows.size()) << "low " << low;
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            // The soldiers' slot holds the group itself. It is already in its place between the
            // rolling tank and the ground but stays empty until createPost.
            if (!row.anim) {
                EXPECT_EQ(members[i], rt::Value(stage->gunnerRun));
                EXPECT_EQ(stage->gunnerRun->length, 0);
                continue;
            }
            const auto* sprite = members[i].as<OrbSprite>();
            ASSERT_TRUE(sprite) << row.what;
            check(*sprite, row, low);
            if (std::string(row.what) == "clouds") {
                // The clouds take the first three draws of the build: x, then y, then speed.
                // Another draw placed before them, or a swap of these, would shift the values and
                // fail here.
                EXPECT_EQ(sprite->x, replay.int_(-700, -100));
                EXPECT_EQ(sprite->y, replay.int_(-20, 20));
                EXPECT_EQ(sprite->velocity->x, replay.float_(5, 15));
                EXPECT_TRUE(sprite->active);
            }
            if (std::string(row.what) == "rolling tank") {
                EXPECT_EQ(members[i], rt::Value(stage->tankGround));
            }
            if (std::string(row.what) == "watchtower") {
                EXPECT_EQ(members[i], rt::Value(stage->tankWatchtower));
            }
        }
        // In low quality the watchtower is not merely hidden but never made, so code that uses the
        // field has to cope with null.
        EXPECT_EQ(stage->tankWatchtower == nullptr, low);

        std::vector<Row> front;
        for (const Row& row : foreground)
            if (!low || !row.fullOnly) front.push_back(row);
        ASSERT_EQ(stage->foregroundSprites->length, static_cast<int32_t>(front.size()));
        for (size_t i = 0; i < front.size(); ++i)
            check(*stage->foregroundSprites->member(static_cast<int32_t>(i)), front[i], low);
        // The foreground joins the scene only after the characters.
        stage->createPost();
        EXPECT_EQ(host->members->items.back(), rt::Value(stage->foregroundSprites));
    }
}

// The build writes the chosen girlfriend back into the chart, which is where the test reads her.
// The last case shows the precedence: "overload" would give "vira-speaker", but the chart's own
// "gf" stays.
TEST_F(TankTest, TheDefaultGirlfriendFollowsTheSongUnlessTheChartNamesOne) {
    struct Case {
        const char* song;
        const char* chartGf;
        const char* gf;
    };
    for (const Case& c : {Case{"overload", nullptr, "vira-speaker"}, Case{"grumble", nullptr, "gf-gunners"},
                          Case{"cannons", nullptr, "gf-gunners"}, Case{"overload", "gf", "gf"}}) {
        auto host = enterTankHost();
        host->songName = c.song;
        // The field is left unset when the case names no girlfriend, as that is the state in which
        // the song decides.
        if (c.chartGf) rt::setField(PlayState::SONG, "gfVersion", c.chartGf);
        BaseStage::build<Tank>();
        EXPECT_EQ(rt::getField(PlayState::SONG, "gfVersion"), rt::Value(c.gf)) << c.song;
    }
}

// With the speaker in the girlfriend's group, each of her cues in time order gives a soldier when
// a draw from 0 to 100 is below 16; lanes 0 and 1 run right. The first soldier always exists.
TEST_F(TankTest, SeededSoldiersSpawnFromTheSpeakersChartSection) {
    std::string notes;
    // Written in descending time: the cues are sorted before the soldiers are drawn.
    for (int i = 0; i < 40; ++i) notes += (i ? "," : "") + ("[" + std::to_string(4000 - 100 * i) + "," + std::to_string(i % 4) + "]");
    auto host = enterTankHost();
    speaker(*host, notes);
    ASSERT_EQ(GunnersBG::animationNotes->length(), 40);
    const auto stage = BaseStage::build<Tank>();
    // Seeded between build and createPost, so the draws for the scenery do not count and the
    // replay can start with the first soldier.
    OrbG::random->set_initialSeed(11);
    stage->createPost();

    OrbRandom replay(11);
    // The draws made by constructing a soldier: which shot he gets and the frame his run starts
    // on. The values are thrown away, but the replay must take them to stay in step.
    const auto newSoldier = [&] {
        replay.int_(1, 2);
        replay.int_(0, 1);
    };
    // The draws made by resetShit, ending offset first and speed second, again taken only to keep
    // the two generators aligned.
    const auto reset = [&] {
        replay.float_(50, 200);
        replay.float_(0.6, 1);
    };
    newSoldier();
    reset();
    struct Spawn {
        double strumTime;
        bool right;
        double y;
    };
    // The first soldier is made without a cue and without a chance draw, with a fixed time of 10
    // and a fixed height.
    std::vector<Spawn> expected{{10, true, 1500}};
    // Counting down walks the cues in ascending time: i = 39 is the cue at 4000 - 3900 = 100 ms
    // and i = 0 the one at 4000 ms.
    for (int i = 39; i >= 0; --i) {
        // A cue that spawns nobody still costs this one draw; a cue that spawns takes five more.
        if (replay.float_(0, 100) >= 16) continue;
        newSoldier();
        // The height lies between 250 and 300 and is drawn after the soldier is constructed but
        // before he is reset.
        const int32_t y = 200 + replay.int_(50, 100);
        reset();
        // For i = 39 the lane is 39 % 4 = 3, so a soldier from that cue runs left; lanes 0 and 1
        // give true.
        expected.push_back({4000.0 - 100 * i, i % 4 < 2, static_cast<double>(y)});
    }
    // Guards against a seed that spawns almost nobody, which would let the loop below pass without
    // testing much.
    ASSERT_GT(expected.size(), 3u) << "the seed spawns a few";
    ASSERT_EQ(stage->gunnerRun->length, static_cast<int32_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const GunnersBG& soldier = *stage->gunnerRun->member(static_cast<int32_t>(i));
        EXPECT_EQ(soldier.strumTime, expected[i].strumTime) << i;
        EXPECT_EQ(soldier.goingRight, expected[i].right) << i;
        EXPECT_EQ(soldier.y, expected[i].y) << i;
        EXPECT_EQ(soldier.x, i == 0 ? 20 : 500) << i;
        EXPECT_EQ(soldier.visible, i != 0) << i;
    }
    // The first soldier shows again on his first update and is shot by the left edge after 10 ms.
    GunnersBG& first = *stage->gunnerRun->member(0);
    Conductor::songPosition = 11;
    first.update(0);
    EXPECT_TRUE(first.visible);
    // At song position 11 he is 1 ms past his time of 10, so he stands one tankSpeed beyond his
    // end point.
    EXPECT_NEAR(first.x, 0.02 * OrbG::width - first.endingOffset + first.tankSpeed, 1e-9);
    EXPECT_EQ(playing(first), "shot");
}

TEST_F(TankTest, NoSoldiersWithoutTheSpeakerOrInLowQuality) {
    struct Case {
        bool speakerThere, low, notesNull;
        const char* entries;
        // The expected number of soldiers, or -1 when it depends on a draw that the end of the
        // loop replays.
        int32_t soldiers;
    };
    // Seed 2 draws below 16 for the first cue; entries with a missing time or lane still spawn.
    for (const Case& c : {Case{false, false, false, "[100,0]", 0}, Case{true, true, false, "[100,0]", 0},
                          Case{true, false, true, "", 1}, Case{true, false, false, "[]", -1}}) {
        ClientPrefs::data->lowQuality = c.low;
        auto host = enterTankHost();
        if (c.speakerThere) speaker(*host, c.entries);
        else host->gfGroup->add(character("gf", {}).get());
        // Must follow speaker(), which fills the list. With a null list the one soldier made
        // without a cue still appears.
        if (c.notesNull) GunnersBG::animationNotes = nullptr;
        const auto stage = BaseStage::build<Tank>();
        OrbG::random->set_initialSeed(2);
        stage->createPost();
        if (c.soldiers >= 0) {
            EXPECT_EQ(stage->gunnerRun->length, c.soldiers) << c.entries;
            continue;
        }
        // An entry without time or lane: a soldier at time 0 running left, when the draw spawns one.
        OrbRandom replay(2);
        // These four draws belong to the first soldier, two for making him and two for his reset;
        // the chance draw for the cue comes fifth.
        replay.int_(1, 2);
        replay.int_(0, 1);
        replay.float_(50, 200);
        replay.float_(0.6, 1);
        const bool spawned = replay.float_(0, 100) < 16;
        ASSERT_EQ(stage->gunnerRun->length, spawned ? 2 : 1);
        if (spawned) {
            EXPECT_EQ(stage->gunnerRun->member(1)->strumTime, 0);
            EXPECT_FALSE(stage->gunnerRun->member(1)->goingRight);
        }
        GunnersBG::animationNotes = rt::make<rt::Array>();
    }
}

// The watchtower and the foreground tanks replay their animation, unforced, on every beat and on
// the even countdown ticks.
TEST_F(TankTest, TheWatchtowerAndForegroundBopOnBeatsAndEvenTicks) {
    for (const bool low : {false, true}) {
        ClientPrefs::data->lowQuality = low;
        auto host = enterTankHost();
        const auto stage = BaseStage::build<Tank>();
        stage->createPost();
        // Low quality has no watchtower, so adding it there would put a null pointer in the list
        // that the checks below dereference.
        std::vector<OrbSprite*> boppers;
        if (!low) boppers.push_back(stage->tankWatchtower.get());
        stage->foregroundSprites->forEachMember([&](BGSprite* s) { boppers.push_back(s); });
        // Both checks need a current animation on every bopper. Finished means played to its end;
        // restarted means running again and back on frame 0.
        const auto finishedAll = [&] {
            return std::all_of(boppers.begin(), boppers.end(),
                               [](OrbSprite* s) { return s->animation->get_curAnim()->finished; });
        };
        const auto restartedAll = [&] {
            return std::all_of(boppers.begin(), boppers.end(), [](OrbSprite* s) {
                return !s->animation->get_curAnim()->finished && s->animation->get_curAnim()->curFrame == 0;
            });
        };
        // Lets the animations run out first, because an unforced replay starts over only when the
        // animation has finished.
        play(0.5);
        ASSERT_TRUE(finishedAll());
        stage->countdownTick(Countdown::TWO, 1);
        EXPECT_TRUE(finishedAll()) << "odd tick";
        stage->countdownTick(Countdown::ONE, 2);
        EXPECT_TRUE(restartedAll()) << "even tick";
        play(0.5);
        stage->beatHit();
        EXPECT_TRUE(restartedAll()) << "beat";
        // A short step takes the restarted animations to frame 1. The beat that follows must leave
        // them there; a forced replay would throw them back to frame 0.
        host->update(1.0 / 20);
        stage->beatHit();
        for (OrbSprite* s : boppers) EXPECT_EQ(s->animation->get_curAnim()->curFrame, 1) << "not forced";
    }
}

TEST_F(TankTest, RunsTenSecondsOfASongAndIsFreedWithItsHost) {
    std::string notes;
    // A cue every 150 ms, the last at 63 * 150 = 9450 ms, so each soldier's time passes before the
    // ten seconds are over.
    for (int i = 0; i < 64; ++i) notes += (i ? "," : "") + ("[" + std::to_string(150 * i) + "," + std::to_string(i % 4) + "]");
    OrbG::random->set_initialSeed(1);
    auto host = enterTankHost();
    speaker(*host, notes);
    const rt::Ref<BaseStage> stage = StageRegistry::build("tank");
    // The cast to Tank below is unchecked, so the test stops here if the registry gives another
    // stage for "tank".
    ASSERT_TRUE(dynamic_cast<Tank*>(stage.get()));
    stage->createPost();
    const rt::Ref<OrbTypedGroup<GunnersBG>> soldiers = static_cast<Tank&>(*stage).gunnerRun;
    play(10);
    EXPECT_GE(stage->curBeat, 15);
    int32_t dead = 0;
    // Soldiers who were shot stay in the group and are only marked not alive, so the length still
    // counts them.
    soldiers->forEachMember([&](GunnersBG* s) { dead += s->alive ? 0 : 1; });
    EXPECT_EQ(dead, soldiers->length) << "every cue lay within the ten seconds";
    // Drops the test's own reference and enters another state to replace the host. After destroy
    // the count of 1 is the local variable, which shows that no group, callback or cycle still
    // holds the stage.
    host = nullptr;
    enter(rt::make<MusicBeatState>());
    stage->destroy();
    EXPECT_EQ(stage->refCount(), 1);
}

// Scripts see the classes' own fields first, in declaration order, and write them with conversion.
TEST_F(TankTest, ScriptsReachTheFieldsByName) {
    enterTankHost();
    const auto stage = BaseStage::build<Tank>();
    const auto soldier = rt::make<GunnersBG>(0, 0, false);
    const auto runner = rt::make<CutsceneHandler>();
    const std::vector<std::pair<rt::Value, std::vector<std::string>>> classes{
        {rt::Value(stage), {"tankWatchtower", "tankGround", "gunnerRun", "foregroundSprites", "cutsceneHandler", "gunner",
                            "vira", "boyfriendCutscene", "audioPlaying", "dualWieldAnimPlayed"}},
        {rt::Value(soldier), {"tankSpeed", "endingOffset", "goingRight", "strumTime"}},
        {rt::Value(runner), {"timedEvents", "endTime", "objects", "music", "_timeToSkip", "_canSkip", "holdingTime",
                             "skipSprite", "cutsceneTime", "firstFrame"}},
    };
    for (const auto& [object, own] : classes) {
        const std::vector<std::string> names = rt::fieldNames(object);
        // Inherited fields may follow the listed ones, so only a prefix is compared, and this
        // check keeps the iterator range within the list.
        ASSERT_GE(names.size(), own.size());
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(own.size())), own)
            << rt::className(object);
    }
    const rt::Value value(stage);
    // Writing 2.9 to a whole-number field cuts it to 2; rounding would give 3.
    rt::setField(value, "dualWieldAnimPlayed", 2.9);
    EXPECT_EQ(stage->dualWieldAnimPlayed, 2);
    // An object of the wrong class is not stored and raises no error here: the field ends up null.
    rt::setField(value, "tankWatchtower", rt::Value(soldier));
    EXPECT_EQ(stage->tankWatchtower, nullptr) << "a soldier is no background sprite";
    rt::setField(rt::Value(soldier), "strumTime", 120);
    EXPECT_EQ(soldier->strumTime, 120);
    EXPECT_TRUE(rt::getField(value, "everyoneDance").asFunction());
    runner->destroy();
}

}  // namespace
