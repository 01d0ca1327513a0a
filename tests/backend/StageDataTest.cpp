/*
 * Checks how stage files are found and read, and how the directory they name becomes the asset
 * folder of the next level. The tests write small JSON files into the content tree and compare
 * what StageData makes of them. The last two cover one hand-over: loadDirectory stores a folder in
 * StageData::forceNextDirectory and LoadingState::loadNextDirectory consumes it. These are
 * statics, so the fixture resets them between tests.
 */
#include "ContentTree.h"
#include "backend/ClientPrefs.h"
#include "backend/Song.h"
#include "backend/StageData.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/Record.h"
#include "states/LoadingState.h"
#include "states/PlayState.h"

namespace {

// Puts the statics the stage files read back after each test.
class StageDataTest : public ContentTree {
protected:
    void TearDown() override {
        PlayState::isStoryMode = false;
        ClientPrefs::data->lowQuality = false;
        Song::loadedSongName.reset();
        StageData::forceNextDirectory.reset();
        ContentTree::TearDown();
    }
};

rt::Value field(const rt::Value& record, const char* name) { return record.asRecord()->get(name); }

TEST_F(StageDataTest, VisibilityByQualityAndGameMode) {
    struct Case {
        int32_t filters;
        bool lowQuality, storyMode, shown;
    };
    // The rows treat filters as bits: 1 admits low quality, 2 admits high quality, and 4 also
    // requires story mode. So 5 is shown in low quality with story mode on and hidden with it off.
    // Adding 8 to 2 changes nothing, while rows with both 4 and 8 expect hidden.
    const Case cases[] = {
        {3, true, false, true},    {3, false, false, true},  {1, true, false, true},   {1, false, false, false},
        {2, true, false, false},   {0, true, true, false},   {0, false, false, false}, {5, true, false, false},
        {5, true, true, true},     {7, false, true, true},   {7, false, false, false}, {12, false, true, false},
        {14, false, true, false},  {15, true, false, false}, {10, false, false, true}, {10, false, true, true},
    };
    for (const Case& c : cases) {
        ClientPrefs::data->lowQuality = c.lowQuality;
        PlayState::isStoryMode = c.storyMode;
        EXPECT_EQ(StageData::validateVisibility(c.filters), c.shown)
            << c.filters << " low quality " << c.lowQuality << " story " << c.storyMode;
    }
}

TEST_F(StageDataTest, StageFilesThroughTheModsWithTheDefaultForMissingOnes) {
    write("assets/shared/stages/stage.json", "{directory: 'shared-one'}");
    // Both roots have this name and the mod's file must win. Its comment, unquoted key and
    // trailing comma need a parser looser than strict JSON.
    write("mods/cur/stages/stage.json", "// the mod's\n{directory: 'modded', 'defaultZoom': 1.1,}");
    Mods::currentModDirectory = "cur";
    const rt::Value file = StageData::getStageFile("stage");
    EXPECT_EQ(field(file, "directory"), rt::Value("modded"));
    EXPECT_EQ(field(file, "defaultZoom"), rt::Value(1.1));

    for (const char* missing : {"nowhere", ""}) {
        const rt::Value fallback = StageData::getStageFile(missing);
        EXPECT_EQ(rt::Json::stringify(fallback),
                  R"({"directory":"","defaultZoom":0.9,"stageUI":"normal","boyfriend":[770,100],)"
                  R"("girlfriend":[400,130],"opponent":[100,100],"hide_girlfriend":false,"camera_boyfriend":[0,0],)"
                  R"("camera_opponent":[0,0],"camera_girlfriend":[0,0],"camera_speed":1,)"
                  R"("_editorMeta":{"gf":"gf","dad":"dad","boyfriend":"bf"}})");
        // The text above prints whole floats without a decimal point, so the type needs its own
        // check.
        EXPECT_TRUE(field(fallback, "camera_boyfriend").asArray()->get(0).isFloat());
        EXPECT_TRUE(field(fallback, "defaultZoom").isFloat());
    }
    EXPECT_NE(StageData::dummy().get(), StageData::dummy().get());

    // A file that exists but does not parse throws; the defaults stand in for a missing file, not
    // a broken one.
    write("assets/shared/stages/broken.json", "{directory: ");
    EXPECT_THROW(StageData::getStageFile("broken"), rt::Error);
}

TEST_F(StageDataTest, BuiltInStagesOfTheBuiltInSongs) {
    // Names match with their capitals: "creepers" gives "spooky", but "Creepers" falls back to
    // "stage".
    const std::pair<const char*, const char*> cases[] = {
        {"creepers", "spooky"},      {"Creepers", "stage"},      {"harbor-nice", "harbor"},
        {"silk-ribbons", "limo"},    {"gingerbread", "mall"},    {"frost-nightmare", "mallEvil"},
        {"blossoms", "school"},      {"brambles", "schoolEvil"}, {"overload", "tank"},
        {"tutorial", "stage"},       {"", "stage"},
    };
    for (const auto& [song, stage] : cases) EXPECT_EQ(StageData::vanillaSongStage(song), stage) << song;
}

TEST_F(StageDataTest, AChartsStageChoosesTheNextAssetFolder) {
    write("assets/shared/stages/mallEvil.json", "{directory: 'week5'}");
    write("assets/shared/stages/street.json", "{directory: 'week7', stageUI: 'normal'}");
    write("assets/shared/stages/bare.json", "{defaultZoom: 1}");

    StageData::loadDirectory(Song::parseJSON(R"({"stage": "street", "format": "vorpa_v1"})"));
    EXPECT_EQ(StageData::forceNextDirectory, "week7");

    // Without a stage in the chart the song name decides: "Frost Nightmare" leads to the built-in
    // stage "mallEvil", whose file names "week5".
    Song::loadedSongName = "Frost Nightmare";
    StageData::loadDirectory(Song::parseJSON(R"({"format": "vorpa_v1"})"));
    EXPECT_EQ(StageData::forceNextDirectory, "week5");

    // An empty stage counts as given, so the song name set above is not used and the default
    // stage's empty directory results.
    StageData::loadDirectory(Song::parseJSON(R"({"stage": "", "format": "vorpa_v1"})"));
    EXPECT_EQ(StageData::forceNextDirectory, "");

    // This file exists but names no directory, which clears the value: defaults are not merged
    // into a found file.
    StageData::loadDirectory(Song::parseJSON(R"({"stage": "bare", "format": "vorpa_v1"})"));
    EXPECT_EQ(StageData::forceNextDirectory, std::nullopt);
}

TEST_F(StageDataTest, TheLoadingScreenTakesTheFolderOnce) {
    // The capital shows that the level is lowercased while the trace keeps the name as given.
    // Taking the folder also clears it, so a later load cannot reuse it.
    StageData::forceNextDirectory = "Week5";
    LoadingState::loadNextDirectory();
    EXPECT_EQ(Paths::currentLevel, "week5");
    EXPECT_EQ(StageData::forceNextDirectory, std::nullopt);
    EXPECT_EQ(traces.back(), "Setting asset folder to Week5");

    for (const std::optional<std::string>& none : {std::optional<std::string>(), std::optional<std::string>("")}) {
        StageData::forceNextDirectory = none;
        LoadingState::loadNextDirectory();
        EXPECT_EQ(Paths::currentLevel, "shared");
        EXPECT_EQ(traces.back(), "Setting asset folder to shared");
    }
}

}  // namespace
