/*
 * Checks how a DialogueCharacter finds its portrait file and which animation and offset an
 * expression gives. The tests write small portrait files, load them by name and read back the
 * parsed JSON, the playing animation and the sprite's offset. The fixture replaces the trace
 * function with one that collects messages, so a test can require a warning or its absence.
 */
#include "DialogueFiles.h"
#include "cutscenes/DialogueCharacter.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/math/OrbRandom.h"
#include "runtime/Function.h"
#include "runtime/Log.h"

namespace {

class DialogueCharacterTest : public DialogueFiles {
protected:
    void SetUp() override {
        DialogueFiles::SetUp();
        rt::Log::trace() = rt::Value(rt::makeFunction("trace", 2, [this](std::span<const rt::Value> args) {
            // Keeps the message alone; the second argument is dropped.
            traced.push_back(args[0].toString());
            return rt::Value();
        }));
    }
    static std::string imageOf(const DialogueCharacter& portrait) { return rt::getField(portrait.jsonFile, "image").toString(); }
    static std::string playing(const DialogueCharacter& portrait) { return portrait.animation->get_name().value_or(""); }

    std::vector<std::string> traced;
};

TEST_F(DialogueCharacterTest, ThePortraitFileComesFromTheModsThenTheSharedAssetsThenTheDefault) {
    portrait("gf", "left", "[0, 0]", "", "assets/shared/");
    portrait("gf", "center");
    write("mods/evil.json", R"({"image": "evil", "position": [0, 0]})");
    struct Case {
        const char* name;
        const char* image;
    };
    // "../../evil" would lead from mods/images/dialogue/ to mods/evil.json, which exists, so
    // getting "bfSheet" shows the name was refused. curCharacter keeps the name asked for even
    // when the default file is used.
    for (const Case c : {Case{"gf", "gfSheet"}, Case{"bf", "bfSheet"}, Case{"nobody", "bfSheet"},
                         Case{"../../evil", "bfSheet"}, Case{"/etc/evil", "bfSheet"}}) {
        const auto portrait = rt::make<DialogueCharacter>(0, 0, std::string(c.name));
        EXPECT_EQ(imageOf(*portrait), c.image) << c.name;
        EXPECT_EQ(portrait->curCharacter, c.name);
    }
    // Both "gf" files name the same sheet, so only the side shows which was read: "center" is the
    // one from the mods.
    EXPECT_EQ(rt::make<DialogueCharacter>(0, 0, std::string("gf"))->side(), "center");
    EXPECT_EQ(rt::make<DialogueCharacter>()->curCharacter, "bf");
}

TEST_F(DialogueCharacterTest, ExpressionsPlayTheirVersionWithItsOffsets) {
    portrait("pico", "left", "[0, 0]",
             R"([{"anim": "talk", "loop_name": "pico talk", "idle_name": "pico idle", "loop_offsets": [1, 2], "idle_offsets": [3, 4]},
                 {"anim": "calm", "loop_name": "pico idle", "idle_name": "pico idle", "loop_offsets": [5, 6], "idle_offsets": [7, 8]},
                 {"anim": "talk", "loop_name": "pico idle", "idle_name": "pico talk", "loop_offsets": [9, 9], "idle_offsets": [0, 1]}])");
    // A "calm" record with the same prefix for both versions gets no speaking version, so it plays
    // "calm-IDLE" with the idle offsets even when speech is asked for.
    const auto pico = rt::make<DialogueCharacter>(0, 0, std::string("pico"));
    EXPECT_FALSE(pico->animationIsLoop());
    struct Case {
        const char* anim;
        bool idle;
        const char* playing;
        double x, y;
    };
    // The later "talk" record wins; "calm" only ever idles.
    for (const Case c : {Case{"talk", false, "talk", 9, 9}, Case{"talk", true, "talk-IDLE", 0, 1},
                         Case{"calm", false, "calm-IDLE", 7, 8}}) {
        pico->playAnim(std::string(c.anim), c.idle);
        EXPECT_EQ(playing(*pico), c.playing) << c.anim;
        EXPECT_EQ(pico->offset->x, c.x) << c.anim;
        EXPECT_EQ(pico->offset->y, c.y) << c.anim;
        EXPECT_EQ(pico->animationIsLoop(), !c.idle && std::string(c.anim) == "talk");
    }
    // The speaking version runs once and the idle one repeats, so animationIsLoop tells which
    // version is playing, not whether it repeats.
    EXPECT_FALSE(pico->animation->getByName("talk")->looped);
    EXPECT_TRUE(pico->animation->getByName("talk-IDLE")->looped);

    // An unknown expression plays one of the two, as the shared generator picks it.
    OrbG::random->set_initialSeed(7);
    OrbRandom replay(7);
    for (int i = 0; i < 6; ++i) {
        // The two "talk" records count as one expression, which leaves 0 for "talk" and 1 for
        // "calm".
        const char* expected = replay.int_(0, 1) == 0 ? "talk" : "calm-IDLE";
        pico->playAnim(std::string("shout"));
        EXPECT_EQ(playing(*pico), expected);
    }
    EXPECT_TRUE(traced.empty());
}

TEST_F(DialogueCharacterTest, APortraitWithoutExpressionsReportsMissingOffsets) {
    portrait("mute", "left", "[0, 0]", "[]");
    const auto mute = rt::make<DialogueCharacter>(0, 0, std::string("mute"));
    // A nonzero start makes the reset to (0, 0) visible.
    mute->offset->set(4, 4);
    mute->playAnim(std::string("talk"));
    EXPECT_EQ(mute->offset->x, 0);
    EXPECT_EQ(mute->offset->y, 0);
    // Must be an ASSERT: it stops the test before an empty list is indexed.
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0], "Offsets not found! Dialogue character is badly formatted, anim: talk, loop anim");
}

TEST_F(DialogueCharacterTest, AGhostLoopsItsSpeakingVersion) {
    auto ghost = rt::make<DialogueCharacter>();
    ghost->isGhost = true;
    // The flag is set after construction has built the animations, so they have to be built again
    // for it to count.
    ghost->reloadAnimations();
    EXPECT_TRUE(ghost->animation->getByName("talk")->looped);
    // Building them twice replaces the entry for "talk" instead of adding a second.
    EXPECT_EQ(ghost->dialogueAnimations->size(), 1u);
}

}  // namespace
