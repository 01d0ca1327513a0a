/*
 * Checks how a character is built from its JSON file: the image and its animations, scale,
 * colours, flip and smoothing, and what stands in for values or files that are missing or
 * malformed. A test first writes a sheet and a character file into the mods folder, then
 * constructs the character, which loads both at once. Problems show up as lines in the fixture's
 * traces. Later tests load a second character into the same object and check that nothing of the
 * first one is left over.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "StageContent.h"
#include "objects/Character.h"
#include "orb/animation/OrbAnimationController.h"

namespace {

// One "animations" entry.
std::string anim(const std::string& name, const std::string& prefix, const std::string& extra = "") {
    // The extra text brings its own leading comma and comes last, so a key repeated there wins
    // over the fixed one: with ,"fps":23.9 the 24 before it is ignored.
    return R"({"anim":")" + name + R"(","name":")" + prefix + R"(","fps":24,"loop":false)" + extra + "}";
}

class CharacterFile : public StageContent {
protected:
    void SetUp() override {
        StageContent::SetUp();
        sheet("dad", {{"idle", 4}, {"left", 3}});
    }
    // "mods/characters/<name>.json" drawn from the sheet "dad" with the given top-level keys.
    static void character(const std::string& name, const std::string& keys,
                          const std::string& animations = anim("idle", "idle") + "," + anim("singLEFT", "left")) {
        // The comma after the keys is left out when there are none, since a doubled comma would
        // make the JSON unreadable.
        write("mods/characters/" + name + ".json",
              R"({"image":"dad",)" + keys + (keys.empty() ? "" : ",") + R"("animations":[)" + animations + "]}");
    }
    static std::vector<double> numbers(const rt::Ref<rt::Array>& list) {
        std::vector<double> out;
        for (const rt::Value& v : list->items) out.push_back(v.toFloat());
        return out;
    }
};

// A missing scale is taken as 0, not 1. Two health colours are too few and give the grey 161, 161,
// 161. The rate 23.9 is cut to 23, an empty index list means all four frames of the prefix, and a
// lone offset counts as none, while of three offsets the first two are used.
TEST_F(CharacterFile, ValuesAreAppliedAsWritten) {
    character("plain", R"("healthbar_colors":[10,20])",
              anim("idle", "idle", R"(,"fps":23.9,"indices":[],"offsets":[5])") + "," +
                  anim("singLEFT", "left", R"(,"offsets":[10,-20,7])"));
    auto dad = rt::make<Character>(0, 0, "plain");
    EXPECT_EQ(dad->jsonScale, 0);
    EXPECT_EQ(dad->scale->x, 0);
    EXPECT_EQ(numbers(dad->healthColorArray), (std::vector<double>{161, 161, 161}));
    const rt::Ref<OrbAnimation> idle = dad->animation->getByName("idle");
    ASSERT_TRUE(idle);
    EXPECT_EQ(idle->frameRate, 23);
    EXPECT_EQ(idle->get_numFrames(), 4);
    EXPECT_EQ(dad->getAnimationName(), "idle");
    EXPECT_EQ(dad->offset->x, 0);
    dad->playAnim("singLEFT");
    EXPECT_EQ(dad->offset->x, 10);
    EXPECT_EQ(dad->offset->y, -20);
    // Missing keys: positions at zero, no icon name, no vocals.
    EXPECT_EQ(numbers(dad->positionArray), (std::vector<double>{0, 0}));
    EXPECT_EQ(numbers(dad->cameraPosition), (std::vector<double>{0, 0}));
    EXPECT_FALSE(dad->healthIcon);
    EXPECT_EQ(dad->vocalsFile, "");
}

// Unlike a missing scale, an unusable one becomes 1. A bad sing duration becomes 4 and a bad frame
// rate 24, whether it is text or far too large. Entries that are not objects are skipped, and the
// valid ones after them still load.
TEST_F(CharacterFile, ValuesOutOfRangeAreReportedAndReplaced) {
    character("wild", R"("scale":1e308,"sing_duration":"long")",
              R"(null,5,{"anim":"idle","name":"idle","fps":"fast"},{"anim":"singLEFT","name":"left","fps":1e9})");
    auto dad = rt::make<Character>(0, 0, "wild");
    EXPECT_EQ(dad->jsonScale, 1);
    EXPECT_EQ(dad->singDuration, 4);
    ASSERT_TRUE(dad->animation->getByName("idle"));
    EXPECT_EQ(dad->animation->getByName("idle")->frameRate, 24);
    EXPECT_EQ(dad->animation->getByName("singLEFT")->frameRate, 24);
    // A report has to begin with the path of the file, so that the reader of the log can tell
    // which character to correct.
    const auto reported = [&](const std::string& piece) {
        return std::any_of(traces.begin(), traces.end(), [&](const std::string& line) {
            return line.starts_with("characters/wild.json: ") && line.find(piece) != std::string::npos;
        });
    };
    for (const char* piece : {"\"scale\" is 1e+308", "\"sing_duration\" is long", "\"fps\" is fast",
                              "an animation is null", "an animation is 5"})
        EXPECT_TRUE(reported(piece)) << piece;
}

// The sprite is flipped when exactly one of the two holds: the file asks for it, or the character
// is the player's. A file with flip_x true on the player's side is therefore shown unflipped.
// originalFlipX keeps the file's own value, whatever the side.
TEST_F(CharacterFile, FlipFollowsTheFileAndTheSide) {
    struct Case {
        const char* keys;
        bool isPlayer;
        bool flipped;
        bool originalFlipX;
    };
    const Case cases[] = {
        {R"("flip_x":true)", false, true, true},  {R"("flip_x":true)", true, false, true},
        {R"("flip_x":false)", false, false, false}, {R"("flip_x":false)", true, true, false},
        {"", false, true, false},                   {"", true, true, false},
    };
    for (const Case& c : cases) {
        character("flip", c.keys);
        // From here to the end of the loop body this variable hides the helper of the same name,
        // so the file has to be written before it is declared.
        auto character = rt::make<Character>(0, 0, "flip", c.isPlayer);
        EXPECT_EQ(character->flipX, c.flipped) << c.keys << " player " << c.isPlayer;
        EXPECT_EQ(character->originalFlipX, c.originalFlipX) << c.keys;
    }
}

TEST_F(CharacterFile, SmoothingNeedsTheSettingAndTheFile) {
    struct Case {
        bool setting;
        const char* keys;
        bool smoothed;
    };
    for (const Case c : {Case{true, R"("no_antialiasing":false)", true}, Case{true, R"("no_antialiasing":true)", false},
                         Case{false, R"("no_antialiasing":false)", false}}) {
        ClientPrefs::data->antialiasing = c.setting;
        character("smooth", c.keys);
        EXPECT_EQ(rt::make<Character>(0, 0, "smooth")->antialiasing, c.smoothed) << c.setting << " " << c.keys;
    }
}

// Scaling changes the width, 8 * 6 = 48, but the origin stays at 4, the middle of the unscaled
// frame. A fourth health colour is kept, not cut off.
TEST_F(CharacterFile, ScaleAndHealthColours) {
    struct Case {
        const char* keys;
        double scale;
        double width;
        std::vector<double> colors;
    };
    const Case cases[] = {
        {R"("scale":1,"healthbar_colors":[10,20,30,40])", 1, 8, {10, 20, 30, 40}},
        {R"("scale":6,"healthbar_colors":[1,2,3])", 6, 48, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        character("sized", c.keys);
        auto character = rt::make<Character>(0, 0, "sized");
        EXPECT_EQ(character->scale->x, c.scale) << c.keys;
        EXPECT_EQ(character->get_width(), c.width) << c.keys;
        EXPECT_EQ(character->origin->x, 4) << c.keys;
        EXPECT_EQ(numbers(character->healthColorArray), c.colors) << c.keys;
    }
}

// The space after the comma is not part of the second sheet's name. The file is written by hand
// because the helper always names the one sheet "dad".
TEST_F(CharacterFile, SheetsOfACommaListAreMerged) {
    sheet("extra", {{"hey", 2}});
    write("mods/characters/two.json",
          R"({"image":"dad, extra","scale":1,"animations":[)" + anim("idle", "idle") + "," + anim("hey", "hey") + "]}");
    auto dad = rt::make<Character>(0, 0, "two");
    ASSERT_TRUE(dad->animation->getByName("hey"));
    EXPECT_EQ(dad->animation->getByName("hey")->get_numFrames(), 2);
}

// The object keeps the name that was asked for, while its animations come from the default file.
// The two idle frames of "bf" tell that sheet apart from "dad", which has four.
TEST_F(CharacterFile, AMissingFileLoadsTheDefaultWithAWarning) {
    sheet("bf", {{"idle", 2}});
    write("assets/shared/characters/bf.json", R"({"image":"bf","scale":1,"animations":[)" + anim("idle", "idle") + "]}");
    character("dad", R"("scale":1)");
    auto who = rt::make<Character>(10, 20, "nobody");
    EXPECT_EQ(who->curCharacter, "nobody");
    EXPECT_TRUE(who->missingCharacter);
    ASSERT_TRUE(who->missingText);
    EXPECT_EQ(who->missingText->text, "ERROR:\nnobody.json");
    EXPECT_EQ(who->getAnimationName(), "idle");
    EXPECT_EQ(who->animation->getByName("idle")->get_numFrames(), 2);

    // Drawing a missing character tints and fades it just for that draw: afterwards its own alpha
    // of 0.5 and its white colour are back.
    who->set_alpha(0.5);
    who->draw();
    EXPECT_EQ(who->alpha, 0.5);
    EXPECT_EQ(who->color & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(who->missingText->x, who->x + who->get_width() / 2 - 150);

    // A later load that finds its file drops the warning.
    who->changeCharacter("dad");
    EXPECT_FALSE(who->missingCharacter);
    EXPECT_FALSE(who->missingText);
    EXPECT_TRUE(traces.empty());
}

// Black at 60 % over white leaves 0.4 * 255 = 102 in red, green and blue alike, so the loop
// compares each channel with that one number and allows 3 for rounding.
TEST_F(CharacterFile, AMissingCharacterIsDrawnBlackAtSixtyPercent) {
    window();
    sheet("bf", {{"idle", 2}});
    write("assets/shared/characters/bf.json", R"({"image":"bf","scale":4,"animations":[)" + anim("idle", "idle") + "]}");
    auto who = rt::make<Character>(16, 8, "nobody");
    who->offset->set(0, 0);
    who->draw();
    // The corner of the box, above the warning text: white shows through 40 %.
    const uint32_t corner = rendered(0xFFFFFFFF)->getPixel32(17, 9);
    for (int32_t shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int32_t>(corner >> shift & 0xFF), 102, 3) << std::hex << corner;
    EXPECT_EQ(who->alpha, 1);
}

// The constructor must survive JSON that ends too early. It leaves one trace and an object without
// a current animation, on which dance, update and the queries still have to work.
TEST_F(CharacterFile, ABrokenFileIsTracedAndLeavesNoAnimation) {
    write("mods/characters/broken.json", "{ \"image\": ");
    auto broken = rt::make<Character>(0, 0, "broken");
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].rfind("Error loading character file of \"broken\": ", 0), 0u) << traces[0];
    EXPECT_TRUE(broken->isAnimationNull());
    broken->dance();
    broken->update(0.1);
    EXPECT_FALSE(broken->getAnimationName());
    EXPECT_FALSE(broken->isAnimationFinished());
}

// A sheet and an atlas folder share the name here, and the character becomes an atlas one. Its
// animation names, offsets and pause flag are then reached through the same methods as those of a
// sheet character.
TEST_F(CharacterFile, AnAtlasFolderMakesAnAtlasCharacter) {
    atlas("pico");
    sheet("pico", {{"box", 2}});
    write("mods/characters/pico.json",
          R"({"image":"pico","scale":2,"animations":[{"anim":"idle","name":"box","fps":10,"loop":true,"offsets":[1,2]}]})");
    auto pico = rt::make<Character>(0, 0, "pico");
    ASSERT_TRUE(pico->isAnimateAtlas);
    ASSERT_TRUE(pico->atlas);
    EXPECT_FALSE(pico->isAnimationNull());
    EXPECT_EQ(pico->getAnimationName(), "idle");
    EXPECT_EQ(pico->offset->x, 1);
    // The atlas shares the character's points.
    EXPECT_EQ(pico->atlas->scale, pico->scale);
    EXPECT_EQ(pico->atlas->scale->x, 2);
    pico->set_animPaused(true);
    EXPECT_TRUE(pico->get_animPaused());
    pico->draw();

    // Each load replaces the atlas of the last one, which is destroyed with it.
    const rt::Ref<VorpaOrbAnimate> first = pico->atlas;
    pico->changeCharacter("pico");
    EXPECT_NE(pico->atlas, first);
    EXPECT_FALSE(first->anim);
    const rt::Ref<VorpaOrbAnimate> second = pico->atlas;
    character("dad", R"("scale":1)");
    pico->changeCharacter("dad");
    EXPECT_FALSE(pico->isAnimateAtlas);
    EXPECT_FALSE(pico->atlas);
    EXPECT_FALSE(second->anim);
    EXPECT_EQ(pico->getAnimationName(), "idle");
}

// The folder holds an Animation.json and nothing else, which is enough to choose the atlas path
// but not to get any frames. Animation names and offsets are registered all the same, and update
// and draw have to cope with the missing frames.
TEST_F(CharacterFile, AnAtlasThatFailsToLoadStillRegistersItsAnimations) {
    write("mods/images/ghost/Animation.json", AtlasTexts::animationJson(false));
    write("mods/characters/ghost.json",
          R"({"image":"ghost","scale":1,"animations":[{"anim":"idle","name":"box","fps":10,"offsets":[3,4]}]})");
    auto ghost = rt::make<Character>(0, 0, "ghost");
    EXPECT_TRUE(ghost->isAnimateAtlas);
    ASSERT_TRUE(ghost->atlas);
    EXPECT_FALSE(ghost->atlas->frames);
    EXPECT_TRUE(ghost->hasAnimation("idle"));
    EXPECT_EQ(ghost->offset->x, 3);
    ghost->update(0.1);
    ghost->draw();
    EXPECT_FALSE(ghost->isAnimationFinished());
}

// Construction by class object takes untyped values, so the integers 5 and 6 must be converted to
// the coordinates. Writing animPaused by name has to run the setter, which pauses the current
// animation.
TEST_F(CharacterFile, ScriptsCreateItByNameAndReadItsProperties) {
    character("dad", R"("scale":1)");
    const rt::Value made = Character::staticClass()->construct(std::vector<rt::Value>{5, 6, "dad", true});
    auto* dad = made.as<Character>();
    ASSERT_TRUE(dad);
    EXPECT_TRUE(dad->isPlayer);
    EXPECT_EQ(dad->x, 5);
    EXPECT_FALSE(rt::getProperty(made, "animPaused").toBool());
    rt::setProperty(made, "animPaused", true);
    EXPECT_TRUE(dad->animation->get_curAnim()->paused);
    EXPECT_EQ(rt::callMethod(made, "getAnimationName", {}).toString(), "idle");
}

}  // namespace
