/*
 * Drives the static achievement table from loading through unlocking, scoring and reloading to the
 * popups shown on the game. Each test starts from the table that SetUp loads, then changes the
 * statics or writes mod files and looks at the table, the traces, the save or the popup list. Mod
 * records take effect only once reloadList() has run after their files are written.
 */
#include "ServicesGame.h"
#include "objects/AchievementPopup.h"
#include "runtime/ClassInfo.h"
#include "../runtime/ErrorOf.h"
#include "runtime/Error.h"
#include "runtime/Record.h"

namespace {

class AchievementsTest : public ServicesGame {
protected:
    void SetUp() override {
        ServicesGame::SetUp();
        Achievements::load();
    }
    static int32_t idOf(const char* id) { return rt::getField(Achievements::get(id), "ID").toInt(); }
    // Rebinds the save first and reads from its data, so a test sees what was stored and not the
    // statics of Achievements.
    static rt::Value savedField(const char* name) {
        rebindSave();
        return rt::getField(OrbG::save->get_data(), name);
    }
};

TEST_F(AchievementsTest, BuiltInsAreNumberedOnceInTableOrder) {
    EXPECT_EQ(idOf("late_night_play"), 0);
    EXPECT_EQ(idOf("quibb_easter_egg"), 7);
    // The next number to give: the last built-in has 7, so the first record a mod adds gets 8.
    EXPECT_EQ(Achievements::_sortID, 8);
    EXPECT_EQ(Achievements::_originalLength, 9);
    EXPECT_TRUE(rt::getField(Achievements::get("late_night_play"), "hidden").toBool());
    EXPECT_FALSE(rt::hasField(Achievements::get("ur_bad"), "hidden"));
    // Loading as if for the first time must not number the built-ins again, so the count stays at
    // 8.
    Achievements::_firstLoad = true;
    Achievements::load();
    EXPECT_EQ(Achievements::_sortID, 8);
}

TEST_F(AchievementsTest, UnlockRecordsSavesAndRefusesUnknownIds) {
    EXPECT_EQ(rt::test::errorOf([] { Achievements::unlock("nope"); }), "Achievement \"nope\" does not exists!");
    EXPECT_EQ(Achievements::achievementsUnlocked->length(), 0);

    // The first unlock gives the id back and a repeated one gives null, which is why the saved
    // list holds "hype" once.
    EXPECT_EQ(Achievements::unlock("hype").toString(), "hype");
    EXPECT_TRUE(Achievements::unlock("hype").isNull());
    EXPECT_TRUE(Achievements::isUnlocked("hype"));
    EXPECT_EQ(savedField("achievementsUnlocked").toString(), "[hype]");

    // A saved list restores unchanged, unknown ids included.
    rt::setField(OrbG::save->get_data(), "achievementsUnlocked", rt::make<rt::Array>(std::initializer_list<rt::Value>{"gone"}));
    resetSettings();
    Achievements::load();
    // isUnlocked answers from the restored list, even for an id that unlock would refuse.
    EXPECT_TRUE(Achievements::isUnlocked("gone"));
}

TEST_F(AchievementsTest, ScoreProgressUnlocksAtTheTarget) {
    // Six entries, one case each: a name with spaces around it, which are trimmed, a null, a
    // missing save name, a number as the name, a target of 0.5, and the id of a built-in.
    write("mods/data/achievements.json",
          "[{save: ' combo ', name: 'Combo', maxScore: 3}, null, {name: 'Nameless'}, {save: 12},"
          " {save: 'broken', maxScore: 0.5}, {save: 'hype', name: 'Other'}]");
    Achievements::reloadList();
    EXPECT_EQ(idOf("combo"), 8);
    // The number 12 becomes the id "12". The two invalid entries between it and "combo" use up no
    // number, so it follows 8 directly.
    EXPECT_EQ(idOf("12"), 9);
    // The built-in record keeps its place when a mod's list reuses its id.
    EXPECT_EQ(rt::getField(Achievements::get("hype"), "name").toString(), "Hyperactive");
    // Entries are counted from 1 in the message, so the null at index 1 is #2.
    EXPECT_NE(std::find(traces.begin(), traces.end(), "Mod name: None - Achievement #2 is invalid."), traces.end());
    EXPECT_NE(std::find(traces.begin(), traces.end(), "Error on Achievement: Nameless - Missing valid \"save\" value."),
              traces.end());

    EXPECT_EQ(Achievements::addScore("combo"), 1);
    EXPECT_EQ(Achievements::addScore("combo"), 2);
    EXPECT_FALSE(Achievements::isUnlocked("combo"));
    // The target is 3: the third point unlocks, and a fourth leaves the score at 3 instead of
    // raising it to 4.
    EXPECT_EQ(Achievements::addScore("combo"), 3);
    EXPECT_TRUE(Achievements::isUnlocked("combo"));
    EXPECT_EQ(Achievements::addScore("combo"), 3);

    EXPECT_EQ(Achievements::addScore("roadkill_enthusiast"), -1);
    // The -1 is only what the call returned: the stored score reads 0, and its key is found in the
    // save below.
    EXPECT_EQ(Achievements::variables->get("roadkill_enthusiast").toFloat(), 0);
    EXPECT_EQ(Achievements::getScore("ur_good"), 0);
    EXPECT_EQ(Achievements::addScore("ur_good", 5), 5);
    EXPECT_FALSE(Achievements::isUnlocked("ur_good"));
    // A record with a target of 0.5 exists but keeps no score, so asking for one raises.
    EXPECT_EQ(rt::test::errorOf([] { Achievements::getScore("broken"); }),
              "Achievement has score disabled or is incorrectly configured: broken");
    const rt::Value saved = savedField("achievementsVariables");
    ASSERT_NE(saved.asStringMap(), nullptr);
    EXPECT_EQ(saved.asStringMap()->get("ur_good").toFloat(), 5);
    EXPECT_TRUE(saved.asStringMap()->exists("roadkill_enthusiast"));
}

TEST_F(AchievementsTest, ReloadReplacesModRecordsAndRestoresTheCurrentMod) {
    write("mods/data/achievements.json", "[{save: 'root'}]");
    write("mods/a/data/achievements.json", "[{save: 'from_a'}, {save: 'shared', name: 'A'}]");
    write("mods/b/data/achievements.json", "[{save: 'shared', name: 'B'}, {save: 'from_b'}]");
    write("mods/c/data/achievements.json", "[{save: 'bad'");
    write("modsList.txt", "a|1\nb|1\nc|1\n");
    Mods::currentModDirectory = "b";
    Achievements::reloadList();
    EXPECT_EQ(Mods::currentModDirectory, "b");
    EXPECT_EQ(idOf("root"), 8);
    // Both a and b define "shared". The list names a first, and a record already present is not
    // replaced.
    EXPECT_EQ(rt::getField(Achievements::get("shared"), "name").toString(), "A");
    EXPECT_EQ(rt::getField(Achievements::get("from_b"), "mod").toString(), "b");
    // A record from the shared mods folder belongs to no mod, so its "mod" is null.
    EXPECT_TRUE(rt::getField(Achievements::get("root"), "mod").isNull());
    // The broken file of c is reported and costs only its own records; those of a and b are there.
    EXPECT_TRUE(std::any_of(traces.begin(), traces.end(), [](const std::string& t) {
        return t.starts_with("Mod name: c - Error loading achievements.json: ");
    }));

    write("modsList.txt", "a|0\nb|1\nc|0\n");
    Mods::updatedOnState = false;
    Achievements::reloadList();
    EXPECT_FALSE(Achievements::exists("from_a"));
    EXPECT_EQ(idOf("root"), 8);
    // After this reload "root" and "shared" both carry 8, so an ID alone does not tell two records
    // apart.
    EXPECT_EQ(idOf("shared"), 8);
    // With a switched off, b is the first to define "shared".
    EXPECT_EQ(rt::getField(Achievements::get("shared"), "name").toString(), "B");
}

TEST_F(AchievementsTest, StartingAPopupShowsItOnTheGameAndPushesTheOthersDown) {
    Achievements::startPopup("hype");
    ASSERT_EQ(Achievements::_popups->length(), 1);
    auto* first = Achievements::_popups->get(0).as<AchievementPopup>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(game->contains(first));
    EXPECT_DOUBLE_EQ(first->intendedY, 20);

    int calls = 0;
    const rt::Value onEnd(rt::makeFunction("end", 0, [&calls](std::span<const rt::Value>) {
        ++calls;
        return rt::Value();
    }));
    Achievements::startPopup("ur_bad", onEnd);
    // The newer popup moves the older one down by 150, from 20 to 170.
    EXPECT_DOUBLE_EQ(first->intendedY, 170);
    auto* second = Achievements::_popups->get(1).as<AchievementPopup>();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->onFinish.equals(onEnd));
    second->destroy();
    // Destroying a popup runs its onFinish once and takes it off the list.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Achievements::_popups->length(), 1);

    // Unlocking starts one unless asked not to.
    Achievements::unlock("two_keys");
    // The popup of "hype" is still listed, so this one makes two.
    EXPECT_EQ(Achievements::_popups->length(), 2);
    Achievements::unlock("toastie", false);
    EXPECT_EQ(Achievements::_popups->length(), 2);
}

}  // namespace
