/*
 * Checks the chart loader: parsing chart text, converting older charts to the current format, and
 * finding chart files through mods, assets and the asset store. Parsing tests give JSON text to
 * Song::parseJSON and compare parts of the resulting record as JSON again, which covers nested
 * notes in one line. Loading tests write files and then also look at the loader's statics, which
 * record the last path tried and the song last loaded. Those statics outlive a test, so the
 * fixture clears them on both sides.
 */
#include "ContentTree.h"
#include "backend/Conductor.h"
#include "backend/Song.h"
#include "backend/StageData.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/Record.h"
#include "states/PlayState.h"

namespace {

// Resets the loader's statics around each test.
class SongTest : public ContentTree {
protected:
    void SetUp() override {
        ContentTree::SetUp();
        clearStatics();
    }
    void TearDown() override {
        clearStatics();
        ContentTree::TearDown();
    }
    // A song or path left from another test could make a failed load look as if it had kept or set
    // the right one.
    static void clearStatics() {
        PlayState::SONG = rt::Value();
        Song::_lastPath.reset();
        Song::chartPath.reset();
        Song::loadedSongName.reset();
        StageData::forceNextDirectory.reset();
    }
};

std::string json(const rt::Value& v) { return rt::Json::stringify(v); }
// Needs a value that is a record, since the pointer is used unchecked.
rt::Value field(const rt::Value& record, const char* name) { return record.asRecord()->get(name); }
rt::Value section(const rt::Value& chart, int32_t i) { return field(chart, "notes").asArray()->get(i); }
// The chart of one section with these notes, older form (no format).
std::string oneSection(bool mustHit, const std::string& notes, const std::string& more = "") {
    // The extra text lands right after the bpm, so it has to begin with its own comma, as in ,
    // "events": [].
    return R"({"song": {"song": "Test", "bpm": 120)" + more + R"(, "notes": [{"mustHitSection": )" +
           (mustHit ? "true" : "false") + R"(, "sectionNotes": )" + notes + "}]}}";
}

// An object under "song" is the chart itself and replaces the outer one; a string there is just
// the song's name, and the outer object stays the chart with its other fields.
TEST_F(SongTest, UnwrapsTheOldestFormAndKeepsANamedSong) {
    const rt::Value wrapped = Song::parseJSON(R"({"song": {"song": "Inner", "bpm": 150, "format": "vorpa_v1"}})");
    EXPECT_EQ(field(wrapped, "song"), rt::Value("Inner"));
    EXPECT_EQ(field(wrapped, "bpm"), rt::Value(150));

    const rt::Value named = Song::parseJSON(R"({"song": "Named", "extra": [1], "format": "vorpa_v1"})");
    EXPECT_EQ(field(named, "song"), rt::Value("Named"));
    EXPECT_EQ(json(field(named, "extra")), "[1]");
}

// A note in lane -1 is an event of the older form. Its name and two values move to the chart's
// events as [time, [[name, value, value]]], and it leaves the section; the tap note at the same
// time stays and gains an empty type.
TEST_F(SongTest, MustHitSectionWithAnEventAndATapNote) {
    const rt::Value chart = Song::parseJSON(oneSection(true, R"([[1000, -1, "Hey!", "BF", "0.6"], [1000, 2, 0]])"),
                                            std::string("test"));
    EXPECT_EQ(json(field(chart, "events")), R"([[1000,[["Hey!","BF","0.6"]]]])");
    EXPECT_EQ(json(field(section(chart, 0), "sectionNotes")), R"([[1000,2,0,""]])");
    EXPECT_EQ(field(chart, "format"), rt::Value("vorpa_v1_convert"));
    // The chart has no format field, so the message calls it unknown, and the name comes from the
    // second argument.
    EXPECT_EQ(traces, (std::vector<std::string>{"converting chart test with format unknown to vorpa_v1 format..."}));
}

TEST_F(SongTest, FormatTarget) {
    const std::string old = R"({"notes": [{"sectionNotes": [[0, 1, 0]]}]})";
    // An empty target turns conversion off: no format is added and the three-element note keeps
    // its length.
    const rt::Value untouched = Song::parseJSON(old, std::nullopt, std::string(""));
    EXPECT_FALSE(untouched.asRecord()->has("format"));
    EXPECT_EQ(json(field(section(untouched, 0), "sectionNotes")), "[[0,1,0]]");

    // A target the loader has no conversion for tags the chart as unknown but leaves its notes
    // alone.
    const rt::Value tagged = Song::parseJSON(old, std::nullopt, std::string("other"));
    EXPECT_EQ(field(tagged, "format"), rt::Value("unknown"));
    EXPECT_EQ(json(field(section(tagged, 0), "sectionNotes")), "[[0,1,0]]");

    // Charts already in either current format must pass unchanged. Converting twice would swap the
    // lanes of sections that are not the player's back again and replace the numbered type 3.
    for (const char* current : {"vorpa_v1", "vorpa_v1_convert"}) {
        const rt::Value chart =
            Song::parseJSON(R"({"format": ")" + std::string(current) + R"(", "notes": [{"sectionNotes": [[0, 1, 0, 3]]}]})");
        EXPECT_EQ(json(field(section(chart, 0), "sectionNotes")), "[[0,1,0,3]]") << current;
        EXPECT_FALSE(chart.asRecord()->has("events")) << current;
    }
    EXPECT_TRUE(traces.empty());
}

// Older lanes are relative to the section's side, converted ones are not: 0 to 3 always mean the
// player. In a section that is not the player's the halves change places, so lane 0 becomes 4 and
// lane 5 becomes 1.
TEST_F(SongTest, LanesFollowThePlayerAfterConversion) {
    const std::string notes = "[[0,0,0],[0,1,0],[0,2,0],[0,3,0],[0,4,0],[0,5,0],[0,6,0],[0,7,0]]";
    EXPECT_EQ(json(field(section(Song::parseJSON(oneSection(true, notes)), 0), "sectionNotes")),
              R"([[0,0,0,""],[0,1,0,""],[0,2,0,""],[0,3,0,""],[0,4,0,""],[0,5,0,""],[0,6,0,""],[0,7,0,""]])");
    EXPECT_EQ(json(field(section(Song::parseJSON(oneSection(false, notes)), 0), "sectionNotes")),
              R"([[0,4,0,""],[0,5,0,""],[0,6,0,""],[0,7,0,""],[0,0,0,""],[0,1,0,""],[0,2,0,""],[0,3,0,""]])");
}

// Numbers pick a name from a list after being cut to an integer: 3 is "Hurt Note" and 1.7 counts
// as 1. A number past the list, such as 9, gives null, while a null type gives an empty string.
// Text is kept as it is.
TEST_F(SongTest, NoteTypesByNumber) {
    const rt::Value chart =
        Song::parseJSON(oneSection(true, R"([[0,0,0,3],[0,0,0,9],[0,0,0,""],[0,0,0,"Custom"],[0,0,0,1.7],[0,0,0,null]])"));
    EXPECT_EQ(json(field(section(chart, 0), "sectionNotes")),
              R"([[0,0,0,"Hurt Note"],[0,0,0,null],[0,0,0,""],[0,0,0,"Custom"],[0,0,0,"Alt Animation"],[0,0,0,""]])");
}

// Events at 10 and 20 stand next to each other, which catches a loop that skips the entry after
// one it has removed. Values left out, as for "B", become null, not empty text.
TEST_F(SongTest, ConsecutiveEventNotesAllBecomeEvents) {
    const rt::Value chart = Song::parseJSON(
        oneSection(false, R"([[10, -1, "A", 1, 2], [20, -2, "B"], [30, 1, 0], [40, -1, "C", "", ""]])"));
    EXPECT_EQ(json(field(chart, "events")), R"([[10,[["A",1,2]]],[20,[["B",null,null]]],[40,[["C","",""]]]])");
    // The remaining note shows that lanes are still converted after the events are taken out: lane
    // 1 becomes 5, as the section is not the player's.
    EXPECT_EQ(json(field(section(chart, 0), "sectionNotes")), R"([[30,5,0,""]])");

    // A chart that has events keeps its negative lanes among the notes; the remainder keeps the
    // lane's sign, and the value in the type's place is read as a numbered type.
    const rt::Value kept = Song::parseJSON(oneSection(true, R"([[10, -1, "A", 1, 2]])", R"(, "events": [])"));
    // An empty events list already counts as having events, so nothing is moved.
    EXPECT_EQ(json(field(kept, "events")), "[]");
    EXPECT_EQ(json(field(section(kept, 0), "sectionNotes")), R"([[10,-1,"A","Alt Animation",2]])");
}

// Any number in sectionBeats is accepted, even 0, and such a section keeps its lengthInSteps. When
// the beats are missing or are text they become 4, and lengthInSteps is dropped without being
// used: 12 steps do not give 3 beats.
TEST_F(SongTest, SectionLengthsAndGirlfriend) {
    const rt::Value chart = Song::parseJSON(R"({"player3": "gf-old", "notes": [
        {"sectionBeats": 0, "lengthInSteps": 16},
        {"lengthInSteps": 12},
        {"sectionBeats": "x", "lengthInSteps": 12, "sectionNotes": []}]})");
    EXPECT_EQ(field(section(chart, 0), "sectionBeats"), rt::Value(0));
    EXPECT_TRUE(section(chart, 0).asRecord()->has("lengthInSteps"));
    for (int32_t i : {1, 2}) {
        EXPECT_EQ(field(section(chart, i), "sectionBeats"), rt::Value(4)) << i;
        EXPECT_FALSE(section(chart, i).asRecord()->has("lengthInSteps")) << i;
    }
    // The older player3 is renamed to gfVersion.
    EXPECT_EQ(field(chart, "gfVersion"), rt::Value("gf-old"));
    EXPECT_FALSE(chart.asRecord()->has("player3"));

    // With gfVersion present nothing is renamed, and player3 stays beside it.
    const rt::Value both = Song::parseJSON(R"({"gfVersion": "gf", "player3": "kept"})");
    EXPECT_EQ(field(both, "player3"), rt::Value("kept"));
}

