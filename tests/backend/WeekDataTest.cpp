/*
 * Checks how week files are gathered from the shared assets, the mods folder and enabled mods.
 * Each test writes files, calls WeekData::reloadWeekFiles and reads two statics: weeksList for the
 * order and weeksLoaded for the data. Other tests use the result to pick the current week or mod
 * directory. The argument of the reload selects story mode or freeplay, which decides which hidden
 * weeks are left out.
 */
#include "ContentTree.h"
#include "backend/Mods.h"
#include "backend/WeekData.h"
#include "states/PlayState.h"
#include "runtime/Error.h"

namespace {

using WeekDataTest = ContentTree;

std::vector<std::string> loaded() {
    std::vector<std::string> out;
    for (const rt::Value& v : WeekData::weeksList->items) out.push_back(v.toString());
    return out;
}
// The week must be loaded, since the pointer is dereferenced unchecked.
WeekData& week(const std::string& name) { return *WeekData::weeksLoaded->get(name).as<WeekData>(); }
using Names = std::vector<std::string>;

TEST_F(WeekDataTest, ListingOrderAndWinningRoots) {
    write("assets/shared/weeks/weekList.txt", "tutorial\nweek1\n");
    write("assets/shared/weeks/tutorial.json", "{storyName: 'Shared tutorial'}");
    write("assets/shared/weeks/week1.json", "{storyName: 'One'}");
    write("mods/weeks/tutorial.json", "{storyName: 'Root tutorial'}");
    write("mods/weeks/weekList.txt", "rootB\n");
    write("mods/weeks/rootA.json", "{}");
    write("mods/weeks/rootB.json", "{}");
    // Neither this capital extension nor the folder named like a week file below may be listed.
    write("mods/weeks/upper.JSON", "{}");
    folder("mods/weeks/dir.json");
    write("mods/moda/weeks/modweek.json", "{}");
    write("modsList.txt", "moda|1");
    WeekData::reloadWeekFiles(false);
    // The shared list's names come first, then those of the mods folder, its listed "rootB" ahead
    // of the scanned "rootA", then the mod's. Order and content are separate: "tutorial" keeps its
    // shared place but takes its data from the mods folder.
    EXPECT_EQ(loaded(), (Names{"tutorial", "week1", "rootB", "rootA", "modweek"}));
    EXPECT_EQ(*week("tutorial").storyName, "Root tutorial");
    EXPECT_EQ(week("tutorial").folder, "");
    EXPECT_EQ(week("modweek").folder, "moda");
    EXPECT_EQ(*week("modweek").fileName, "modweek");

    WeekData::setDirectoryFromWeek(rt::Ref<WeekData>(&week("modweek")));
    EXPECT_EQ(Mods::currentModDirectory, "moda");
    // A week from outside a mod has an empty folder, so this clears the directory set just above.
    WeekData::setDirectoryFromWeek(rt::Ref<WeekData>(&week("week1")));
    EXPECT_EQ(Mods::currentModDirectory, "");
}

TEST_F(WeekDataTest, HiddenWeeksDoNotBlockLaterRoots) {
    write("mods/weeks/w.json", "{hideFreeplay: true, storyName: 'root'}");
    write("mods/m/weeks/w.json", "{storyName: 'mod'}");
    write("mods/weeks/s.json", "{hideStoryMode: true}");
    write("modsList.txt", "m|1");
    WeekData::reloadWeekFiles(false);
    // In freeplay the root's "w" is hidden and does not claim the name, so the mod's "w" is loaded
    // after "s". In story mode below, the root's "w" is visible and wins, while "s" drops out.
    EXPECT_EQ(loaded(), (Names{"s", "w"}));
    EXPECT_EQ(*week("w").storyName, "mod");
    // The story menu sets the play state's flag too, which the per-root pass reads.
    PlayState::isStoryMode = true;
    WeekData::reloadWeekFiles(true);
    PlayState::isStoryMode = false;
    EXPECT_EQ(loaded(), (Names{"w"}));
    EXPECT_EQ(*week("w").storyName, "root");
}

TEST_F(WeekDataTest, FieldsFromTheFile) {
    write("assets/shared/weeks/w.json",
          "{storyName: 12, weekCharacters: ['dad', 3, 'gf'], startUnlocked: true, extra: 1, fileName: 'other', "
          "folder: 'fake'}");
    WeekData::reloadWeekFiles();
    const WeekData& w = week("w");
    // Numbers are turned into text where a field holds text, also inside lists. Unknown keys are
    // ignored, and the name on disk beats a fileName key, but a folder key is kept for this shared
    // week.
    EXPECT_EQ(*w.storyName, "12");
    EXPECT_EQ(w.weekCharacters->get(1).toString(), "3");
    EXPECT_TRUE(w.weekCharacters->get(1).isString());
    EXPECT_TRUE(w.startUnlocked);
    EXPECT_FALSE(w.hideFreeplay);
    EXPECT_FALSE(w.songs);
    EXPECT_FALSE(w.difficulties.has_value());
    EXPECT_EQ(*w.fileName, "w");
    EXPECT_EQ(w.folder, "fake");
}

TEST_F(WeekDataTest, CurrentWeekByPosition) {
    write("assets/shared/weeks/a.json", "{}");
    write("assets/shared/weeks/empty.json", "");
    WeekData::reloadWeekFiles();
    // The empty file is skipped, so position 1 below is past the end. Positions outside the list,
    // -1 included, give null.
    EXPECT_EQ(loaded(), (Names{"a"}));
    const rt::Value weeks(WeekData::staticClass());
    PlayState::storyWeek = 0;
    EXPECT_EQ(WeekData::getWeekFileName(), "a");
    EXPECT_EQ(rt::getProperty(rt::callMethod(weeks, "getCurrentWeek", {}), "fileName"), rt::Value("a"));
    PlayState::storyWeek = 1;
    EXPECT_FALSE(WeekData::getCurrentWeek());
    EXPECT_TRUE(rt::callMethod(weeks, "getWeekFileName", {}).isNull());
    PlayState::storyWeek = -1;
    EXPECT_FALSE(WeekData::getWeekFileName());
    PlayState::storyWeek = 0;
}

TEST_F(WeekDataTest, MalformedWeekFileIsReportedAndSkipped) {
    write("assets/shared/weeks/bad.json", "{songs: [");
    write("assets/shared/weeks/good.json", "{songs: []}");
    EXPECT_NO_THROW(WeekData::reloadWeekFiles());
    EXPECT_EQ(loaded(), Names{"good"});
    // One bad file is traced by its path and does not stop the others from loading.
    EXPECT_TRUE(std::any_of(traces.begin(), traces.end(), [](const std::string& t) {
        return t.starts_with("Could not load week assets/shared/weeks/bad.json: ");
    }));
}

TEST_F(WeekDataTest, ListedNamesOutsideTheWeeksFolderAreSkipped) {
    // These names point at files that exist, so they are skipped for their path parts and not for
    // being missing. "plain" is found by scanning the folder.
    write("assets/shared/weeks/weekList.txt", "../outside\nsub/inner\n");
    write("assets/shared/outside.json", "{}");
    write("assets/shared/weeks/sub/inner.json", "{}");
    write("mods/weeks/weekList.txt", "../../assets/shared/outside\n..\n");
    write("mods/weeks/plain.json", "{}");
    WeekData::reloadWeekFiles(false);
    EXPECT_EQ(loaded(), Names{"plain"});
}

TEST_F(WeekDataTest, TemplateIsFreshEachTime) {
    rt::Ref<rt::Record> first = WeekData::createWeekFile();
    EXPECT_EQ(first->size(), 11u);
    EXPECT_EQ(first->get("songs").asArray()->get(2).asArray()->get(0).toString(), "Zur Udizod");
    // Changing one template must not show in the next.
    first->set("storyName", "changed");
    EXPECT_EQ(WeekData::createWeekFile()->get("storyName").toString(), "Your New Week");
}

}  // namespace
