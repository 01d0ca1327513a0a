/*
 * Checks how a character moves from one animation to the next over time: back to its dance after
 * singing, on to a follow-up, or out of a special animation. The helper make writes a sheet and a
 * character file and loads them; a test then starts an animation with playAnim and lets run
 * advance the clock in small updates. The results also depend on global state, namely the music's
 * pitch, the running song's rate and the song position, which the tests set before they update.
 */
#include <gtest/gtest.h>

#include "StageContent.h"
#include "objects/Character.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/OrbSubState.h"
#include "states/PlayState.h"

namespace {

// One "animations" entry at 10 fps, of the frames named after it and "_".
std::string anim(const std::string& name, bool loop = false) {
    return R"({"anim":")" + name + R"(","name":")" + name + R"(_","fps":10,"loop":)" + (loop ? "true" : "false") +
           R"(,"offsets":[0,0]})";
}

class CharacterTest : public StageContent {
protected:
    // The sound front end is global and is set by a test here, so it is dropped before the base
    // class tears down the rest.
    void TearDown() override {
        OrbG::sound = nullptr;
        StageContent::TearDown();
    }
    // A character whose sheet has 3 frames for each animation name.
    static rt::Ref<Character> make(const std::string& name, const std::vector<std::string>& animations,
                                   bool isPlayer = false) {
        std::vector<std::pair<std::string, int32_t>> prefixes;
        std::string list;
        for (const std::string& a : animations) {
            // The underscore ends the prefix, so that "hey" does not also pick up the frames of
            // "hey-loop". Of the animations just "idle" loops; the others end after 3 frames at 10
            // fps, or 0.3 s.
            prefixes.emplace_back(a + "_", 3);
            list += (list.empty() ? "" : ",") + anim(a, a == "idle");
        }
        sheet(name, prefixes);
        write("mods/characters/" + name + ".json",
              R"({"image":")" + name + R"(","scale":1,"sing_duration":4,"animations":[)" + list + "]}");
        return rt::make<Character>(0, 0, name, isPlayer);
    }
    static void run(Character& character, double seconds) {
        // The small margin prevents an extra step when the summed hundredths fall just short of
        // the wanted time.
        for (double t = 0; t < seconds - 1e-9; t += 0.01) character.update(0.01);
    }
};

// The hold time shrinks with the pitch: 0.66 s at pitch 1 and half of that at 2. The first run
// stops 0.02 s before the limit and the second goes 0.01 s past it, so a switch that is too early
// or too late fails. The singing animation itself is over after 0.3 s and does not end the hold.
TEST_F(CharacterTest, AnOpponentDancesAgainAfterItsSingDuration) {
    struct Case {
        double pitch;
        double holdSeconds;
    };
    for (const Case c : {Case{1, 0.66}, Case{2, 0.33}}) {
        OrbG::sound = rt::make<SoundFrontEnd>();
        OrbG::sound->music = rt::make<OrbSound>();
        OrbG::sound->music->set_pitch(c.pitch);
        auto dad = make("dad", {"idle", "singLEFT"});
        auto bf = make("bf", {"idle", "singLEFT"}, true);
        for (Character* singer : {dad.get(), bf.get()}) singer->playAnim("singLEFT");
        run(*dad, c.holdSeconds - 0.02);
        EXPECT_EQ(dad->getAnimationName(), "singLEFT") << "pitch " << c.pitch;
        run(*dad, 0.03);
        EXPECT_EQ(dad->getAnimationName(), "idle") << "pitch " << c.pitch;
        EXPECT_EQ(dad->holdTimer, 0);
        run(*bf, 2);
        EXPECT_EQ(bf->getAnimationName(), "singLEFT") << "the player's character never returns by itself";
    }
}

TEST_F(CharacterTest, GirlfriendDancesToTheSideSheLastSangTo) {
    auto gf = make("gf", {"danceLeft", "danceRight", "singLEFT", "singRIGHT", "singUP"});
    EXPECT_TRUE(gf->danceIdle);
    EXPECT_EQ(gf->danceEveryNumBeats, 1);
    // The order of the steps matters, because singing up has no side of its own: it leads to
    // danceRight here since singRIGHT came before it.
    const std::pair<const char*, const char*> steps[] = {
        {"singLEFT", "danceLeft"}, {"singRIGHT", "danceRight"}, {"singUP", "danceRight"}};
    for (const auto& [sung, danced] : steps) {
        gf->playAnim(sung);
        gf->dance();
        EXPECT_EQ(gf->getAnimationName(), danced) << "after " << sung;
    }
    // A suffix without its dance pair turns the left/right dance off: twice the beats.
    gf->idleSuffix = "-alt";
    gf->recalculateDanceIdle();
    EXPECT_FALSE(gf->danceIdle);
    EXPECT_EQ(gf->danceEveryNumBeats, 2);
}

// Each run of 0.35 s goes just past the 0.3 s of an animation. A finished miss returns to the
// dance, and a finished "hey" goes on to "hey-loop" because that name exists with an offset entry.
TEST_F(CharacterTest, FinishedAnimationsFollowOnByName) {
    auto dad = make("dad", {"idle", "singLEFTmiss", "hey", "hey-loop", "cheer"});
    EXPECT_TRUE(dad->hasMissAnimations);
    dad->playAnim("singLEFTmiss");
    run(*dad, 0.35);
    EXPECT_EQ(dad->getAnimationName(), "idle");
    EXPECT_TRUE(dad->isAnimationFinished()) << "the dance is shown on its last frame";

    dad->playAnim("hey");
    run(*dad, 0.35);
    EXPECT_EQ(dad->getAnimationName(), "hey-loop");

    // Without an offset entry there is no follow-on, and the offset stays.
    dad->quickAnimAdd("cheer-loop", "cheer_");
    dad->playAnim("cheer");
    run(*dad, 0.35);
    EXPECT_EQ(dad->getAnimationName(), "cheer");
    dad->offset->set(7, 7);
    dad->playAnim("cheer-loop");
    EXPECT_EQ(dad->animation->get_curAnim()->name, "cheer-loop");
    EXPECT_EQ(dad->offset->x, 7);
}

// While specialAnim is set, dance does nothing. Under "hey" or "cheer", heyTimer running out
// clears the flag and starts the dance again.
TEST_F(CharacterTest, SpecialAnimationsBlockTheDanceUntilTheyEnd) {
    auto gf = make("gf", {"idle", "hey", "cheer"});
    gf->playAnim("cheer");
    gf->specialAnim = true;
    gf->heyTimer = 0.1;
    gf->dance();
    EXPECT_EQ(gf->getAnimationName(), "cheer");
    run(*gf, 0.12);
    EXPECT_FALSE(gf->specialAnim);
    EXPECT_EQ(gf->getAnimationName(), "idle");

    // At play-back rate 2 the timer runs out twice as fast; it only clears under another animation.
    auto song = rt::make<PlayState>();
    song->playbackRate = 2;
    PlayState::instance = song.get();
    gf->playAnim("idle");
    gf->specialAnim = true;
    gf->heyTimer = 0.2;
    run(*gf, 0.11);
    // Clearing the instance puts the later updates back to normal speed and leaves no pointer to
    // the local song behind.
    PlayState::instance = nullptr;
    EXPECT_EQ(gf->heyTimer, 0);
    EXPECT_TRUE(gf->specialAnim);

    gf->playAnim("hey");
    gf->specialAnim = true;
    // The timer is already at 0, so this time it is the end of the animation after 0.3 s that
    // clears the flag.
    run(*gf, 0.35);
    EXPECT_FALSE(gf->specialAnim);
    EXPECT_EQ(gf->getAnimationName(), "idle");
}

TEST_F(CharacterTest, TheSpeakerShootsOneCuePerFrame) {
    auto speaker = make("vira-speaker", {"shoot1", "shoot2", "shoot3", "shoot4"});
    EXPECT_TRUE(speaker->skipDance);
    EXPECT_EQ(speaker->getAnimationName(), "shoot1");
    // Each cue is a pair of time and number, in order of time. Both times lie before the song
    // position of 100, yet one update takes just the first cue, so the second shot waits for the
    // next frame.
    speaker->animationNotes = rt::make<rt::Array>(std::initializer_list<rt::Value>{
        rt::make<rt::Array>(std::initializer_list<rt::Value>{10, 3}),
        rt::make<rt::Array>(std::initializer_list<rt::Value>{20, 1})});
    EXPECT_EQ(Character::sortAnims(speaker->animationNotes->get(1), speaker->animationNotes->get(0)), 1);
    Conductor::songPosition = 100;
    speaker->update(0.01);
    const std::string first = speaker->getAnimationName().value_or("");
    // A cue picks one of two animations, 3 giving shoot3 or shoot4 and 1 giving shoot1 or shoot2,
    // so either has to be accepted.
    EXPECT_TRUE(first == "shoot3" || first == "shoot4") << first;
    EXPECT_EQ(speaker->animationNotes->length(), 1);
    speaker->update(0.01);
    const std::string second = speaker->getAnimationName().value_or("");
    EXPECT_TRUE(second == "shoot1" || second == "shoot2") << second;
    EXPECT_EQ(speaker->animationNotes->length(), 0);
}

}  // namespace
