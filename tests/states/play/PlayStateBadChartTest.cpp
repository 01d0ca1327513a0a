// Charts with values of the wrong type or range: each song plays, through its countdown, its
// pause menu and back, and the console names the file with what was wrong.
#include <gtest/gtest.h>

#include <string>

#include "PlayStateSong.h"
#include "backend/Conductor.h"
#include "orb/OrbSubState.h"
#include "substates/PauseSubState.h"

namespace {

// One row of the table: raw pieces of JSON that are pasted into an otherwise good chart, and what
// is expected of it. `fields` and `section` are followed directly by another key, so each has to
// end with a comma unless it is empty.
struct BadChart {
    // Also becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and has to be unique.
    const char* name;
    // Members of the chart before "notes", of its one section before "sectionNotes", and that
    // section's note entries.
    std::string fields;
    std::string section;
    std::string notes;
    // The song's events file, when it has one.
    std::string eventsFile;
    // A piece of the report, and the notes that stay.
    std::string reported;
    // Counts the notes waiting to be spawned, not the entries in the chart: a held note adds
    // further ones.
    int32_t notesLeft;

    // Lets googletest print a row by its name; it finds the function through the type of its
    // argument.
    friend void PrintTo(const BadChart& row, std::ostream* out) { *out << row.name; }
};

class PlayStateBadChart : public PlayStateSong, public ::testing::WithParamInterface<BadChart> {
protected:
    // The chart, the events file and the sounds have to be on disk before loadFromJson reads the
    // song, so that call comes last.
    static void badChart(const BadChart& row) {
        write("mods/data/test/test.json",
              R"({"song":{"song":"Test","speed":1,"needsVoices":true,"player1":"bf","player2":"dad","gfVersion":"gf",)"
              R"("stage":"none","format":"vorpa_v1",)" +
                  row.fields + R"("notes":[{"sectionBeats":4,"mustHitSection":true,)" + row.section + R"("sectionNotes":[)" + row.notes +
                  "]}]}}");
        if (!row.eventsFile.empty()) write("mods/data/test/events.json", row.eventsFile);
        silence("mods/songs/test/Inst.ogg", 4000);
        silence("mods/songs/test/Voices.ogg", 4000);
        Song::loadFromJson("test");
    }
    // Looks for the piece anywhere in a console line, so rows need not spell out the whole
    // message.
    bool reported(const std::string& piece) const {
        for (const std::string& line : traces)
            if (line.find(piece) != std::string::npos) return true;
        return false;
    }
};

TEST_P(PlayStateBadChart, PlaysThroughItsPauseMenuWithAReport) {
    const BadChart& row = GetParam();
    badChart(row);
    const auto state = play();
    // In the LaneNotANumber row only [1200,1,0] stays: the others have a text as lane, no time,
    // and lane -1. In SectionTempoBelowZero the single entry with length 200 gives 1 + 2 notes.
    EXPECT_EQ(state->unspawnNotes->length(), row.notesLeft);
    EXPECT_TRUE(reported(row.reported)) << "a console line with: " << row.reported;
    // Whatever tempo the chart asked for, the one in use has to be valid once the song is running.
    EXPECT_TRUE(Conductor::isTempo(Conductor::bpm));
    // stepUntil gives the number of steps it took, so reaching the limit of 400 means the
    // countdown never ended.
    EXPECT_LT(stepUntil([&] { return !state->startingSong; }, 400), 400) << "the music started";
    state->openPauseMenu();
    step();
    ASSERT_TRUE(dynamic_cast<PauseSubState*>(state->subState.get()));
    state->subState->close();
    // Closing takes effect over the following steps, so the state is checked only after two of
    // them.
    step();
    step();
    EXPECT_FALSE(state->paused);
    EXPECT_FALSE(state->startingSong);
}

// The rows cover the tempo, the events in the chart and in their own file, the notes and the
// offset. Rows that are about events have no notes and so expect 0.
INSTANTIATE_TEST_SUITE_P(
    Charts, PlayStateBadChart,
    ::testing::Values(
        BadChart{"NegativeTempo", R"("bpm":-128,"events":[],)", "", "[500,0,0]", "", R"("bpm" is -128)", 1},
        BadChart{"TempoAsText", R"("bpm":"fast","events":[],)", "", "[500,0,0]", "", R"("bpm" is fast)", 1},
        BadChart{"SectionTempoBelowZero", R"("bpm":120,"events":[],)", R"("changeBPM":true,"bpm":-5,)", "[500,0,200]",
                 "", "section 0 changes to the tempo -5", 1 + 2},
        BadChart{"EventWithoutItsList", R"("bpm":120,"events":[],)", "", "", R"({"events": [[5]]})",
                 "test/events.json: event 0 is [5]", 0},
        BadChart{"EventsFileNotJson", R"("bpm":120,"events":[],)", "", "", "{", "test/events.json", 0},
        BadChart{"NullAndTextEvents", R"("bpm":120,"events":[null,"x",[0,[["Hey!","bf","1"]]]],)", "", "", "",
                 "event 1 is x", 0},
        BadChart{"EventsNotAList", R"("bpm":120,"events":{"a":1},)", "", "", "", R"("events" is)", 0},
        BadChart{"LaneNotANumber", R"("bpm":120,"events":[],)", "",
                 R"([1000,"a",0],[1200,1,0],[null,2,0],[900,-1,0])", "", "note 0 of section 0 is [1000,a,0]", 1},
        BadChart{"HugeOffset", R"("bpm":120,"offset":1e308,"events":[],)", "", "[500,0,0]", "", R"("offset" is)",
                 1}),
    [](const ::testing::TestParamInfo<BadChart>& info) { return std::string(info.param.name); });

}  // namespace
