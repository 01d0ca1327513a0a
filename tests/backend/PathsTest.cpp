/*
 * Checks how a key becomes a file path: which folder wins, how the current level and a parent
 * folder take part, and how the text, existence and name helpers build on that lookup. Each test
 * writes small files into the fixture's content tree, registers asset store entries with
 * storeKnows, sets the static mod and level state, and then compares what Paths returns. Mod files
 * are looked up on disk, while files under assets count for fileExists through the store, so a
 * test has to set up the side it means to exercise. The static state must be in place before the
 * call under test.
 */
#include "ContentTree.h"
#include "backend/Mods.h"
#include "backend/Paths.h"

namespace {

using PathsTest = ContentTree;

// One lookup with the state it runs in. Files go on disk only, so an assets entry here does not
// enter the store; level and parent stay empty where the case has none, and modsAllowed false
// leaves the mods folders out.
struct Resolution {
    const char* what;
    std::vector<const char*> files;  // on disk
    const char* currentMod;
    std::vector<const char*> globalMods;
    std::optional<std::string> level;
    std::optional<std::string> parent;
    bool modsAllowed;
    const char* key;
    const char* expected;
};

// The order shown is current mod, global mods in list order, mods root, then assets. A parent
// folder goes straight to its assets path even when no file is there: with level week1 and parent
// week2, a.txt gives assets/week2/a.txt. A level is used when the store knows the file there,
// otherwise the path falls back to assets/shared.
TEST_F(PathsTest, GetPathFollowsTheLookupOrder) {
    const Resolution cases[] = {
        {"nothing anywhere", {}, "", {}, {}, {}, true, "images/x.png", "assets/shared/images/x.png"},
        {"current mod shadows shared", {"mods/m/images/x.png", "assets/shared/images/x.png"}, "m", {}, {}, {}, true,
         "images/x.png", "mods/m/images/x.png"},
        {"mods not allowed", {"mods/m/images/x.png"}, "m", {}, {}, {}, false, "images/x.png",
         "assets/shared/images/x.png"},
        {"current mod beats global mods", {"mods/m/a.txt", "mods/g1/a.txt", "mods/g2/a.txt"}, "m", {"g1", "g2"}, {},
         {}, true, "a.txt", "mods/m/a.txt"},
        {"earlier global mod wins", {"mods/g1/a.txt", "mods/g2/a.txt"}, "", {"g1", "g2"}, {}, {}, true, "a.txt",
         "mods/g1/a.txt"},
        {"later global mod when the first lacks it", {"mods/g2/a.txt"}, "", {"g1", "g2"}, {}, {}, true, "a.txt",
         "mods/g2/a.txt"},
        {"mods root last", {"mods/a.txt"}, "m", {"g1"}, {}, {}, true, "a.txt", "mods/a.txt"},
        {"parent folder in mods", {"mods/m/week2/a.txt"}, "m", {}, {}, "week2", true, "a.txt", "mods/m/week2/a.txt"},
        {"parent folder unchecked", {}, "", {}, "week1", "week2", true, "a.txt", "assets/week2/a.txt"},
        {"level the store knows", {}, "", {}, "week1", {}, true, "images/lvl.png", "assets/week1/images/lvl.png"},
        {"level lacking the file", {}, "", {}, "week1", {}, true, "images/y.png", "assets/shared/images/y.png"},
        {"level shared counts as none", {}, "", {}, "shared", {}, true, "images/lvl.png",
         "assets/shared/images/lvl.png"},
    };
    // This one entry separates the level cases: images/lvl.png is found under week1, while
    // images/y.png is not and ends in assets/shared.
    storeKnows({{"assets/week1/images/lvl.png", "IMAGE"}});
    for (const Resolution& c : cases) {
        SCOPED_TRACE(c.what);
        // Files of an earlier case would shadow later ones, for example mods/m/a.txt would still
        // win where only a global mod's file is expected.
        std::filesystem::remove_all("mods");
        std::filesystem::remove_all("assets");
        for (const char* file : c.files) write(file);
        Mods::currentModDirectory = c.currentMod;
        // A fresh list for each case, since the pushes below would otherwise add to the mods of
        // the case before.
        Mods::globalMods = rt::make<rt::Array>();
        for (const char* mod : c.globalMods) Mods::globalMods->push(mod);
        Paths::currentLevel = c.level;
        EXPECT_EQ(Paths::getPath(c.key, "IMAGE", c.parent, c.modsAllowed), c.expected);
    }
}

// The level is stored in lower case, so "Week1" matches the week1 folder. An entry of another type
// does not count: asked as IMAGE, the TEXT entry is passed over and the shared path comes back.
TEST_F(PathsTest, LevelTestAsksTheStoreForTheType) {
    storeKnows({{"assets/week1/data/a.txt", "TEXT"}});
    Paths::setCurrentLevel("Week1");
    EXPECT_EQ(Paths::currentLevel, "week1");
    EXPECT_EQ(Paths::getPath("data/a.txt", "TEXT"), "assets/week1/data/a.txt");
    EXPECT_EQ(Paths::getPath("data/a.txt", "IMAGE"), "assets/shared/data/a.txt");
}

TEST_F(PathsTest, BuildersFormTheirKeys) {
    write("mods/m/data/song/chart.json");
    write("mods/m/videos/intro.mp4");
    write("mods/m/fonts/vcr.ttf");
    Mods::currentModDirectory = "m";
    // The builders run while this table is filled, so the files and the current mod have to be set
    // above it. Results such as mods/images/a.png and assets/videos/outro.mp4 name files that do
    // not exist: a returned path is no proof of a file.
    const std::pair<std::string, std::string> cases[] = {
        {Paths::txt("credits"), "assets/shared/data/credits.txt"},
        {Paths::xml("x", "week1"), "assets/week1/data/x.xml"},
        {Paths::json("song/chart"), "mods/m/data/song/chart.json"},
        {Paths::lua("scripts/a"), "assets/shared/scripts/a.lua"},
        {Paths::shaderFragment("rain"), "assets/shared/shaders/rain.frag"},
        {Paths::shaderVertex("rain"), "assets/shared/shaders/rain.vert"},
        {Paths::video("intro"), "mods/m/videos/intro.mp4"},
        {Paths::video("outro"), "assets/videos/outro.mp4"},
        {Paths::font("vcr.ttf"), "mods/m/fonts/vcr.ttf"},
        {Paths::font("other.ttf"), "assets/fonts/other.ttf"},
        {Paths::modsImages("a"), "mods/images/a.png"},
        {Paths::modsImagesJson("a"), "mods/images/a.json"},
        {Paths::modsXml("a"), "mods/images/a.xml"},
        {Paths::modsTxt("a"), "mods/images/a.txt"},
        {Paths::modsJson("song/chart"), "mods/m/data/song/chart.json"},
        {Paths::modsVideo("a"), "mods/videos/a.mp4"},
        {Paths::modsSounds("sounds", "a"), "mods/sounds/a.ogg"},
        {Paths::mods(), "mods/"},
        {Paths::getFolderPath("a.png"), "assets/shared/a.png"},
        {Paths::getSharedPath(), "assets/shared/"},
    };
    for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
}

// The third argument, when true, skips the mods, and the fourth is the parent folder. Files in the
// current mod, a global mod and the mods root all count from disk, but an assets file counts by
// its store entry.
TEST_F(PathsTest, FileExistsTestsModsThenTheStore) {
    write("mods/m/songs/tune/Inst.ogg");
    write("mods/m/data/a.txt");
    write("mods/g/b.txt");
    write("mods/c.txt");
    write("assets/shared/d.txt");  // on disk but not in the store
    storeKnows({{"assets/shared/e.txt", "TEXT"}, {"assets/week2/f.txt", "TEXT"}});
    Mods::currentModDirectory = "m";
    globals({"g"});
    EXPECT_TRUE(Paths::fileExists("tune/Inst.ogg", "SOUND", false, "songs"));
    // The same file as above, now with mods skipped; the store has no entry for it, so nothing is
    // left to find.
    EXPECT_FALSE(Paths::fileExists("tune/Inst.ogg", "SOUND", true, "songs"));
    EXPECT_TRUE(Paths::fileExists("data/a.txt", "TEXT"));
    EXPECT_TRUE(Paths::fileExists("b.txt", "TEXT"));
    EXPECT_TRUE(Paths::fileExists("c.txt", "TEXT"));
    EXPECT_FALSE(Paths::fileExists("d.txt", "TEXT"));
    EXPECT_TRUE(Paths::fileExists("e.txt", "TEXT", true));
    EXPECT_TRUE(Paths::fileExists("f.txt", "TEXT", false, "week2"));
    // Any parent folder but "songs" leaves the mod test at the bare key.
    write("mods/m/week2/g.txt");
    // getPath does look in a mod's parent folder, as the lookup table's week2 case shows, so the
    // two can answer differently for the same key and parent.
    EXPECT_FALSE(Paths::fileExists("g.txt", "TEXT", false, "week2"));
}

// A mod file that appears between two calls must win at once, so the first answer may not be
// remembered.
TEST_F(PathsTest, ResultsAreNotCached) {
    EXPECT_EQ(Paths::getPath("data/a.txt"), "assets/shared/data/a.txt");
    write("mods/data/a.txt");
    EXPECT_EQ(Paths::getPath("data/a.txt"), "mods/data/a.txt");
    EXPECT_TRUE(Paths::fileExists("data/a.txt", "TEXT"));
}

TEST_F(PathsTest, GetTextFromFileReadsTheResolvedFile) {
    write("mods/m/data/a.txt", "mod");
    write("assets/shared/data/a.txt", "shared");
    write("mods/m/data/only.txt", "mod only");
    Mods::currentModDirectory = "m";
    EXPECT_EQ(Paths::getTextFromFile("data/a.txt"), "mod");
    // With mods skipped the shared file is read even though the mod shadows it, and a text that
    // exists in the mod alone gives no value instead of an empty string.
    EXPECT_EQ(Paths::getTextFromFile("data/a.txt", true), "shared");
    EXPECT_EQ(Paths::getTextFromFile("data/only.txt", true), std::nullopt);
    EXPECT_EQ(Paths::getTextFromFile("data/missing.txt"), std::nullopt);
}

// Replaced characters each give their own hyphen and runs are not merged: the space, ampersand and
// space in "Rock & Roll" become three. Apostrophes, percent signs, quotes, commas, dots, question
// and exclamation marks vanish, ends are not trimmed, and both kinds of slash stay.
TEST_F(PathsTest, FormatToSongPath) {
    const std::pair<const char*, const char*> cases[] = {
        {"Rock & Roll: Live", "rock---roll--live"},
        {"Don't Stop", "dont-stop"},
        {"100% Pure", "100-pure"},
        {"A#B;C~D&E", "a-b-c-d-e"},
        {"  Spaced  Out ", "--spaced--out-"},
        {"Tab\tNew\nLine", "tab-new-line"},
        {"What?!. \"Yes\", <ok>", "what-yes--ok-"},
        {"Dir/Sub\\X", "dir/sub\\x"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(Paths::formatToSongPath(name), expected) << name;
}

TEST_F(PathsTest, KeysAndModNamesCannotLeaveTheGameFolders) {
    // A file just outside the working folder, which a ".." key would otherwise reach.
    write("assets/shared/data/inside.txt", "inside");
    // The process id keeps test runs in parallel from sharing, or removing, each other's file.
    const std::string outside = "../grooba-outside-" + std::to_string(::getpid()) + ".txt";
    write(outside, "secret");
    folder("mods/m");
    const std::string absolute = std::filesystem::absolute(outside).lexically_normal().string();

    // The mod names climb out of the mods folder as well, so the loop tries escaping keys together
    // with escaping mods.
    Mods::currentModDirectory = "../..";
    globals({"..", "/"});
    // The depths fit the search folders: from mods/ the first key leads to the file, and from
    // assets/shared/ or mods/m/ the second does. The absolute path needs no climbing, and the last
    // key escapes from the middle of a path.
    for (const std::string& key : {"../" + outside, "../../" + outside, absolute, std::string("data/../../x")}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(Paths::getPath(key).starts_with("mods/")) << "an escaping mod path was found";
        EXPECT_EQ(Paths::getTextFromFile(key), std::nullopt);
        EXPECT_FALSE(Paths::fileExists(key, "TEXT"));
    }
    // Mod names that escape are not found either, though the file exists.
    Mods::currentModDirectory = "../..";
    // Dropping the leading "../" leaves a plain file name, so the mod name alone does the
    // climbing: mods/../../ plus that name is where the file lies.
    EXPECT_EQ(Paths::getTextFromFile(outside.substr(3)), std::nullopt);
    // An escaping mod name is passed over without stopping the lookup, so the shared file is still
    // read.
    EXPECT_EQ(Paths::getTextFromFile("data/inside.txt"), "inside");
    std::filesystem::remove(outside);
}

}  // namespace
