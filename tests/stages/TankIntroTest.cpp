/*
 * Runs the tank stage's story-mode intros under the real play state, one frame at a time, and
 * checks camera, poses, sounds and draw order at chosen seconds of the intro's clock. SetUp writes
 * small assets and turns story mode on; story() then writes a chart, starts it and stores the
 * stage in the fixture, which runTo() and skip() read, so it has to come first. The tests cover
 * intros that play out, are skipped or are left midway, and songs that start without one.
 */
#include <cmath>
#include <filesystem>

#include "../states/play/PlayStateSong.h"
#include "StageGame.h"
#include "TankContent.h"
#include "orb/OrbCamera.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/sound/OrbSound.h"
#include "states/stages/Tank.h"

namespace {

// The key code SetUp binds to "accept" and skip() holds down; the two have to agree.
constexpr int32_t kAccept = 13;

// A story-mode song on the tank stage at 120 BPM with its intro's atlases, sounds and music; the
// characters have the poses the intros ask for, two frames each at 24 fps, and every atlas
// symbol lasts three frames.
class TankIntroTest : public PlayStateSong {
protected:
    void SetUp() override {
        PlayStateSong::SetUp();
        // Replaces the whole list of keys for the action, so this one key is what skips an intro.
        Controls::instance->keyboardBinds->set("accept", rt::make<rt::Array>(std::initializer_list<rt::Value>{kAccept}));
        TankContent::write();
        atlas("cutscenes/gunner", {"TANK TALK 1 P1", "TANK TALK 1 P2", "TANK TALK 2", "TANK TALK 3 P1 UNCUT",
                                   "TANK TALK 3 P2 UNCUT"});
        atlas("cutscenes/viraAppears", {"GF Dancing at Gunpoint", "GF Time to Die sequence", "Vira Saves them sequence",
                                        "Vira Dual Wield on Speaker idle"});
        // Forty seconds is longer than the longest intro here (35.5 s). A voice line found silent
        // was therefore stopped by the stage and did not simply run out.
        for (const char* sound : {"wellWellWell", "killYou", "bfBeep", "tankSong2", "overloadCutscene"})
            silence(std::string("mods/sounds/") + sound + ".ogg", 40000);
        silence("mods/music/DISTORTO.ogg", 20000);
        SheetFiles::sheet("introChars", {{"idle", 2}, {"up", 2}, {"miss", 2}, {"catch", 2}, {"sad", 2}});
        // Three frames, so the last one has index 2, which the overload test looks for on the
        // boyfriend's double.
        SheetFiles::sheet("characters/BOYFRIEND", {{"BF idle dance", 3}});
        // The same three names that story() writes into the chart as player, opponent and
        // girlfriend.
        for (const char* name : {"bf", "dad", "gf"}) introCharacter(name);
        // Set before any song starts, because story() leaves this flag alone; the free-play test
        // changes it afterwards.
        PlayState::isStoryMode = true;
        PlayState::seenCutscene = false;
    }
    void TearDown() override {
        // Both flags are static and would otherwise carry over into the next test.
        PlayState::isStoryMode = false;
        PlayState::seenCutscene = false;
        PlayStateSong::TearDown();
    }

