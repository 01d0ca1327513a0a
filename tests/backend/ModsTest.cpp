/*
 * Checks how modsList.txt is kept in step with the folders under mods, and what is derived from
 * it: the top mod, the global mods, their packs and the order in which content folders are
 * searched. updateModList rewrites the list, and parseList splits it into enabled, disabled and
 * all. The updatedOnState flag links the two: while it is set, parseList reads the list without
 * refreshing it.
 */
#include "ContentTree.h"
#include "backend/Mods.h"

namespace {

using ModsTest = ContentTree;

// Flattens a script array to strings so it can be compared with a plain list; the value must hold
// an array.
std::vector<std::string> texts(const rt::Value& list) {
    std::vector<std::string> out;
    for (const rt::Value& v : list.asArray()->items) out.push_back(v.toString());
    return out;
}
using Names = std::vector<std::string>;

TEST_F(ModsTest, RefreshKeepsOrderDropsStaleAndAppendsNewEnabled) {
    for (const char* mod : {"mods/a", "mods/b", "mods/c", "mods/Weeks", "mods/scripts"}) folder(mod);
    write("mods/loose.txt");
    // The result keeps b and a in their listed order. The second b loses to the first, gone has no
    // folder, loose.txt is a file and ../x is not a plain name. c is new and is appended enabled,
    // while Weeks and scripts are names that are not added on their own.
    write("modsList.txt", "b|1\r\na|0\nb|0\n\ngone|1\nloose.txt|1\n../x|1");
    Mods::updateModList();
    EXPECT_EQ(read("modsList.txt"), "b|1\na|0\nc|1");
    EXPECT_TRUE(Mods::updatedOnState);

    const rt::Ref<rt::Record> list = Mods::parseList();
    EXPECT_EQ(texts(list->get("enabled")), (Names{"b", "c"}));
    EXPECT_EQ(texts(list->get("disabled")), (Names{"a"}));
    EXPECT_EQ(texts(list->get("all")), (Names{"b", "a", "c"}));
}

TEST_F(ModsTest, ListedNamesThatLeadOutOfTheModsFolderAreDropped) {
    folder("mods/a/inner");
    folder("outside");
    // A listed name must be a single folder directly under mods. a/inner is dropped although that
    // folder exists.
    write("modsList.txt", "../outside|1\na/inner|1\n..|1\n.|1\na\\inner|1\na|1");
    Mods::updateModList();
    EXPECT_EQ(read("modsList.txt"), "a|1");
}

TEST_F(ModsTest, LinesWithoutBarAreDisabledAndIgnoredNamesStayWhenListed) {
    folder("mods/x");
    folder("mods/weeks");
    // A missing bar reads as disabled and a third field is cut off. The ignored name weeks stays
    // because it was listed by hand; being ignored just prevents automatic adding.
    write("modsList.txt", "x\nweeks|1|extra");
    Mods::updateModList();
    EXPECT_EQ(read("modsList.txt"), "x|0\nweeks|1");
}

TEST_F(ModsTest, ListIsRefreshedOncePerState) {
    folder("mods/a");
    Mods::parseList();
    EXPECT_EQ(read("modsList.txt"), "a|1");
    folder("mods/b");
    // The first parse set updatedOnState, so the new folder b goes unnoticed until the flag is
    // cleared below.
    Mods::parseList();
    EXPECT_EQ(read("modsList.txt"), "a|1");
    Mods::updatedOnState = false;
    Mods::parseList();
    EXPECT_EQ(read("modsList.txt"), "a|1\nb|1");
}

TEST_F(ModsTest, NoModsFolderWritesAnEmptyList) {
    Mods::loadTopMod();
    EXPECT_EQ(Mods::currentModDirectory, "");
    EXPECT_EQ(read("modsList.txt"), "");
    EXPECT_TRUE(Mods::getModDirectories().empty());
}

TEST_F(ModsTest, TopModAndGlobalModsFromPacks) {
    for (const char* mod : {"mods/c", "mods/b", "mods/d", "mods/e", "mods/f", "mods/g"}) folder(mod);
    write("modsList.txt", "c|1\nb|1\nd|1\ne|1\nf|1\ng|1\nh|0");
    // Unquoted keys and single quotes are accepted, so packs are read more loosely than strict
    // JSON.
    write("mods/c/pack.json", "{runsGlobally: true, name: 'C'}");
    // Numbers count as if cut to a whole number: 2.5 switches the mod to global and 0.5 does not.
    // The text "yes" in g does not count either.
    write("mods/b/pack.json", "{\"runsGlobally\": 2.5}");
    write("mods/d/pack.json", "{\"runsGlobally\": 0.5}");
    write("mods/e/pack.json", "");
    write("mods/f/pack.json", "{broken");
    write("mods/g/pack.json", "{\"runsGlobally\": \"yes\"}");
    // loadTopMod must overwrite this leftover with the first enabled mod of the list.
    Mods::currentModDirectory = "stale";
    Mods::loadTopMod();
    EXPECT_EQ(Mods::currentModDirectory, "c");
    EXPECT_EQ(texts(rt::Value(Mods::pushGlobalMods())), (Names{"c", "b"}));
    EXPECT_EQ(Mods::getGlobalMods(), Mods::globalMods);

    EXPECT_EQ(rt::getField(Mods::getPack(), "name").toString(), "C");
    EXPECT_TRUE(Mods::getPack("e").isNull());
    EXPECT_TRUE(Mods::getPack("f").isNull());
    EXPECT_FALSE(traces.empty()) << "a malformed pack is reported";
    EXPECT_TRUE(Mods::getPack("../c").isNull());
    // No current mod: the mods root's own pack.
    write("mods/pack.json", "{root: 1}");
    Mods::currentModDirectory = "";
    EXPECT_EQ(rt::getField(Mods::getPack(), "root").toInt(), 1);
}

TEST_F(ModsTest, DirectoriesWithFileAndMergedTexts) {
    write("assets/shared/data/list.txt", "one\ntwo\n\n");
    write("assets/week1/data/list.txt", "two\nthree");
    write("mods/g/data/list.txt", "four");
    write("mods/data/list.txt", "one\nfive");
    write("mods/m/data/list.txt", "six");
    Paths::currentLevel = "week1";
    Mods::currentModDirectory = "m";
    globals({"g"});
    // Search order is the shared folder, the current level, the global mods, the mods root and
    // last the current mod.
    EXPECT_EQ(Mods::directoriesWithFile("assets/shared/", "data/list.txt"),
              (Names{"assets/shared/data/list.txt", "assets/week1/data/list.txt", "mods/g/data/list.txt",
                     "mods/data/list.txt", "mods/m/data/list.txt"}));
    // The false argument leaves out the three mod folders.
    EXPECT_EQ(Mods::directoriesWithFile("assets/shared/", "data/list.txt", false),
              (Names{"assets/shared/data/list.txt", "assets/week1/data/list.txt"}));
    // Lines are joined in search order. Blank ones are dropped, and a repeat such as "two" from
    // week1 keeps its first place.
    EXPECT_EQ(Mods::mergeAllTextsNamed("data/list.txt"), (Names{"one", "two", "three", "four", "five", "six"}));
    EXPECT_EQ(Mods::mergeAllTextsNamed("data/list.txt", std::string(" shared ")),
              (Names{"one", "two", "three", "four", "five", "six"}));
    // With true the repeats stay, but the blank lines are still dropped.
    EXPECT_EQ(Mods::mergeAllTextsNamed("data/list.txt", std::nullopt, true),
              (Names{"one", "two", "two", "three", "four", "one", "five", "six"}));
    // The default folder's copy leads even when it is not first in search order.
    write("assets/data/data/list.txt", "zero");
    Paths::currentLevel.reset();
    EXPECT_EQ(Mods::mergeAllTextsNamed("data/list.txt", std::string("data")).front(), "zero");
}

}  // namespace
