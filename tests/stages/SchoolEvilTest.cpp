/*
 * Follows the SchoolEvil stage through its scenery, its ghoul event and its story intro. Ghouls
 * appear only if their event is announced through eventPushed before it is called, and the trail
 * is added last, which fixes the sprite order the first test relies on. The intro is chosen during
 * the build and sits in startCallback; calling it leads through a red screen and a crazed sprite
 * to the dialogue box, and then to the countdown.
 */
#include "SchoolGame.h"
#include "orb/addons/effects/OrbTrail.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "states/QueuedEvent.h"
#include "states/stages/SchoolEvil.h"

namespace {

class SchoolEvilTest : public SchoolGame {
protected:
    // The event as the stage gets it ahead of time in eventPushed, as opposed to eventCalled,
    // which sets it off.
    static rt::Ref<QueuedEvent> ghouls() { return rt::make<QueuedEvent>(0, "Trigger BG Ghouls", "", ""); }
};

TEST_F(SchoolEvilTest, SceneryGhoulsAndTrailPerQualitySetting) {
    for (const bool low : {false, true}) {
        ClientPrefs::data->lowQuality = low;
        auto host = enterHost();
        const auto stage = BaseStage::build<SchoolEvil>();
        // Must come before the event is called, and before createPost here, so that the ghouls
        // stand between background and trail.
        stage->eventPushed(ghouls());
        stage->createPost();
        const auto built = sprites(*host);
        // Background and trail in both settings, with the ghouls between them only at full
        // quality.
        ASSERT_EQ(built.size(), low ? 2u : 3u);
        const OrbSprite& bg = *built[0];
        EXPECT_EQ(std::make_pair(bg.x, bg.y), std::make_pair(400.0, 200.0));
        EXPECT_EQ(std::make_pair(bg.scrollFactor->x, bg.scrollFactor->y), std::make_pair(0.8, 0.9));
        EXPECT_EQ(bg.scale->x, 6);
        EXPECT_FALSE(bg.antialiasing);
        // At low quality the background has no current animation, so the pointer may be null and
        // is tested before its name is read.
        const auto anim = bg.animation->get_curAnim();
        EXPECT_EQ(anim ? anim->name.value_or("") : "", low ? "" : "background 2");
        EXPECT_EQ(rt::getField(PlayState::SONG, "gfVersion"), rt::Value("gf-pixel"));
        EXPECT_NE(dynamic_cast<OrbTrail*>(built.back()), nullptr);
        ASSERT_NE(OrbG::sound->music, nullptr);
        if (low) {
            EXPECT_EQ(stage->bgGhouls, nullptr);
            // There are no ghouls to show here; the event must simply pass.
            stage->eventCalled("Trigger BG Ghouls", "", "", std::nullopt, std::nullopt, 0);
            continue;
        }
        const BGSprite& ghoul = *stage->bgGhouls;
        EXPECT_EQ(built[1], &ghoul);
        EXPECT_EQ(std::make_pair(ghoul.x, ghoul.y), std::make_pair(-100.0, 190.0));
        EXPECT_EQ(ghoul.scrollFactor->x, 0.9);
        EXPECT_NEAR(ghoul.width, 48, 1e-9);
        EXPECT_FALSE(ghoul.visible);
        EXPECT_FALSE(ghoul.antialiasing);
        stage->eventCalled("Trigger BG Ghouls", "", "", std::nullopt, std::nullopt, 0);
        EXPECT_TRUE(ghoul.visible);
        EXPECT_EQ(ghoul.animation->get_curAnim()->name, "BG freaks glitch instance");
        // Gives the animation time to move on, so the second trigger has to restart it from frame
        // 0 and not let it carry on.
        play(0.05);
        stage->eventCalled("Trigger BG Ghouls", "", "", std::nullopt, std::nullopt, 0);
        EXPECT_EQ(ghoul.animation->get_curAnim()->curFrame, 0);
        play(0.2);
        // The ghouls hide themselves once their animation has played out.
        EXPECT_FALSE(ghoul.visible);
    }
}

TEST_F(SchoolEvilTest, TheStoryIntroComesApartIntoTheDialogueAndTheCountdown) {
    // Has to exist before the build, because the stage makes its dialogue box there only if it
    // finds the file.
    write("mods/data/brambles/bramblesDialogue.txt", ":dad:ab\n:bf:ba");
    auto state = song("brambles", true);
    const auto stage = BaseStage::build<SchoolEvil>();
    ASSERT_NE(stage->doof, nullptr);
    // Later counts are relative to this: one more for the red screen, two with the crazed sprite.
    const size_t layers = sprites(*state).size();
    rt::callValue(state->startCallback);
    EXPECT_TRUE(state->inCutscene);
    EXPECT_FALSE(state->camHUD->visible);
    EXPECT_EQ(sprites(*state).size(), layers + 1);
    // 2.05 and then 0.1 bracket the moment the crazed sprite is added, just after two seconds.
    play(2.05);
    EXPECT_EQ(sprites(*state).size(), layers + 1);
    play(0.1);
    ASSERT_EQ(sprites(*state).size(), layers + 2);
    // The reference is good only while the sprite is in the state. It is not used after the box
    // appears, as the sprite has been removed by then.
    OrbSprite& crazy = *sprites(*state).back();
    EXPECT_EQ(crazy.alpha, 0);
    // Centred and then moved 300 to the right: (1280 - 48) / 2 + 300 = 916.
    EXPECT_EQ(crazy.x, (1280 - 48) / 2.0 + 300);
    play(2.2);
    EXPECT_EQ(crazy.alpha, 1);
    EXPECT_EQ(crazy.animation->get_curAnim()->name, "idle");
    // Steps until the box joins the state; the assertion after it stops the test if the wait ended
    // without it.
    stepUntil([&] { return isMember(*state, stage->doof.get()); });
    ASSERT_TRUE(isMember(*state, stage->doof.get()));
    EXPECT_TRUE(state->camHUD->visible);
    // The red screen and the crazed sprite gone, the box there.
    EXPECT_EQ(sprites(*state).size(), layers + 1);
    // The death sound (a short one here) ended before the white-out was due: none comes.
    play(4);
    EXPECT_EQ(OrbG::camera->_fxFadeAlpha, 0);
    EXPECT_TRUE(state->inCutscene);
    readThrough(*stage->doof);
    // Reading to the end closes the box, and the cutscene flag must be cleared within these 1.6
    // seconds.
    play(1.6);
    EXPECT_FALSE(state->inCutscene);
    EXPECT_TRUE(PlayState::seenCutscene);
}

TEST_F(SchoolEvilTest, WithoutADialogueFileOrOutsideTheStoryTheSongStartsAsUsual) {
    for (const bool story : {true, false}) {
        auto state = song("brambles", story);
        // Saved before the build, so that any replacement by the stage would show.
        const rt::Value ownStart = state->startCallback;
        const auto stage = BaseStage::build<SchoolEvil>();
        EXPECT_EQ(stage->doof, nullptr);
        EXPECT_EQ(state->startCallback, ownStart);
        // Building must leave the start to the state: no countdown is begun and no cutscene is
        // entered.
        EXPECT_FALSE(state->startedCountdown);
        EXPECT_FALSE(state->inCutscene);
    }
}

}  // namespace
