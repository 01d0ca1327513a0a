#include <gtest/gtest.h>

#include <filesystem>

#include "OverlaySong.h"
#include "orb/OrbCamera.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "states/FreeplayState.h"
#include "substates/GameOverSubstate.h"

namespace {

class GameOver : public OverlaySong {
protected:
    void TearDown() override {
        GameOverSubstate::resetVariables();
        OverlaySong::TearDown();
    }
    // The play state on the chart, killed; the frames run until the game-over screen is open.
    rt::Ref<PlayState> die() {
        const auto state = play();
        state->set_health(0);
        step();
        stepUntil([] { return GameOverSubstate::instance != nullptr; }, 10);
        return state;
    }
    // Whether a sound of the front end's list plays that sound data.
    static bool played(const rt::Ref<platform::Sound>& sound) {
        for (const rt::Value& entry : OrbG::sound->list->members->items)
            if (auto* playing = entry.as<OrbSound>(); playing && playing->_sound == sound) return true;
        return false;
    }
};

TEST_F(GameOver, ChartKeysChooseTheCharacterAndSoundsWhenNotBlank) {
    struct Case {
        const char* extra;
        const char* character;
        const char* death;
        const char* loop;
        const char* end;
    };
    const Case cases[] = {
        {"", "bf-dead", "zrk_loss_sfx", "gameOver", "gameOverEnd"},
        {R"("gameOverChar":"   ","gameOverSound":"","gameOverLoop":null,)", "bf-dead", "zrk_loss_sfx", "gameOver",
         "gameOverEnd"},
        {R"("gameOverChar":" pico ","gameOverSound":"boom","gameOverLoop":"sad","gameOverEnd":"yay",)", " pico ", "boom",
         "sad", "yay"},
    };
    for (const Case& c : cases) {
        chart({""}, 4000, c.extra);
        GameOverSubstate::deathDelay = 3;
        GameOverSubstate::resetVariables();
        EXPECT_EQ(GameOverSubstate::characterName, c.character) << c.extra;
        EXPECT_EQ(GameOverSubstate::deathSoundName, c.death) << c.extra;
        EXPECT_EQ(GameOverSubstate::loopSoundName, c.loop) << c.extra;
        EXPECT_EQ(GameOverSubstate::endSoundName, c.end) << c.extra;
        EXPECT_EQ(GameOverSubstate::deathDelay, 0);
    }
}

// The chart's names reach the screen: its character falls where the living one stood (moved by
// the difference of their position offsets), its death sound plays and its loop is loaded.
TEST_F(GameOver, TheScreenShowsTheChartsCharacterAndSounds) {
    deathCharacter("ghost");
    silence("mods/sounds/thud.ogg", 100);
    silence("mods/music/dirge.ogg", 1000);
    silence("mods/music/rise.ogg", 100);
    chart({""}, 4000, R"("gameOverChar":"ghost","gameOverSound":"thud","gameOverLoop":"dirge","gameOverEnd":"rise",)");
    const auto state = die();
    GameOverSubstate* screen = GameOverSubstate::instance;
    ASSERT_TRUE(screen);
    EXPECT_EQ(overlay<GameOverSubstate>(), screen);
    ASSERT_TRUE(screen->boyfriend);
    EXPECT_NE(screen->boyfriend, state->boyfriend) << "the living character has another name";
    EXPECT_EQ(screen->boyfriend->curCharacter, "ghost");
    EXPECT_TRUE(screen->boyfriend->skipDance);
    EXPECT_TRUE(played(Paths::sound("thud")));
    EXPECT_EQ(OrbG::sound->music->_sound, Paths::music("dirge"));
    EXPECT_FALSE(OrbG::sound->music->get_playing()) << "the loop waits for the fall to end";
    EXPECT_FALSE(state->persistentDraw);

    stepUntil([&] { return screen->boyfriend->getAnimationName() == "deathLoop"; }, 30);
    EXPECT_TRUE(OrbG::sound->music->get_playing()) << "the loop starts when the fall ends";
    EXPECT_DOUBLE_EQ(OrbG::sound->music->get_volume(), 1);

    press(OrbKey::ENTER);
    EXPECT_TRUE(screen->isEnding);
    EXPECT_EQ(screen->boyfriend->getAnimationName(), "deathConfirm");
    EXPECT_FALSE(OrbG::sound->music->get_playing());
    EXPECT_TRUE(played(Paths::music("rise")));
}

// Retry restarts the song 0.7 s + 2 s after the confirm, and only then.
TEST_F(GameOver, RetryRestartsTheSongAfterTheFade) {
    deathCharacter("bf-dead");
    chart({""});
    const auto state = die();
    ASSERT_TRUE(GameOverSubstate::instance);
    keyDown(OrbKey::ENTER);
    step();
    keyUp(OrbKey::ENTER);
    // 2.7 s at 60 frames a second, less a few frames of margin.
    for (int32_t i = 0; i < 155; ++i) step();
    EXPECT_EQ(PlayState::instance, state.get()) << "still fading";
    stepUntil([&] { return PlayState::instance && PlayState::instance != state.get(); }, 120);
    ASSERT_TRUE(PlayState::instance);
    EXPECT_NE(PlayState::instance, state.get());
    EXPECT_FALSE(GameOverSubstate::instance);
    EXPECT_EQ(PlayState::deathCounter, 1) << "a retry keeps the count";
}

TEST_F(GameOver, BackLeavesForSongSelectionWithTheMenuMusic) {
    chart({""});
    PlayState::chartingMode = true;
    die();
    ASSERT_TRUE(GameOverSubstate::instance);
    press(OrbKey::BACKSPACE);
    EXPECT_EQ(PlayState::deathCounter, 0);
    EXPECT_FALSE(PlayState::chartingMode);
    EXPECT_EQ(OrbG::sound->music->_sound, Paths::music("menuTheme"));
    EXPECT_TRUE(stepUntil([&] { return current<FreeplayState>() != nullptr; }, 300) < 300);
    EXPECT_FALSE(GameOverSubstate::instance);
}

// The living character is adopted when its name is the death character's: nothing new is made
// and it keeps its place, while the camera's scroll goes back to the origin.
TEST_F(GameOver, ALivingCharacterOfTheDeathNameIsAdopted) {
    deathCharacter("bf-dead");
    chart({""}, 4000, R"("player1":"bf-dead",)");
    const auto state = play();
    ASSERT_EQ(state->boyfriend->curCharacter, "bf-dead");
    const double x = state->boyfriend->x;
    OrbG::camera->scroll->set(300, 200);
    state->set_health(0);
    step();
    step();
    ASSERT_TRUE(GameOverSubstate::instance);
    EXPECT_EQ(GameOverSubstate::instance->boyfriend, state->boyfriend);
    EXPECT_EQ(state->boyfriend->x, x);
    EXPECT_EQ(OrbG::camera->target, GameOverSubstate::instance->camFollow);
}

// The "vira-dead" character brings the retry sign: hidden while falling, shown with the loop
// when a short fall ends, and shown at once confirming when accept cuts the fall short.
TEST_F(GameOver, TheRetrySignOfTheViraCharacter) {
    deathCharacter("vira-dead");
    png("mods/images/Vira_Death_Retry.png", 0xFFFF0000, 16);
    write("mods/images/Vira_Death_Retry.xml",
          R"(<TextureAtlas imagePath="Vira_Death_Retry.png"><SubTexture name="Retry Text Loop0000" x="0" y="0" width="8" height="8"/>)"
          R"(<SubTexture name="Retry Text Confirm0000" x="8" y="0" width="8" height="8"/></TextureAtlas>)");
    chart({""}, 4000, R"("gameOverChar":"vira-dead",)");
    for (const bool cutShort : {false, true}) {
        die();
        GameOverSubstate* screen = GameOverSubstate::instance;
        ASSERT_TRUE(screen && screen->overlay);
        EXPECT_FALSE(screen->overlay->visible);
        EXPECT_DOUBLE_EQ(screen->overlay->x, screen->boyfriend->x + 205);
        if (cutShort) {
            press(OrbKey::ENTER);
            EXPECT_TRUE(screen->overlay->visible);
            EXPECT_EQ(screen->overlay->animation->get_curAnim()->name, "deathConfirm");
            EXPECT_DOUBLE_EQ(screen->overlay->offset->x, 250);
            EXPECT_DOUBLE_EQ(screen->overlay->offset->y, 200);
            EXPECT_FALSE(OrbG::sound->music->get_playing()) << "the loop never started";
        } else {
            stepUntil([&] { return screen->boyfriend->getAnimationName() == "deathLoop"; }, 30);
            EXPECT_TRUE(screen->overlay->visible) << "a fall shorter than 36 frames shows it at its end";
            EXPECT_EQ(screen->overlay->animation->get_curAnim()->name, "deathLoop");
            OrbG::switchState(NextState(rt::Ref<OrbState>(rt::make<OrbState>())));
            step();
        }
    }
}

// On the tank stage the loop starts quietly under a voice line and rises to full volume when
// the line ends.
TEST_F(GameOver, TheTankLoopWaitsForAVoiceLine) {
    deathCharacter("bf-dead");
    for (int32_t i = 1; i <= 25; ++i) silence("mods/sounds/doruGameover/doruGameover-" + std::to_string(i) + ".ogg", 50);
    chart({""});
    const auto state = play();
    rt::setField(PlayState::SONG, "stage", "tank");
    state->set_health(0);
    stepUntil([] { return GameOverSubstate::instance && GameOverSubstate::instance->boyfriend->getAnimationName() == "deathLoop"; },
              40);
    ASSERT_TRUE(OrbG::sound->music->get_playing());
    EXPECT_DOUBLE_EQ(OrbG::sound->music->get_volume(), 0.2);
    // The 50 ms line ends on the song's clock.
    stepUntil([] { return OrbG::sound->music->get_volume() >= 1; }, 180);
    EXPECT_DOUBLE_EQ(OrbG::sound->music->get_volume(), 1) << "the line ended";
}

// Names from the chart that climb out of their folder or are absolute reach no file: the
// character falls back to the default one and the sounds to the beep.
TEST_F(GameOver, ChartNamesLeavingTheirFoldersReachNoFile) {
    deathCharacter("ghost");
    write("mods/ghost.json", read("mods/characters/ghost.json"));
    silence("mods/sounds/thud.ogg", 100);
    const std::string outside = (std::filesystem::current_path() / "mods/sounds/thud").string();
    chart({""}, 4000, R"("gameOverChar":"../ghost","gameOverSound":"../sounds/thud","gameOverLoop":")" + outside + R"(",)");
    die();
    ASSERT_TRUE(GameOverSubstate::instance);
    EXPECT_FALSE(GameOverSubstate::instance->boyfriend->hasAnimation("firstDeath"));
    EXPECT_FALSE(played(Paths::sound("thud")));
    EXPECT_NE(Paths::sound("../sounds/thud"), Paths::sound("thud"));
    EXPECT_NE(OrbG::sound->music->_sound, Paths::sound("thud"));
}

// A death delay postpones the screen (and the silence) without counting a second death.
TEST_F(GameOver, TheDeathDelayPostponesTheScreen) {
    chart({""});
    const auto state = play();
    GameOverSubstate::deathDelay = 1.5;
    state->set_health(0);
    step();
    EXPECT_TRUE(state->isDead);
    EXPECT_TRUE(state->gameOverTimer);
    for (int32_t i = 0; i < 80; ++i) step();
    EXPECT_FALSE(GameOverSubstate::instance) << "1.33 s after the death";
    stepUntil([] { return GameOverSubstate::instance != nullptr; }, 30);
    EXPECT_TRUE(GameOverSubstate::instance);
    EXPECT_FALSE(state->gameOverTimer);
    EXPECT_EQ(PlayState::deathCounter, 1);
}

}  // namespace
