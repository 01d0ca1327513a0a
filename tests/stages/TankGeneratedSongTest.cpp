#include <filesystem>

#include "../states/play/PlayStateSong.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/math/OrbRandom.h"
#include "states/stages/Tank.h"

namespace {

// The build's generated content in place of the fixture's, served as the mods root.
class TankGeneratedSong : public PlayStateSong {
protected:
    void SetUp() override {
        PlayStateSong::SetUp();
        std::filesystem::remove_all("mods");
        folder("mods");
        const std::filesystem::path generated = std::filesystem::path(BUILD_OUTPUT_DIR) / "assets";
        for (const char* part : {"images", "characters", "data", "sounds", "music", "stages"})
            std::filesystem::create_directory_symlink(generated / "shared" / part, std::string("mods/") + part);
        // Silent tracks of the song's folder: the song clock follows them on the engine's clock.
        for (const char* track : {"Inst", "Voices-Player", "Voices-Opponent"})
            silence(std::string("mods/songs/overload/") + track + ".ogg", 14000);
    }
};

// "overload" in free play: the speaker stands in the girlfriend's place, soldiers run on her cues
// and are shot while the song plays; switching away leaves nothing behind.
TEST_F(TankGeneratedSong, OverloadPlaysTenSecondsWithItsSoldiersAndIsFreed) {
    // The bot plays the notes, so the song is not lost on the way.
    ClientPrefs::data->gameplaySettings->set("botplay", true);
    Song::loadFromJson("overload");
    OrbG::random->set_initialSeed(4);
    auto state = play();
    const rt::Ref<Tank> tank(state->stages->get(0).as<Tank>());
    ASSERT_TRUE(tank);
    ASSERT_EQ(state->gf->curCharacter, "vira-speaker");
    EXPECT_FALSE(tank->cutsceneHandler) << "no intro in free play";
    const int32_t soldiers = tank->gunnerRun->length;
    EXPECT_GT(soldiers, 10);

    stepUntil([] { return Conductor::songPosition >= 10000; }, 30 * 60);
    ASSERT_GE(Conductor::songPosition, 10000);
    int32_t dead = 0;
    tank->gunnerRun->forEachMember([&](GunnersBG* soldier) { dead += soldier->alive ? 0 : 1; });
    EXPECT_GT(dead, 0) << "soldiers were shot on the first ten seconds' cues";
    EXPECT_TRUE(state->gf->getAnimationName().value_or("").starts_with("shoot"));

    const rt::Ref<GunnersBG> first(tank->gunnerRun->member(0));
    state = nullptr;
    enter(rt::make<MusicBeatState>());
    EXPECT_EQ(tank->refCount(), 1) << "nothing else holds the stage";
    EXPECT_EQ(first->refCount(), 1) << "nor its soldiers";
}

}  // namespace
