/*
 * Checks three menu objects: the character of the story menu, the checkbox of an options row and
 * the week item that flashes when chosen. Each fixture writes the sheets or JSON files the object
 * loads on construction, so these have to exist before it is made. The tests then change the
 * object through its setters or advance it with update, and read back its animation, offset,
 * colour or alpha. Some repeat a write through the runtime's access by name, which has to behave
 * as the setter does in C++ or, for the character's name, store the value alone.
 */
#include "ObjectsFixture.h"
#include "objects/CheckboxThingie.h"
#include "objects/MenuCharacter.h"
#include "objects/MenuItem.h"
#include "orb/animation/OrbAnimation.h"
#include "runtime/ClassInfo.h"

namespace {

class MenuCharacterTest : public ObjectsFixture {
protected:
    // A menu-character file and its one-image sheet with an idle and a confirm frame.
    static void menuCharacter(const std::string& name, const std::string& json) {
        write("mods/images/menucharacters/" + name + ".json", json);
    }
    static void menuSheet(const std::string& image, const std::string& prefix) {
        sheet("menucharacters/" + image, {{prefix + " idle0000", 40, 60}, {prefix + " confirm0000", 40, 60}});
    }
    // The extra keys come last, so one that repeats a key given here replaces it; the tests of the
    // confirm animation depend on that.
    static std::string file(const std::string& image, const std::string& prefix, const std::string& extra = "") {
        return "{\"image\": \"" + image + "\", \"scale\": 1, \"position\": [0, 0], \"idle_anim\": \"" + prefix +
               " idle\", \"confirm_anim\": \"" + prefix + " confirm\", \"flipX\": false, \"antialiasing\": true" +
               extra + "}";
    }
};

// The position in the file becomes the sprite's offset and does not move x, which stays at the
// constructor's 50. The width follows the scale: 40 * 0.9 = 36.
TEST_F(MenuCharacterTest, TheFileGivesSheetAnimationsAndLook) {
    menuSheet("dad_sheet", "dad");
    menuCharacter("dad",
                  "{\"image\": \"dad_sheet\", \"scale\": 0.9, \"position\": [100, -20], \"idle_anim\": \"dad idle\","
                  " \"confirm_anim\": \"dad confirm\", \"flipX\": true, \"antialiasing\": false}");
    const rt::Ref<MenuCharacter> dad = rt::make<MenuCharacter>(50, std::string("dad"));
    EXPECT_EQ(dad->character.value_or(""), "dad");
    EXPECT_DOUBLE_EQ(dad->x, 50);
    EXPECT_EQ(dad->animation->get_name().value_or(""), "idle");
    EXPECT_TRUE(dad->hasConfirmAnimation);
    EXPECT_TRUE(dad->flipX);
    EXPECT_DOUBLE_EQ(dad->scale->x, 0.9);
    EXPECT_DOUBLE_EQ(dad->get_width(), 36);
    EXPECT_DOUBLE_EQ(dad->offset->x, 100);
    EXPECT_DOUBLE_EQ(dad->offset->y, -20);
    EXPECT_FALSE(dad->antialiasing);
    EXPECT_EQ(dad->color, 0xFFFFFFFFu);
    EXPECT_DOUBLE_EQ(dad->alpha, 1);
}

// Mended: the stand-in for a missing file is the default character's menu-character file (its
// image lies under "menucharacters/"), not its stage-character file.
TEST_F(MenuCharacterTest, AMissingFileShowsTheDefaultMenuCharacterAsASilhouette) {
    menuSheet("bf_sheet", "bf");
    menuCharacter("bf", file("bf_sheet", "bf"));
    // This file is a decoy: had it been read, its position would give an offset of 9 instead of 0.
    write("assets/shared/characters/bf.json",
          "{\"image\": \"characters/BOYFRIEND\", \"scale\": 1, \"position\": [9, 9]}");
    const rt::Ref<MenuCharacter> nobody = rt::make<MenuCharacter>(0, std::string("nobody"));
    EXPECT_EQ(nobody->character.value_or(""), "nobody");
    ASSERT_TRUE(nobody->frames);
    EXPECT_EQ(nobody->animation->get_name().value_or(""), "idle");
    EXPECT_TRUE(nobody->hasConfirmAnimation);
    EXPECT_EQ(nobody->color, 0xFF000000u);
    EXPECT_DOUBLE_EQ(nobody->alpha, 0.6);
    EXPECT_DOUBLE_EQ(nobody->offset->x, 0);

    // A character with a file of its own is shown untinted again.
    menuSheet("gf_sheet", "gf");
    menuCharacter("gf", file("gf_sheet", "gf"));
    nobody->changeCharacter(std::string("gf"));
    EXPECT_EQ(nobody->color, 0xFFFFFFFFu);
    EXPECT_DOUBLE_EQ(nobody->alpha, 1);
}

// No name means the default "bf", which is already shown, so nothing is loaded and the colour set
// by hand survives. The empty name hides the sprite but keeps its frames, and it does reset the
// colour, as every real change does.
TEST_F(MenuCharacterTest, TheSameNameKeepsEverythingAndTheEmptyNameHides) {
    menuSheet("bf_sheet", "bf");
    menuCharacter("bf", file("bf_sheet", "bf"));
    const rt::Ref<MenuCharacter> bf = rt::make<MenuCharacter>();
    EXPECT_EQ(bf->character.value_or(""), "bf");
    bf->set_color(0xFF123456);
    bf->changeCharacter(std::nullopt);
    EXPECT_EQ(bf->color, 0xFF123456u);

    bf->changeCharacter(std::string(""));
    EXPECT_FALSE(bf->visible);
    EXPECT_TRUE(bf->frames);
    EXPECT_EQ(bf->color, 0xFFFFFFFFu);
    bf->changeCharacter(std::string("bf"));
    EXPECT_TRUE(bf->visible);

    // A write by name only stores the name.
    rt::setProperty(rt::Value(bf), "character", "");
    // The stored name is now already empty, so this call counts as no change and returns before it
    // hides the sprite.
    bf->changeCharacter(std::string(""));
    EXPECT_TRUE(bf->visible);
}

// The sheet does hold confirm frames, so it is the file that rules them out: its prefix equals the
// idle one, is empty, or matches no frame. The text "true" is not a boolean and does not flip the
// sprite.
TEST_F(MenuCharacterTest, AConfirmAnimationNeedsItsOwnMatchingPrefix) {
    menuSheet("s", "pico");
    menuCharacter("same", file("s", "pico", ", \"confirm_anim\": \"pico idle\""));
    menuCharacter("empty", file("s", "pico", ", \"confirm_anim\": \"\""));
    menuCharacter("nomatch", file("s", "pico", ", \"confirm_anim\": \"nothing\", \"flipX\": \"true\""));
    for (const char* name : {"same", "empty", "nomatch"}) {
        const rt::Ref<MenuCharacter> pico = rt::make<MenuCharacter>(0, std::string(name));
        EXPECT_FALSE(pico->hasConfirmAnimation) << name;
        EXPECT_FALSE(pico->flipX) << name;
        EXPECT_EQ(pico->animation->get_name().value_or(""), "idle") << name;
    }
}

// The file allows smoothing, but the player's setting is off and wins.
TEST_F(MenuCharacterTest, ScaleOneKeepsTheFramesSizeAndSmoothingFollowsTheSetting) {
    menuSheet("s", "pico");
    menuCharacter("pico", file("s", "pico"));
    ClientPrefs::data->antialiasing = false;
    const rt::Ref<MenuCharacter> pico = rt::make<MenuCharacter>(0, std::string("pico"));
    EXPECT_DOUBLE_EQ(pico->get_width(), 40);
    EXPECT_FALSE(pico->antialiasing);
}

// The JSON breaks off after the first key. The constructor must not fail on it: the name is kept
// and the error goes to the trace with that name in it.
TEST_F(MenuCharacterTest, AnUnreadableFileIsReported) {
    menuCharacter("broken", "{\"image\": ");
    const rt::Ref<MenuCharacter> broken = rt::make<MenuCharacter>(0, std::string("broken"));
    EXPECT_EQ(broken->character.value_or(""), "broken");
    EXPECT_TRUE(std::any_of(traces.begin(), traces.end(), [](const std::string& line) {
        return line.starts_with("Error loading menu character file of \"broken\": ");
    }));
}

class CheckboxTest : public ObjectsFixture {
protected:
    void SetUp() override {
        ObjectsFixture::SetUp();
        // The resting poses have one frame each, the reverse transition two and the forward one
        // three, so a test can step into a transition and still see it end. All frame names share
        // the start "checkbox", which makes the choice of prefixes matter.
        sheet("checkboxanim", {{"checkbox0000", 100, 100},
                               {"checkbox anim reverse0000", 100, 100},
                               {"checkbox anim reverse0001", 100, 100},
                               {"checkbox anim0000", 100, 100},
                               {"checkbox anim0001", 100, 100},
                               {"checkbox anim0002", 100, 100},
                               {"checkbox finish0000", 100, 100}});
    }
    static std::string pose(const CheckboxThingie& box) { return box.animation->get_name().value_or(""); }
};

// A box made with true shows "checked" at once, without playing the transition. Each pose has its
// own offset, and the 100 pixel frame at scale 0.9 is 90 wide.
TEST_F(CheckboxTest, ABoxStartsOnItsRestingPose) {
    const rt::Ref<CheckboxThingie> checked = rt::make<CheckboxThingie>(0, 0, true);
    EXPECT_EQ(pose(*checked), "checked");
    EXPECT_DOUBLE_EQ(checked->offset->x, 3);
    EXPECT_DOUBLE_EQ(checked->offset->y, 12);
    EXPECT_DOUBLE_EQ(checked->scale->x, 0.9);
    EXPECT_DOUBLE_EQ(checked->get_width(), 90);

    const rt::Ref<CheckboxThingie> unchecked = rt::make<CheckboxThingie>();
    EXPECT_EQ(pose(*unchecked), "unchecked");
    EXPECT_DOUBLE_EQ(unchecked->offset->y, 2);
}

TEST_F(CheckboxTest, TransitionsPlayOnceAndEndOnTheirPose) {
    const rt::Ref<CheckboxThingie> box = rt::make<CheckboxThingie>();
    box->set_daValue(true);
    EXPECT_EQ(pose(*box), "checking");
    EXPECT_DOUBLE_EQ(box->offset->x, 34);
    box->update(0.05);
    EXPECT_EQ(box->animation->get_curAnim()->curFrame, 1);
    // Setting the value it already has must not restart the transition, so the frame stays at 1.
    box->set_daValue(true);
    EXPECT_EQ(box->animation->get_curAnim()->curFrame, 1);

    // Reversing restarts the other transition from its first frame.
    box->set_daValue(false);
    EXPECT_EQ(pose(*box), "unchecking");
    EXPECT_EQ(box->animation->get_curAnim()->curFrame, 0);
    EXPECT_DOUBLE_EQ(box->offset->y, 28);
    // Half a second is more than the transition needs; at its end update switches to the resting
    // pose and its offset.
    for (int i = 0; i < 10; ++i) box->update(0.05);
    EXPECT_EQ(pose(*box), "unchecked");
    EXPECT_DOUBLE_EQ(box->offset->x, 0);
    EXPECT_FALSE(box->daValue);

    // The write by name has to go through the setter, or no transition would start and the box
    // would stay unchecked.
    rt::setProperty(rt::Value(box), "daValue", true);
    for (int i = 0; i < 10; ++i) box->update(0.05);
    EXPECT_EQ(pose(*box), "checked");
}

// Without a tracker the box stays where it was made. With one it stands 130 left of the row and 30
// below its top, 500 - 130 = 370 and 200 + 30 = 230, and offsetX and offsetY are added to that.
TEST_F(CheckboxTest, ItStandsLeftOfItsTracker) {
    const rt::Ref<CheckboxThingie> box = rt::make<CheckboxThingie>(7, 8);
    box->update(0);
    EXPECT_DOUBLE_EQ(box->x, 7);

    const rt::Ref<OrbSprite> row = rt::make<OrbSprite>(500, 200);
    box->sprTracker = row;
    row->set_alpha(0.5);
    box->update(0);
    EXPECT_DOUBLE_EQ(box->x, 370);
    EXPECT_DOUBLE_EQ(box->y, 230);
    EXPECT_DOUBLE_EQ(box->alpha, 0.5);

    box->offsetX = 10;
    box->offsetY = -5;
    box->copyAlpha = false;
    row->set_alpha(0.2);
    box->update(0);
    EXPECT_DOUBLE_EQ(box->x, 380);
    EXPECT_DOUBLE_EQ(box->y, 225);
    // With copyAlpha off the box keeps the 0.5 of the update before and does not take the row's
    // new 0.2.
    EXPECT_DOUBLE_EQ(box->alpha, 0.5);
}

using MenuItemTest = ObjectsFixture;

TEST_F(MenuItemTest, AChosenWeekFlashesFromTheHighlight) {
    png("mods/images/storymenu/week1.png", 0xFFFFFFFF, 8);
    const rt::Ref<MenuItem> item = rt::make<MenuItem>(1, 2, "week1");
    EXPECT_EQ(item->frameWidth, 8);
    EXPECT_EQ(item->color, 0xFFFFFFu);

    item->set_isFlashing(true);
    EXPECT_EQ(item->color, 0xFF33FFFFu);
    // Elapsed time times 12, rounded down, gives 0, 1, 1 and 2 after the four updates of 0.05 s
    // (0.6, 1.2, 1.8 and 2.4). Even numbers show the tint and odd ones white.
    std::vector<uint32_t> colours;
    for (int i = 0; i < 4; ++i) {
        item->update(0.05);
        colours.push_back(item->color);
    }
    // Six flashes a second: the tint for 1/12 s, then none for 1/12 s.
    EXPECT_EQ(colours, (std::vector<uint32_t>{0xFF33FFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF33FFFF}));

    // Stopping has to restore white and clear the elapsed time, so that the item is not left
    // tinted and the next flash starts from the highlight again.
    rt::setProperty(rt::Value(item), "isFlashing", false);
    EXPECT_EQ(item->color, 0xFFFFFFFFu);
    EXPECT_DOUBLE_EQ(item->_flashingElapsed, 0);
    item->update(0.05);
    EXPECT_EQ(item->color, 0xFFFFFFFFu);

    // By name, set_isFlashing without a value starts the flashing.
    rt::callMethod(rt::Value(item), "set_isFlashing", {});
    EXPECT_TRUE(item->isFlashing);
    EXPECT_EQ(item->color, 0xFF33FFFFu);
}

// A null week adds nothing to the path, which leaves ".png" right after the folder. The item is
// still made, without a graphic, and the failed lookup is traced with the full path and key.
TEST_F(MenuItemTest, ANullWeekLooksUpTheFolderAlone) {
    const std::vector<rt::Value> args{0.0, 0.0, rt::Value()};
    const rt::Value made = rt::ClassInfo::byName("objects.MenuItem")->construct(args);
    ASSERT_NE(made.as<MenuItem>(), nullptr);
    EXPECT_FALSE(made.as<MenuItem>()->graphic);
    const std::string missing = "Bitmap not found: assets/shared/images/storymenu/.png | key: images/storymenu/.png";
    EXPECT_NE(std::find(traces.begin(), traces.end(), missing), traces.end());
}

}  // namespace