// Missing notes, notes that are no list, and a wrapped chart without notes must all end with an
// empty list, so that code walking the sections needs no check of its own.
TEST_F(SongTest, AChartWithoutSectionsLoadsAsEmpty) {
    for (const char* text : {R"({"song": "Empty", "bpm": 100})", R"({"song": "Empty", "notes": 5})",
                             R"({"song": {"bpm": 100, "format": "vorpa_v1"}})"}) {
        // The empty target skips conversion, so the list has to be supplied even when no
        // conversion runs.
        for (const std::optional<std::string>& target : {std::optional<std::string>(), std::optional<std::string>("")}) {
            const rt::Value chart = Song::parseJSON(text, std::nullopt, target);
            // asArray gives null for a value that is no list, so the test must stop here before
            // the length is read.
            ASSERT_NE(field(chart, "notes").asArray(), nullptr) << text;
            EXPECT_EQ(field(chart, "notes").asArray()->length(), 0) << text;
            Conductor::mapBPMChanges(chart);
            EXPECT_EQ(Conductor::bpmChangeMap->length(), 0);
        }
    }
    // Conversion also adds an empty events list to a chart that has none.
    EXPECT_EQ(json(field(Song::parseJSON(R"({"bpm": 100})"), "events")), "[]");
}

// The first text is broken JSON; the others are valid JSON but no objects, and they raise the same
// error type instead of giving an empty chart.
TEST_F(SongTest, MalformedOrNonObjectChartsRaise) {
    for (const char* text : {"{\"notes\": [", "[1, 2]", "5", "null", "\"song\""})
        EXPECT_THROW(Song::parseJSON(text), rt::Error) << text;
}