    // Writes a character whose five animations map to prefixes of the shared "introChars" sheet,
    // for example "singUP" to "up". None of them loops, so each is over after 2/24 s, about 0.08
    // s.
    static void introCharacter(const std::string& name) {
        std::string list;
        // The first entry spells out std::pair to fix the list's element type; the bare braces
        // after it convert to that type.
        for (const auto& [anim, prefix] : {std::pair{"idle", "idle"}, {"singUP", "up"}, {"singUPmiss", "miss"},
                                           {"bfCatch", "catch"}, {"sad", "sad"}})
            list += std::string(list.empty() ? "" : ",") + R"({"anim":")" + anim + R"(","name":")" + prefix +
                    R"(","fps":24,"loop":false})";
        write("mods/characters/" + name + ".json",
              R"({"image":"introChars","scale":1,"sing_duration":4,"healthicon":")" + name +
                  R"(","position":[0,0],"camera_position":[0,0],"animations":[)" + list + "]}");
    }
    // An atlas folder "mods/images/<key>/" whose dictionary holds the named symbols.
    static void atlas(const std::string& key, const std::vector<std::string>& symbols) {
        const std::string base = "mods/images/" + key + "/";
        folder(base);
        AtlasTexts::sheetPng(base + "spritemap.png");
        write(base + "spritemap.json", AtlasTexts::spriteMapJson());
        std::string list;
        // One layer with one keyframe of duration 3: at the 24 fps written below, a symbol lasts
        // 3/24 = 0.125 s, so chains of symbols finish quickly.
        for (const std::string& symbol : symbols)
            list += std::string(list.empty() ? "" : ",") + R"({"SYMBOL_name":")" + symbol +
                    R"(","TIMELINE":{"LAYERS":[{"Layer_name":"s","Frames":[{"index":0,"duration":3,"elements":[)"
                    R"({"ATLAS_SPRITE_instance":{"name":"red","Position":{"x":0,"y":0}}}]}]}]}})";
        // The main timeline is a single empty frame. What can be seen comes from the dictionary's
        // symbols, which the stage plays by name.
        write(base + "Animation.json",
              R"({"ANIMATION":{"name":"Stage","SYMBOL_name":"main","TIMELINE":{"LAYERS":[{"Layer_name":"L","Frames":[)"
              R"({"index":0,"duration":1,"elements":[]}]}]}},"SYMBOL_DICTIONARY":{"Symbols":[)" +
                  list + R"(]},"metadata":{"framerate":24}})");
    }
    // The song on the tank stage, its intro set up by the play state's start.
    rt::Ref<PlayState> story(const std::string& song) {
        std::string notes;
        // Eight empty sections of four beats: at 120 BPM a section lasts 2 s, so the chart fills
        // the 16 s of the tracks below. The opponent's sections come first, then they alternate.
        for (int i = 0; i < 8; ++i)
            notes += std::string(i ? "," : "") + R"({"sectionBeats":4,"mustHitSection":)" + (i % 2 ? "true" : "false") +
                     R"(,"sectionNotes":[]})";
        write("mods/data/" + song + "/" + song + ".json",
              R"({"song":{"song":")" + song + R"(","bpm":120,"speed":1,"needsVoices":true,"player1":"bf",)"
              R"("player2":"dad","gfVersion":"gf","stage":"tank","events":[],"format":"vorpa_v1","notes":[)" +
                  notes + "]}}");
        silence("mods/songs/" + song + "/Inst.ogg", 16000);
        silence("mods/songs/" + song + "/Voices.ogg", 16000);
        Song::loadFromJson(song);
        // An intro that played out leaves this flag true, so it is cleared for each song; several
        // tests start more than one.
        PlayState::seenCutscene = false;
        auto state = play();
        // Replaces the stage of an earlier song, so the helpers below follow the newest one.
        tank = rt::Ref<Tank>(state->stages->get(0).as<Tank>());
        return state;
    }
    // Frames until the intro's clock reaches `seconds` or the intro has ended.
    void runTo(double seconds) {
        // A reference of its own keeps the runner readable after the frame that ends the intro.
        // The time is absolute: runTo(3) after runTo(0.1) runs about 2.9 s more, and a time
        // already passed, or an ended intro, runs no frame.
        const rt::Ref<CutsceneHandler> runner = tank->cutsceneHandler;
        while (runner->exists && runner->cutsceneTime < seconds) step();
    }
    // Holds accept until the intro has been skipped.
    void skip() {
        // Needs a song with an intro, since the runner is read straight away.
        const rt::Ref<CutsceneHandler> runner = tank->cutsceneHandler;
        keyDown(kAccept);
        // The key has to stay down over many frames; 120 of them, two seconds at 60 a second,
        // bound the wait if the skip does not come.
        for (int i = 0; i < 120 && runner->exists; ++i) step();
        // Released here so that a following song does not start with the key held.
        keyUp(kAccept);
        EXPECT_FALSE(runner->exists);
    }
    static std::string playing(const Character& character) { return character.getAnimationName().value_or(""); }
    static std::pair<double, double> at(const OrbObject& object) { return {object.x, object.y}; }

    // Set by story(). It keeps the stage alive after its song, so a test that counts references
    // has to clear it.
    rt::Ref<Tank> tank;
};

// Plays a whole intro without a skip: two voice lines, a camera move and back, a pose of the
// boyfriend, then the hand-over to the countdown.
TEST_F(TankIntroTest, GrumbleTalksBeepsAndEndsInTheCountdown) {
    const auto state = story("grumble");
    ASSERT_TRUE(tank && tank->cutsceneHandler);
    const CutsceneHandler& runner = *tank->cutsceneHandler;
    const Character& dad = *state->dad;
    EXPECT_EQ(runner.endTime, 12);
    EXPECT_EQ(runner.music, "DISTORTO");
    EXPECT_FALSE(state->startedCountdown);
    // The real opponent is faded out while the atlas double takes his place; the end of the intro
    // brings the alpha back to 1.
    EXPECT_EQ(state->dadGroup->alpha, 0.00001);
    EXPECT_FALSE(state->camHUD->visible);
    EXPECT_EQ(at(*tank->gunner), std::make_pair(dad.x + 419, dad.y + 225));
    // The double sits directly before the group in the state's members: with the group at index 7
    // it would be at 6.
    EXPECT_EQ(memberIndex(*state, tank->gunner.get()) + 1, memberIndex(*state, state->dadGroup.get()));
    EXPECT_EQ(tank->gunner->anim->curInstance->symbol->name, "TANK TALK 1 P1");
    // The opening camera point. The camera leaves it by (750, 100) by the third second and is back
    // on it by the sixth.
    const std::pair<double, double> aim{dad.x + 280, dad.y + 170};
    EXPECT_EQ(at(*state->camFollow), aim);
    EXPECT_NEAR(OrbG::camera->zoom, state->defaultCamZoom * 1.2, 1e-9);

    // A few frames are enough for the events at the very start of the intro to fire.
    runTo(0.1);
    ASSERT_TRUE(tank->audioPlaying);
    // Held so that the later comparison is with a sound still alive, after the stage has moved on
    // to its second line.
    const rt::Ref<OrbSound> wellWellWell = tank->audioPlaying;
    EXPECT_TRUE(wellWellWell->get_playing());
    EXPECT_TRUE(OrbG::sound->music && OrbG::sound->music->get_playing()) << "the music started with the intro";
    runTo(3);
    EXPECT_EQ(at(*state->camFollow), std::make_pair(aim.first + 750, aim.second + 100));
    runTo(4.5);
    EXPECT_EQ(playing(*state->boyfriend), "singUP");
    EXPECT_TRUE(state->boyfriend->specialAnim);
    runTo(6);
    EXPECT_EQ(at(*state->camFollow), aim);
    EXPECT_EQ(tank->gunner->anim->curInstance->symbol->name, "TANK TALK 1 P2");
    EXPECT_NE(tank->audioPlaying, wellWellWell);
    EXPECT_TRUE(tank->audioPlaying->get_playing());
    runTo(12);
    EXPECT_FALSE(runner.exists);
    EXPECT_TRUE(state->startedCountdown);
    EXPECT_TRUE(PlayState::seenCutscene);
    EXPECT_EQ(state->dadGroup->alpha, 1);
    EXPECT_TRUE(state->camHUD->visible);
    EXPECT_FALSE(tank->gunner->exists) << "the runner destroyed its double";
    // The stage's field still holds the destroyed double, so it can be read; -1 means it is no
    // longer among the state's members.
    EXPECT_EQ(memberIndex(*state, tank->gunner.get()), -1);
    // The zoom eases back over four and a half beats (2.25 s at 120 BPM).
    EXPECT_GT(OrbG::camera->zoom, state->defaultCamZoom + 0.01);
    // 140 frames are about 2.33 s at 60 a second, just past the 2.25 s of the ease.
    for (int i = 0; i < 140; ++i) step();
    EXPECT_NEAR(OrbG::camera->zoom, state->defaultCamZoom, 1e-6);
}

TEST_F(TankIntroTest, SkippingGrumbleStopsTheLastVoiceLineAndStartsTheCountdown) {
    // Once during the first voice line and once during the second, which has begun by the sixth
    // second.
    for (const double at : {3.0, 7.0}) {
        const auto state = story("grumble");
        runTo(at);
        const rt::Ref<OrbSound> last = tank->audioPlaying;
        // The sound has to be playing before the skip, or its silence afterwards would prove
        // nothing.
        ASSERT_TRUE(last && last->get_playing());
        skip();
        EXPECT_FALSE(last->get_playing()) << at;
        EXPECT_TRUE(state->startedCountdown) << at;
        EXPECT_EQ(state->dadGroup->alpha, 1);
        EXPECT_TRUE(state->camHUD->visible);
        // Unlike an intro that plays out, a skip puts the zoom back at once, with no ease to wait
        // for.
        EXPECT_NEAR(OrbG::camera->zoom, state->defaultCamZoom, 1e-9);
        // Straight on the section's target.
        EXPECT_NEAR(OrbG::camera->scroll->x, state->camFollow->x - 0.5 * OrbG::width, 1e-9);
        // The scroll is the view's top left corner and the follow point its centre: on a screen
        // 720 high, a point at y 500 gives a scroll of 140.
        EXPECT_NEAR(OrbG::camera->scroll->y, state->camFollow->y - 0.5 * OrbG::height, 1e-9);
        EXPECT_FALSE(tank->gunner->exists);
    }
}

TEST_F(TankIntroTest, CannonsZoomsInStepsAndTheGirlfriendStaysSadUntilTheEnd) {
    const auto state = story("cannons");
    const double z = state->defaultCamZoom;
    EXPECT_EQ(tank->cutsceneHandler->endTime, 11.5);
    // The boyfriend starts on the end of his animation, so he stands still while the intro opens.
    EXPECT_TRUE(state->boyfriend->animation->get_curAnim()->finished);
    runTo(4);
    EXPECT_NEAR(OrbG::camera->zoom, z * 1.2, 0.01);
    ASSERT_TRUE(tank->audioPlaying);
    EXPECT_TRUE(tank->audioPlaying->get_playing());
    runTo(4.5);
    // The second step multiplies the first: 1.2 * 1.2 = 1.44. A second later the zoom is back at
    // 1.2.
    EXPECT_NEAR(OrbG::camera->zoom, z * 1.44, 0.01);
    EXPECT_EQ(playing(*state->gf), "sad");
    runTo(5.5);
    EXPECT_NEAR(OrbG::camera->zoom, z * 1.2, 0.01);
    runTo(8);
    EXPECT_EQ(playing(*state->gf), "sad") << "it repeats";
    // The sad pose does not loop and lasts about 0.08 s, so starting it over takes a callback on
    // its end.
    EXPECT_FALSE(state->gf->animation->finishCallback.isNull());
    runTo(11.5);
    // The callback has to go with the intro, or it would still act on the girlfriend's animations
    // during the song.
    EXPECT_TRUE(state->gf->animation->finishCallback.isNull());
    EXPECT_EQ(playing(*state->gf), "idle");
    EXPECT_TRUE(state->startedCountdown);
}

TEST_F(TankIntroTest, OverloadRescueSequenceAndTheTanksStayLower) {
    // Both ways out of the intro have to leave the same stage behind, so the checks before and
    // after the branch are shared.
    for (const bool skipIt : {false, true}) {
        const auto state = story("overload");
        // Recorded at the start and compared again after the intro; the first tank, at 750, has
        // its usual place at 650.
        std::vector<double> tankY;
        tank->foregroundSprites->forEachMember([&](BGSprite* s) { tankY.push_back(s->y); });
        EXPECT_EQ(tankY, (std::vector<double>{750, 850, 1040, 1000, 800, 1300})) << "100 px below their places";
        const Character& gf = *state->gf;
        const Character& boyfriend = *state->boyfriend;
        EXPECT_EQ(tank->cutsceneHandler->endTime, 35.5);
        EXPECT_FALSE(tank->cutsceneHandler->music);
        EXPECT_EQ(state->gfGroup->alpha, 0.00001);
        EXPECT_EQ(state->boyfriendGroup->alpha, 0.00001);
        EXPECT_EQ(at(*state->camFollow), std::make_pair(state->dad->x + 400, state->dad->y + 170));
        EXPECT_EQ(at(*tank->vira), std::make_pair(gf.x + 150, gf.y + 450));
        EXPECT_EQ(memberIndex(*state, tank->vira.get()) + 1, memberIndex(*state, state->gfGroup.get()));
        EXPECT_EQ(at(*tank->boyfriendCutscene), std::make_pair(boyfriend.x + 5, boyfriend.y + 20));
        EXPECT_EQ(memberIndex(*state, tank->boyfriendCutscene.get()) + 1, memberIndex(*state, state->boyfriendGroup.get()));
        EXPECT_EQ(tank->boyfriendCutscene->animation->get_curAnim()->curFrame, 2) << "the dance's last frame";
        EXPECT_EQ(tank->vira->anim->curInstance->symbol->name, "GF Dancing at Gunpoint");
        EXPECT_EQ(tank->gunner->anim->curInstance->symbol->name, "TANK TALK 3 P1 UNCUT");

        if (skipIt) {
            // Sixteen seconds falls after the rescue, which is over by 15.6 s, and before the
            // fixed camera seen at 17.5 s.
            runTo(16);
            skip();
            EXPECT_EQ(state->gfGroup->alpha, 1);
            EXPECT_EQ(state->boyfriendGroup->alpha, 1);
            EXPECT_NEAR(OrbG::camera->zoom, state->defaultCamZoom, 1e-9) << "the zoom tweens were cancelled";
        } else {
            runTo(0.1);
            EXPECT_TRUE(tank->audioPlaying && tank->audioPlaying->get_playing());
            // The three symbols of the rescue last 0.125 s each here, so the chain is through
            // about 0.375 s after it starts.
            runTo(15.6);
            // "dieBitch", "viraAppears" and "viraEnd" each ran out and handed over.
            EXPECT_EQ(state->boyfriendGroup->alpha, 1);
            EXPECT_FALSE(tank->boyfriendCutscene->visible);
            EXPECT_EQ(state->gfGroup->alpha, 1);
            EXPECT_FALSE(tank->vira->visible);
            EXPECT_EQ(tank->vira->anim->onComplete->handlers->length(), 0) << "the handler left";
            EXPECT_EQ(playing(boyfriend), "idle") << "caught, then back to the idle's last frame";
            runTo(17.5);
            EXPECT_EQ(at(*state->camFollow), std::make_pair(630.0, 425.0));
            // Compared exactly, as the zoom is set to this value and not still easing towards it.
            EXPECT_EQ(OrbG::camera->zoom, 0.8);
            runTo(19.5);
            EXPECT_EQ(tank->gunner->anim->curInstance->symbol->name, "TANK TALK 3 P2 UNCUT");
            runTo(20);
            EXPECT_EQ(at(*state->camFollow), std::make_pair(state->dad->x + 500, state->dad->y + 170));
            runTo(31.2);
            EXPECT_EQ(playing(boyfriend), "singUPmiss");
            // The camera is sped up for the boyfriend's missed note and has to be back at 1 a
            // second later, or the song would inherit the speed.
            EXPECT_EQ(state->cameraSpeed, 12);
            runTo(32.2);
            EXPECT_EQ(state->cameraSpeed, 1);
            EXPECT_EQ(playing(boyfriend), "idle");
            runTo(35.5);
            EXPECT_TRUE(state->startedCountdown);
        }
        EXPECT_FALSE(tank->vira->exists);
        EXPECT_FALSE(tank->boyfriendCutscene->exists);
        std::vector<double> after;
        tank->foregroundSprites->forEachMember([&](BGSprite* s) { after.push_back(s->y); });
        EXPECT_EQ(after, tankY) << "the tanks stay lower for the song";
    }
}

// However an intro stops (played out, skipped, or left with the song), the stage, the runner and
// the doubles are freed with the play state.
TEST_F(TankIntroTest, NothingOutlivesThePlayStateAfterAnIntro) {
    enum class Stop { End, Skip, Leave };
    // The first entry plays out; the other two stop the same song midway, by a skip and by a
    // change of state.
    for (const auto& [song, stop] : {std::pair{"grumble", Stop::End}, {"overload", Stop::Skip}, {"overload", Stop::Leave}}) {
        rt::Ref<PlayState> state = story(song);
        // Past the end of "grumble" at 12 s, but well inside the 35.5 s of "overload", so the skip
        // and the leave both happen during an intro.
        runTo(16);
        if (stop == Stop::Skip) skip();
        if (stop == Stop::End) runTo(20);
        rt::Ref<Tank> stage = tank;
        // The runner and the double are taken while the stage can still be reached, to be counted
        // once it is gone.
        const rt::Ref<CutsceneHandler> runner = tank->cutsceneHandler;
        const rt::Ref<VorpaOrbAnimate> double_ = tank->gunner;
        // The fixture's reference would make the stage's count 2, and a held play state would keep
        // its members alive, so both go before the switch.
        tank = nullptr;
        state = nullptr;
        enter(rt::make<MusicBeatState>());
        EXPECT_EQ(stage->refCount(), 1) << song << " " << static_cast<int>(stop);
        // The stage's fields were the last holders of the runner and the doubles.
        stage = nullptr;
        EXPECT_EQ(runner->refCount(), 1) << song << " " << static_cast<int>(stop);
        EXPECT_EQ(double_->refCount(), 1) << song << " " << static_cast<int>(stop);
    }
}

// The atlases the build generates load through the atlas reader, each symbol as long as its line.
TEST_F(TankIntroTest, TheGeneratedAtlasesPlayTheirSymbols) {
    // The fixture's small atlases are cleared first, because a copy without an overwrite option
    // fails on files that exist. This has to come before story(), which loads the stage.
    std::filesystem::remove_all("mods/images/cutscenes");
    std::filesystem::copy(std::filesystem::path(BUILD_OUTPUT_DIR) / "assets/shared/images/cutscenes", "mods/images/cutscenes",
                          std::filesystem::copy_options::recursive);
    story("overload");
    // A line of 19 s at 24 fps, 456 frames.
    EXPECT_EQ(tank->gunner->anim->get_length(), 19 * 24);
    EXPECT_EQ(tank->vira->anim->get_length(), 12);
    tank->vira->anim->play("dieBitch", true);
    EXPECT_EQ(tank->vira->anim->get_length(), 48);
    // Ten frames at 60 a second are about 0.17 s, or four frames of the atlas.
    for (int i = 0; i < 10; ++i) step();
    EXPECT_GT(tank->vira->anim->get_curFrame(), 0);
}

TEST_F(TankIntroTest, FreePlayAndOtherSongsStartWithTheCountdown) {
    // Two reasons for no intro: a song that has one but is played outside story mode, and a
    // story-mode song that has none. The runner is null in both, so runTo() and skip() cannot be
    // used here.
    for (const bool storyMode : {false, true}) {
        PlayState::isStoryMode = storyMode;
        const auto state = story(storyMode ? "tankman-remix" : "grumble");
        EXPECT_FALSE(tank->cutsceneHandler);
        EXPECT_TRUE(state->startedCountdown);
    }
}

}  // namespace
