/*
 * Runs each registered stage by name for ten seconds, then checks that nothing but the test still
 * holds it. The files of all the stages are written once up front, and the loop gives every stage
 * a new host and the same random seed.
 */
#include "SchoolFiles.h"
#include "StageGame.h"
#include "states/stages/StageRegistry.h"

namespace {

class StageRegistryTest : public StageGame {};

TEST_F(StageRegistryTest, EachStageRunsASongAndIsFreedWithItsHost) {
    for (const char* image : {"stageback", "stagefront", "stage_light", "stagecurtains", "halloween_bg_low",
                              "christmas/bgWalls", "christmas/bgEscalator", "christmas/christmasTree", "christmas/fgSnow",
                              "harbor/sky", "harbor/city", "harbor/window", "harbor/behindTrain", "harbor/train",
                              "harbor/street", "limo/limoSunset", "gore/metalPole", "gore/coldHeartKiller",
                              "limo/fastCarLol", "christmas/evilBG", "christmas/evilTree", "christmas/evilSnow"})
        still(image);
    sheet("limo/bgLimo", {"background limo pink"});
    sheet("limo/limoDrive", {"Limo stage"});
    sheet("gore/stupidBlood", {"blood"});
    sheet("gore/noooooo", {"Henchmen on rail", "henchmen death"});
    sheet("limo/limoDancer", {"bg dancer sketch PINK"});
    sheet("christmas/upperBop", {"Upper Crowd Bob"});
    sheet("christmas/bottomBop", {"Bottom Level Boppers Idle", "Bottom Level Boppers HEY"});
    sheet("christmas/santa", {"santa idle in fear"});
    sheet("halloween_bg", {"mansion bg0", "mansion bg lightning strike"});
    wav("mods/sounds/thunder_1.ogg");
    wav("mods/sounds/thunder_2.ogg");
    wav("mods/sounds/train_passes.ogg");
    SchoolFiles::write();
    for (const char* name : {"stage", "spooky", "mall", "harbor", "limo", "mallEvil", "school", "schoolEvil"}) {
        // The same seed for each stage, so its random events do not depend on the stages run
        // before it.
        OrbG::random->set_initialSeed(1);
        auto host = enterHost();
        const rt::Ref<BaseStage> stage = StageRegistry::build(name);
        ASSERT_NE(stage, nullptr) << name;
        // Building also registers the stage with the current host, as its first stage.
        EXPECT_EQ(host->stages->get(0), rt::Value(stage)) << name;
        stage->createPost();
        play(10);
        EXPECT_GE(stage->curBeat, 15) << name;
        // The test's own reference to the host goes first; otherwise the old state would outlive
        // the switch below and keep its stage alive through its list. A callback still holding the
        // stage after that would show up in the count.
        host = nullptr;
        enter(rt::make<MusicBeatState>());
        stage->destroy();
        // The old host and every tween and timer are gone: the test holds the last reference.
        EXPECT_EQ(stage->refCount(), 1) << name;
    }
    EXPECT_EQ(StageRegistry::build("nowhere"), nullptr);
}

}  // namespace