TEST_F(SongTest, ANewChartRecordHasTheDefaults) {
    const rt::Value chart = Song::staticClass()->construct({});
    // Fields without a default, such as song, notes and events, are absent from the text, not
    // written as null.
    EXPECT_EQ(json(chart),
              R"({"bpm":0,"needsVoices":true,"disableNoteRGB":false,"speed":1,"player1":"bf","player2":"dad",)"
              R"("gfVersion":"gf","format":"vorpa_v1"})");
}

TEST_F(SongTest, ChartFilesThroughModsAndAssets) {
    write("assets/shared/data/tutorial/tutorial.json", R"({"song": "built-in", "format": "vorpa_v1"})");
    write("mods/data/zur-udizod/zur-udizod-hard.json", R"({"song": "hard", "format": "vorpa_v1", "stage": "mall"})");
    // Unquoted keys and single quotes are not strict JSON, so the stage file has to go through a
    // more lenient reader.
    write("mods/stages/mall.json", "{directory: 'week5'}");

    EXPECT_EQ(field(Song::getChart("tutorial"), "song"), rt::Value("built-in"));
    EXPECT_EQ(Song::_lastPath, "assets/shared/data/tutorial/tutorial.json");

    // The same chart name now exists in both places and the mod's copy must win, although the
    // built-in one was read a moment ago.
    write("mods/data/tutorial/tutorial.json", R"({"song": "modded", "format": "vorpa_v1"})");
    const rt::Value loaded = Song::loadFromJson("tutorial");
    EXPECT_EQ(field(loaded, "song"), rt::Value("modded"));
    EXPECT_EQ(PlayState::SONG, loaded);
    EXPECT_EQ(Song::loadedSongName, "tutorial");
    // chartPath is the path found, with backslashes for its slashes, while _lastPath keeps the
    // slashes.
    EXPECT_EQ(Song::chartPath, "mods\\data\\tutorial\\tutorial.json");
    // The chart names no stage, so the directory is set to an empty string, which differs from the
    // unset state the fixture leaves.
    EXPECT_EQ(StageData::forceNextDirectory, "");

    // Both names are formatted for the file lookup, giving zur-udizod/zur-udizod-hard.json, but
    // loadedSongName keeps the folder name as it was passed. Without a folder argument the song's
    // own name serves for both.
    const rt::Value hard = Song::loadFromJson("Zur Udizod-hard", std::string("Zur Udizod"));
    EXPECT_EQ(field(hard, "song"), rt::Value("hard"));
    EXPECT_EQ(Song::loadedSongName, "Zur Udizod");
    // The directory comes from the stage the chart names: "mall" leads to mods/stages/mall.json
    // and its week5.
    EXPECT_EQ(StageData::forceNextDirectory, "week5");
}

