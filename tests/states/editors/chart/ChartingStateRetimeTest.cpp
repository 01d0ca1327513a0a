#include <gtest/gtest.h>

#include <cmath>

#include "ChartEditingGame.h"
#include "backend/Conductor.h"

class ChartingStateRetimeTest : public ChartEditingGame {
protected:
    rt::Ref<rt::Array> timesBefore() const { return rt::make<rt::Array>(editor->cachedSectionTimes->items); }
    rt::Value section(int32_t i) const { return rt::getField(PlayState::SONG, "notes").asArray()->get(i); }
    std::vector<double> noteTimes() const {
        std::vector<double> out;
        for (const rt::Value& v : editor->notes->items) out.push_back(v.as<MetaNote>()->strumTime);
        return out;
    }
};

TEST_F(ChartingStateRetimeTest, DoublingTheSongsTempoHalvesEveryTimeAndKeepsSustainsAndEvents) {
    ChartingState& e = editorOn(chart(4, {note(-50, 0), note(0, 1), note(1000, 2, 300), note(2400, 3), note(7000, 4)},
                                      {event(2400, "Hey!")}));
    e.addUndoAction("Select Note", data({}));
    const rt::Ref<rt::Array> old = timesBefore();
    rt::setField(PlayState::SONG, "bpm", 200);
    e.adaptNotesToNewTimes(old);

    EXPECT_EQ(noteTimes(), (std::vector<double>{-50, 0, 500, 1200, 3500}));
    EXPECT_EQ(noteAt(500, 2)->sustainLength, 300) << "the sustain keeps its length in milliseconds";
    EXPECT_EQ(rt::Value(noteAt(500, 2)->songData).toString(), "[500,2,300]");
    const MetaNote* marker = e.events->get(0).as<MetaNote>();
    EXPECT_EQ(marker->strumTime, 2400);
    EXPECT_EQ(marker->chartY, 2 * 16 * ChartingState::GRID_SIZE) << "placed again at the first row of section 2";
    EXPECT_EQ(e.undoActions->length(), 1) << "the history is kept: the tempo's own step undoes a re-timing";
    e.undo();
    EXPECT_EQ(noteTimes()[2], 500);
    EXPECT_TRUE(std::isfinite(Conductor::songPosition));
}

TEST_F(ChartingStateRetimeTest, ALongerSectionStretchesItsNotesAndMovesLaterOnes) {
    ChartingState& e = editorOn(chart(4, {note(1200, 0), note(2400, 1), note(3600, 2), note(5000, 3), note(9000, 4)}));
    const rt::Ref<rt::Array> old = timesBefore();
    rt::setField(section(1), "sectionBeats", 8);
    e.adaptNotesToNewTimes(old);
    EXPECT_EQ(noteTimes(), (std::vector<double>{1200, 2400, 4800, 7400, 11400}));
}

// They leave the chart; the edit's undo step keeps them to put them back.
TEST_F(ChartingStateRetimeTest, NotesOfSectionsThatNoLongerExistLeaveTheChart) {
    ChartingState& e = editorOn(chart(3, {note(1000, 0), note(5000, 1), note(6000, 2)}, {event(5500, "Hey!")}));
    const rt::Ref<rt::Array> old = timesBefore();
    MetaNote* lost = noteAt(5000, 1);
    e.selectedNotes = list({rt::Value(lost)});
    rt::getField(PlayState::SONG, "notes").asArray()->items.pop_back();
    e.adaptNotesToNewTimes(old);
    EXPECT_EQ(noteTimes(), (std::vector<double>{1000}));
    EXPECT_TRUE(lost->exists) << "kept for the undo";
    EXPECT_EQ(e.selectedNotes->length(), 0);
    EXPECT_EQ(e.events->length(), 1);
    EXPECT_NE(std::find(traces.begin(), traces.end(), "failsafe, cancel early and delete notes after this"), traces.end());
}

TEST_F(ChartingStateRetimeTest, EveryNoteKeepsAValidTimeWhateverTheOldTimesAre) {
    ChartingState& e = editorOn(chart(3, {note(1000, 0), note(5000, 1), note(8000, 2)}));
    e.adaptNotesToNewTimes(list({0.0, 2400.0, 4800.0, 4800.0}));
    for (const double t : noteTimes()) EXPECT_TRUE(std::isfinite(t)) << t;
    e.adaptNotesToNewTimes(list({rt::Value(), "x", 1e308}));
    for (const double t : noteTimes()) EXPECT_TRUE(std::isfinite(t)) << t;
    e.adaptNotesToNewTimes(nullptr);
    EXPECT_EQ(e.notes->length(), 3);
}

TEST_F(ChartingStateRetimeTest, ATempoChangeMidSongRetimesOnlyTheLaterNotes) {
    ChartingState& e = editorOn(chart(4, {note(3000, 0), note(4800, 1), note(5000, 2), note(8000, 3)}));
    const rt::Ref<rt::Array> old = timesBefore();
    const double rowOfLast = noteAt(8000, 3)->chartY;
    rt::setField(section(2), "changeBPM", true);
    rt::setField(section(2), "bpm", 200);
    e.adaptNotesToNewTimes(old);
    EXPECT_EQ(rt::Value(e.cachedSectionTimes).toString(), "[0,2400,4800,6000,7200]");
    EXPECT_EQ(noteTimes(), (std::vector<double>{3000, 4800, 4900, 6400}));
    EXPECT_EQ(noteAt(6400, 3)->chartY, rowOfLast) << "the note keeps its row: the music stays where it was on the grid";
}
