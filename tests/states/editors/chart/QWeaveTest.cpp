/*
 * Checks the converter between the engine's own chart and the Q-Weave pair of chart and metadata,
 * in both directions. Export flattens the sections into one timed note list, turns tempo changes
 * into timeChanges and turns each change of mustHitSection into a FocusCamera event; import lays
 * the sections out again from the tempos and reads the sides back from those events. Exact JSON
 * strings are compared, so field order counts too. The exporter names its note lists after the
 * global Difficulty::list, which the fixture sets and restores.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/Difficulty.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"
#include "states/editors/chart/QWeave.h"
#include "states/editors/content/VorpaJsonPrinter.h"

namespace {

using rt::Value;

Value arr(std::initializer_list<Value> items) { return Value(rt::make<rt::Array>(items)); }
Value json(const std::string& text) { return rt::Json::parse(text); }
// Follows a dotted path through maps, lists and records: "notes.1.bpm" takes the field notes, its
// element 1, then bpm. A part that meets a list has to be a number, since std::stoi throws on
// other text, and a key that itself contains a dot cannot be reached.
Value get(const Value& v, const std::string& path) {
    Value at = v;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('.', start);
        if (end == std::string::npos) end = path.size();
        const std::string key = path.substr(start, end - start);
        if (const rt::StringMap* map = at.asStringMap()) at = map->get(key);
        else if (const rt::Array* list = at.asArray()) at = list->get(std::stoi(key));
        else at = rt::getField(at, key);
        // After the last part end is path.size(), so start becomes one more than that and the loop
        // stops.
        start = end + 1;
    }
    return at;
}
// Compact JSON, so one string comparison covers the values, the missing fields and the order of
// the fields.
std::string text(const Value& v) { return rt::Json::stringify(v); }

// The Q-Weave objects as the File menu writes them, read back as the importer reads them.
Value writtenAndRead(const Value& object, std::vector<std::string> oneLine) {
    // Going through text shows what survives being saved: the result shares no objects with the
    // export, and its maps have become whatever the parser builds.
    return json(VorpaJsonPrinter::print(object, oneLine));
}

// Difficulty::list is global, so it is saved before each test and put back after it; otherwise
// later tests in the same process would see Easy and Hard.
class QWeaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = Difficulty::list;
        Difficulty::list = rt::make<rt::Array>(std::initializer_list<Value>{"Easy", "Hard"});
    }
    void TearDown() override { Difficulty::list = saved; }

    // A section of 4 beats at 120 BPM (0 to 2000 ms), then two at 240 BPM (1000 ms each).
    static Value chart(const std::string& notesOfSecondSection) {
        // The parameter is pasted in as JSON and must be a whole array, brackets included. The
        // last section ends at 4000 ms but holds a note at 4500, so an import has to add a fourth
        // section to reach it. The entry at 500 ms carries two events, to show how they are split
        // up.
        return json(R"({"song": "My Song", "bpm": 120, "speed": 2.5, "stage": "mall", "player1": "bf",
            "player2": "dad", "gfVersion": "gf", "artist": "Someone", "format": "vorpa_v1",
            "events": [[500, [["Hey!", "BF", "0.5"], ["Change Scroll Speed", "1.2", ""]]], [3000, [["Flash", "", ""]]]],
            "notes": [
                {"sectionNotes": [[0, 1, 0], [1000, 5, 250, "Alt Animation"]], "sectionBeats": 4, "mustHitSection": true},
                {"sectionNotes": )" + notesOfSecondSection + R"(, "sectionBeats": 4, "mustHitSection": false,
                 "changeBPM": true, "bpm": 240},
                {"sectionNotes": [[4500, 2, 0]], "sectionBeats": 4, "mustHitSection": true}
            ]})");
    }

    rt::Ref<rt::Array> saved;
};

TEST_F(QWeaveTest, ExportWritesNotesTempoCameraAndSongEvents) {
    const Value result = QWeave::exportChart(chart("[[2500, 7, 0, \"\"]]"));
    const Value qchart = get(result, "chart");
    const Value meta = get(result, "metadata");

    EXPECT_EQ(get(qchart, "version").toString(), "2.0.0");
    EXPECT_EQ(get(qchart, "generatedBy").toString(), "Vorpa Engine v0.7.3 - Chart Editor Q-Weave Exporter");
    // Both difficulties share one note list and the chart's speed.
    EXPECT_EQ(get(qchart, "notes.easy").rawObject(), get(qchart, "notes.hard").rawObject());
    EXPECT_EQ(get(qchart, "scrollSpeed.hard").toFloat(), 2.5);
    // Optional fields are left out when they say nothing: a length of 0 writes no "l", and a
    // missing or empty type, as on the note at 2500, writes no "k".
    EXPECT_EQ(text(get(qchart, "notes.easy")),
              R"([{"d":1,"t":0},{"d":5,"t":1000,"l":250,"k":"Alt Animation"},{"d":7,"t":2500},{"d":2,"t":4500}])");
    // Song events keep their order before the camera events of the same time.
    EXPECT_EQ(text(get(qchart, "events")),
              R"([{"t":0,"e":"FocusCamera","v":{"char":0}},)"
              R"({"t":500,"e":"Hey!","v":{"value1":"BF","value2":"0.5"}},)"
              R"({"t":500,"e":"Change Scroll Speed","v":{"value1":"1.2","value2":""}},)"
              R"({"t":2000,"e":"FocusCamera","v":{"char":1}},)"
              R"({"t":3000,"e":"Flash","v":{"value1":"","value2":""}},)"
              R"({"t":3000,"e":"FocusCamera","v":{"char":0}}])");

    EXPECT_EQ(get(meta, "version").toString(), "2.2.3");
    // The second entry is the start of the section with changeBPM: 4 beats at 120 BPM take 2000
    // ms.
    EXPECT_EQ(text(get(meta, "timeChanges")), R"([{"t":0,"bpm":120},{"t":2000,"bpm":240}])");
    EXPECT_EQ(get(meta, "songName").toString(), "My Song");
    EXPECT_EQ(get(meta, "artist").toString(), "Someone");
    EXPECT_EQ(get(meta, "charter").toString(), "Unknown");
    EXPECT_EQ(get(meta, "timeFormat").toString(), "ms");
    // Stage names are translated, "mall" to "mallXmas" here, and the import turns them back.
    EXPECT_EQ(get(meta, "playData.stage").toString(), "mallXmas");
    // Export leaves the list of difficulties null; the caller has to fill it in before the
    // metadata can be imported, as the round trip below does.
    EXPECT_TRUE(get(meta, "playData.difficulties").isNull());
    EXPECT_EQ(text(get(meta, "playData.characters")), R"({"player":"bf","opponent":"dad","girlfriend":"gf"})");
}

TEST_F(QWeaveTest, ExportMeasuresSectionsInWholeStepsAndKeepsRepeatedTempos) {
    // The lengths sit on either side of a half step: 4.1 beats are 16.4 steps and go down, 4.125
    // are 16.5 and go up. The second tempo equals the first, yet it is written because the section
    // sets changeBPM.
    const Value result = QWeave::exportChart(json(R"({"song": "s", "bpm": 60, "notes": [
        {"sectionNotes": [], "sectionBeats": 4.1, "mustHitSection": false},
        {"sectionNotes": [], "sectionBeats": 4.125, "mustHitSection": false, "changeBPM": true, "bpm": 60},
        {"sectionNotes": [], "sectionBeats": 4, "mustHitSection": true}]})"));
    // 4.1 beats are 16 steps (4 s at 60 BPM), 4.125 beats are 17 steps (4.25 s).
    EXPECT_EQ(text(get(result, "metadata.timeChanges")), R"([{"t":0,"bpm":60},{"t":4000,"bpm":60}])");
    // 4000 + 4250 = 8250 ms is the start of the third section, the first whose side differs from
    // the opponent's, which is the side assumed at the start. In the test above the first section
    // is the player's, so an event is written at 0.
    EXPECT_EQ(text(get(result, "chart.events")), R"([{"t":8250,"e":"FocusCamera","v":{"char":0}}])");
    // The first section is the opponent's: no camera event before the side changes; no
    // credits give "Unknown", no girlfriend gives "", an unknown stage passes through.
    const Value plain = QWeave::exportChart(json(R"({"song": "s", "bpm": 100, "stage": "garage", "composer": "C"})"));
    EXPECT_EQ(text(get(plain, "chart.events")), "[]");
    EXPECT_EQ(get(plain, "metadata.playData.stage").toString(), "garage");
    // The composer stands in when the chart names no artist.
    EXPECT_EQ(get(plain, "metadata.artist").toString(), "C");
    EXPECT_EQ(get(plain, "metadata.playData.characters.girlfriend").toString(), "");
    EXPECT_EQ(text(get(plain, "metadata.timeChanges")), R"([{"t":0,"bpm":100}])");
}

TEST_F(QWeaveTest, TwoDifficultiesWithEventsAndATempoChangeRoundTrip) {
    // The way the File menu converts a song: one export per difficulty file, the other
    // difficulty's notes taken into the first export.
    const Value easy = chart("[[2500, 7, 0]]");
    const Value hard = chart("[[2000, 4, 0], [2250, 3, 500, \"Hurt Note\"], [2750, 0, 0]]");
    Value result = QWeave::exportChart(easy);
    // Both names of the first export point at one list, so the step below replaces the "hard" key
    // instead of editing the list, which would change "easy" as well.
    const Value hardResult = QWeave::exportChart(hard);
    get(result, "chart.notes").asStringMap()->set("hard", get(hardResult, "chart.notes.hard"));
    // The importer goes by this list and raises an error without it.
    rt::setField(get(result, "metadata.playData"), "difficulties", arr({"easy", "hard"}));

    const Value qchart = writtenAndRead(get(result, "chart"), {"events", "notes", "scrollSpeed"});
    const Value meta = writtenAndRead(get(result, "metadata"), {"characters", "difficulties", "timeChanges"});
    const Value back = QWeave::convertToVorpa(qchart, meta);

    for (const auto& [id, source] : {std::pair{"easy", easy}, std::pair{"hard", hard}}) {
        SCOPED_TRACE(id);
        const Value song = get(back, std::string("difficulties.") + id);
        EXPECT_EQ(get(song, "song").toString(), "My Song");
        EXPECT_EQ(get(song, "bpm").toFloat(), 120);
        EXPECT_EQ(get(song, "speed").toFloat(), 2.5);
        EXPECT_EQ(get(song, "stage").toString(), "mall");
        EXPECT_EQ(get(song, "format").toString(), "vorpa_v1_convert");
        EXPECT_EQ(get(song, "generatedBy").toString(), "Vorpa Engine v0.7.3 - Chart Editor Q-Weave Importer");
        const rt::Array* sections = get(song, "notes").asArray();
        ASSERT_NE(sections, nullptr);
        // 2000 ms at 120 BPM, then sections of 1000 ms at 240 BPM up to the last note (4500 ms).
        ASSERT_EQ(sections->length(), 4);
        EXPECT_FALSE(get(song, "notes.0.changeBPM").toBool());
        EXPECT_TRUE(get(song, "notes.1.changeBPM").toBool());
        EXPECT_EQ(get(song, "notes.1.bpm").toFloat(), 240);
        // The tempo carries on at 240 BPM, so the section needs no change of its own and the field
        // is absent, not false.
        EXPECT_FALSE(rt::hasField(get(song, "notes.2"), "changeBPM"));
        // The camera sides come back per four-beat section.
        EXPECT_TRUE(get(song, "notes.0.mustHitSection").toBool());
        EXPECT_FALSE(get(song, "notes.1.mustHitSection").toBool());
        // Every note of the source comes back with its time, lane, length and type.
        std::vector<std::string> got, want;
        // Both sides are flattened before they are compared, since the note at 4500 ms moves from
        // the third section to the fourth; its place in the overall order stays the same.
        for (const Value& section : sections->items)
            for (const Value& note : get(section, "sectionNotes").asArray()->items) got.push_back(text(note));
        for (const Value& section : get(source, "notes").asArray()->items)
            for (const Value& note : get(section, "sectionNotes").asArray()->items) {
                // Works on a copy so that the source chart is left as it was. An empty type is
                // dropped from the expected note because export does not write one.
                rt::Ref<rt::Array> copy = rt::make<rt::Array>(note.asArray()->items);
                if (copy->length() > 3 && copy->get(3).toString().empty()) copy->items.pop_back();
                want.push_back(text(Value(copy)));
            }
        EXPECT_EQ(got, want);
    }
    // A note at a section's start (2000 ms in hard) lies in that section.
    EXPECT_EQ(text(get(back, "difficulties.hard.notes.1.sectionNotes.0")), "[2000,4,0]");
    // The two events that shared the entry at 500 ms come back as an entry each, in the same
    // order. The camera events are not listed, having gone into mustHitSection.
    EXPECT_EQ(text(get(back, "events")),
              R"({"events":[[500,[["Hey!","BF","0.5"]]],[500,[["Change Scroll Speed","1.2",""]]],)"
              R"([3000,[["Flash","",""]]]],"format":"vorpa_v1_convert"})");
}

TEST_F(QWeaveTest, ImportReadsMetadataOfBothVersions) {
    // Only "hard" has a speed of its own, and its note has no length, so the defaults for both
    // show up below. The type "normal" is there to be dropped.
    const Value qchart = json(R"({"version": "2.0.0", "scrollSpeed": {"default": 1.7, "hard": 3},
        "events": [], "notes": {"hard": [{"t": 0, "d": 1}], "normal": [{"t": 500, "d": 6, "l": 100, "k": "normal"}]}})");
    for (const char* version : {"2.0.0", "2.2.3"}) {
        SCOPED_TRACE(version);
        const Value meta = json(std::string(R"({"version": ")") + version + R"(", "songName": "Tune",
            "timeFormat": "ms", "timeChanges": [{"t": 0, "bpm": 100}],
            "playData": {"difficulties": ["normal", "hard"], "stage": "spookyMansion",
                         "characters": {"player": "bf", "opponent": "spooky", "girlfriend": "gf"}}})");
        const Value back = QWeave::convertToVorpa(qchart, meta);
        // "default" stands in for a difficulty without its own speed; "normal" is no type.
        EXPECT_EQ(get(back, "difficulties.normal.speed").toFloat(), 1.7);
        EXPECT_EQ(get(back, "difficulties.hard.speed").toFloat(), 3);
        // The length is written even when the source has none: the "hard" note comes back as
        // [0,1,0]. Only the type is optional.
        EXPECT_EQ(text(get(back, "difficulties.normal.notes.0.sectionNotes")), "[[500,6,100]]");
        EXPECT_EQ(text(get(back, "difficulties.hard.notes.0.sectionNotes")), "[[0,1,0]]");
        EXPECT_EQ(get(back, "difficulties.hard.stage").toString(), "spooky");
        EXPECT_EQ(get(back, "difficulties.hard.player2").toString(), "spooky");
        // No camera events: every section is the opponent's. No events: an events record
        // with an empty list.
        EXPECT_FALSE(get(back, "difficulties.hard.notes.0.mustHitSection").toBool());
        EXPECT_EQ(text(get(back, "events")), R"({"events":[],"format":"vorpa_v1_convert"})");
    }
}

TEST_F(QWeaveTest, ImportCameraSidesAndEventValues) {
    // 60 BPM: four-beat sections of 4000 ms.
    const Value qchart = json(R"({"version": "2.0.0", "scrollSpeed": {"x": 1},
        "notes": {"x": [{"t": 15000, "d": 0}]},
        "events": [{"t": 4001, "e": "FocusCamera", "v": {"char": 0}}, {"t": 8002, "e": "FocusCamera", "v": 1},
                   {"t": 12000, "e": "FocusCamera", "v": {"char": "1"}}, {"t": 20000, "e": "FocusCamera", "v": {"char": 0}}, {"t": 100, "e": "A", "v": {"a": "x"}},
                   {"t": 200, "e": "B", "v": ["p", "q", "r"]}, {"t": 300, "e": "C", "v": 7}, {"t": 400, "e": "D"}]})");
    // Tempo 60 and the note at 15000 ms make four sections, starting at 0, 4000, 8000 and 12000;
    // the camera event at 20000 lies past them and changes nothing.
    const Value meta = json(R"({"version": "2.2.3", "songName": "s", "timeChanges": [{"t": 0, "bpm": 60}],
        "playData": {"difficulties": ["x"], "characters": {}}})");
    const Value back = QWeave::convertToVorpa(qchart, meta);
    // The event at 4001 is within 1 ms of a start and turns section 1 to the player. The one at
    // 8002 comes too late for section 2, which stays the player's, so the opponent's side first
    // shows in section 3. The character may be a plain number, a field or a string.
    std::vector<bool> sides;
    for (const Value& section : get(back, "difficulties.x.notes").asArray()->items)
        sides.push_back(get(section, "mustHitSection").toBool());
    // At 1 ms after its start an event still decides the section (4000); at 2 ms the next one.
    EXPECT_EQ(sides, (std::vector<bool>{false, true, true, false}));
    // Values are taken by position: an object gives its values whatever their keys, a list its
    // first two, so "r" is lost, and a single value becomes the first. What is missing becomes "".
    EXPECT_EQ(text(get(back, "events.events")),
              R"([[100,[["A","x",""]]],[200,[["B","p","q"]]],[300,[["C","7",""]]],[400,[["D","",""]]]])");
    // A stage absent from the metadata stays absent instead of coming back as null or empty.
    EXPECT_FALSE(rt::hasField(get(back, "difficulties.x"), "stage"));
}

TEST_F(QWeaveTest, BrokenInputRaisesScriptErrors) {
    // Holds every part the importer needs, though empty, so the errors in the loop below come from
    // the metadata.
    const Value qchart = json(R"({"version": "2.0.0", "scrollSpeed": {}, "notes": {}, "events": []})");
    const std::string good = R"("songName": "s", "timeChanges": [{"t": 0, "bpm": 100}])";
    // The first three each lack one required part, named by the label; the last two have
    // timeChanges that are empty or no list.
    const std::vector<std::pair<const char*, std::string>> metas = {
        {"NoPlayData", "{" + good + "}"},
        {"NoDifficulties", R"({"playData": {"characters": {}}, )" + good + "}"},
        {"NoCharacters", R"({"playData": {"difficulties": []}, )" + good + "}"},
        {"EmptyTimeChanges", R"({"playData": {"difficulties": [], "characters": {}}, "timeChanges": []})"},
        {"TimeChangesNoList", R"({"playData": {"difficulties": [], "characters": {}}, "timeChanges": 5})"},
    };
    for (const auto& [name, meta] : metas) {
        SCOPED_TRACE(name);
        EXPECT_THROW(QWeave::convertToVorpa(qchart, json(meta)), rt::Error);
    }
    const Value meta = json(R"({"playData": {"difficulties": ["x"], "characters": {}}, )" + good + "}");
    EXPECT_THROW(QWeave::convertToVorpa(json(R"({"notes": {}})"), meta), rt::Error);
    // A camera event must have a value, because the side is read from it; an ordinary event
    // without one is accepted and gets two empty strings, as in the test above.
    EXPECT_THROW(QWeave::convertToVorpa(json(R"({"events": [{"t": 1, "e": "FocusCamera"}]})"), meta), rt::Error);
    EXPECT_THROW(QWeave::convertToVorpa(Value(), Value()), rt::Error);
    // A tempo that cannot lay out sections, or a song too long to lay out, stops with an error.
    const Value farNote = json(R"({"notes": {"x": [{"t": 1e308, "d": 0}]}, "events": []})");
    // At 100 BPM a section lasts 2400 ms, so a note at 1e308 would ask for more sections than
    // could ever be made.
    EXPECT_THROW(QWeave::convertToVorpa(farNote, meta), rt::Error);
    // At 0 BPM a beat has no finite length, so no section could ever reach the note at 5 ms.
    const Value zero = json(R"({"playData": {"difficulties": ["x"], "characters": {}}, "timeChanges": [{"t": 0, "bpm": 0}]})");
    EXPECT_THROW(QWeave::convertToVorpa(json(R"({"notes": {"x": [{"t": 5, "d": 0}]}, "events": []})"), zero), rt::Error);
    // Export takes anything and gives empty lists.
    EXPECT_EQ(text(get(QWeave::exportChart(Value(42)), "chart.events")), "[]");
}

TEST_F(QWeaveTest, SortByTimeAndTheClassByName) {
    // The result is -1, 0 or 1. A missing time or a null object counts as 0, so {} sorts before 2
    // and null ties with 0.
    EXPECT_EQ(QWeave::sortByTime(json(R"({"t": 1})"), json(R"({"t": 2})")), -1);
    EXPECT_EQ(QWeave::sortByTime(json(R"({"t": 2})"), json("{}")), 1);
    EXPECT_EQ(QWeave::sortByTime(Value(), json(R"({"t": 0})")), 0);
    // A blank section is the player's by default, unlike an imported one, which is the opponent's
    // until a camera event says otherwise.
    EXPECT_EQ(text(QWeave::emptySection()), R"({"sectionNotes":[],"sectionBeats":4,"mustHitSection":true})");

    const rt::ClassInfo* info = rt::ClassInfo::byName("states.editors.content.QWeave");
    ASSERT_NE(info, nullptr);
    // The class value itself carries the versions, and they match the ones the exporter writes.
    EXPECT_EQ(rt::getField(Value(info), "chartVersion").toString(), "2.0.0");
    EXPECT_EQ(rt::getField(Value(info), "metadataVersion").toString(), "2.2.3");
    // Scripts call it "export", which is a reserved word in C++, so the C++ method is named
    // exportChart.
    const Value result = rt::callMethod(Value(info), "export", std::vector<Value>{json(R"({"song": "x"})")});
    EXPECT_EQ(get(result, "metadata.songName").toString(), "x");
}

}  // namespace