// A load changes the current song, its name and chartPath only once the chart has been read and
// parsed, so an error leaves the earlier song usable. _lastPath is different: it follows every
// attempt, also the failed ones.
TEST_F(SongTest, FailedLoadsKeepTheLoadedSong) {
    write("assets/shared/data/good/good.json", R"({"song": "good", "format": "vorpa_v1"})");
    write("assets/shared/data/broken/broken.json", R"({"song": )");
    const rt::Value good = Song::loadFromJson("good");

    // getChart answers null for a missing chart, while loadFromJson raises for the same name.
    EXPECT_TRUE(Song::getChart("missing").isNull());
    EXPECT_EQ(Song::_lastPath, "assets/shared/data/missing/missing.json");
    EXPECT_THROW(Song::loadFromJson("missing"), rt::Error);
    EXPECT_THROW(Song::loadFromJson("broken"), rt::Error);
    EXPECT_EQ(Song::_lastPath, "assets/shared/data/broken/broken.json");
    EXPECT_EQ(PlayState::SONG, good);
    EXPECT_EQ(Song::loadedSongName, "good");
    EXPECT_EQ(Song::chartPath, "assets\\shared\\data\\good\\good.json");
}

TEST_F(SongTest, ChartTextFromTheAssetStore) {
    // Known to the asset store only, under the id the path resolution gives.
    write("packed/stored.json", R"({"song": "stored", "format": "vorpa_v1"})");
    // No file exists on disk at this path; the store maps the id to packed/stored.json, so the
    // text can be reached through the store alone.
    const std::string id = "assets/shared/data/stored/stored.json";
    platform::Assets::registerLibrary(
        "default", rt::make<platform::AssetLibrary>(".", std::vector<platform::AssetLibrary::Asset>{
                                                             {id, "packed/stored.json", "TEXT", ""}}));
    EXPECT_EQ(field(Song::getChart("stored"), "song"), rt::Value("stored"));
    EXPECT_EQ(Song::_lastPath, id);
}

}  // namespace
