/*
 * Checks how chart text becomes the play state's list of waiting notes, and how that list is cut
 * down or emptied. Each test writes its chart, and any settings, before play(), because the notes
 * are built while the state starts. The list is then read without letting the song run, so it
 * still holds both heads and sustain pieces.
 */
#include <gtest/gtest.h>

#include "PlayStateSong.h"
#include "backend/ClientPrefs.h"

namespace {

class PlayStateNotes : public PlayStateSong {
protected:
    // The pointers are borrowed from unspawnNotes: they stay valid only while that list or another
    // rt::Ref holds the notes.
    std::vector<Note*> waiting(PlayState& state) {
        std::vector<Note*> out;
        for (const rt::Value& entry : state.unspawnNotes->items) out.push_back(entry.as<Note>());
        return out;
    }
};

TEST_F(PlayStateNotes, AHoldBecomesSustainPiecesOneStepApart) {
    chart({"[1000, 5, 312.5, 0]"});
    const auto state = play();
    const std::vector<Note*> notes = waiting(*state);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_FALSE(notes[0]->mustPress);
    EXPECT_EQ(notes[0]->noteData, 1);
    EXPECT_FALSE(notes[0]->isSustainNote);
    ASSERT_EQ(notes[0]->tail->length(), 3);
    // A step is 125 ms here, so a hold of 312.5 ms spans two and a half steps and yields three
    // pieces, the first at the head's own time.
    const double times[] = {1000, 1125, 1250};
    for (int32_t k = 0; k < 3; ++k) {
        // The head is at index 0 and its pieces follow it, so tail entry k is waiting note k + 1.
        Note* piece = notes[static_cast<size_t>(k) + 1];
        EXPECT_TRUE(piece->isSustainNote);
        EXPECT_EQ(piece->strumTime, times[k]);
        EXPECT_EQ(piece->parent.get(), notes[0]);
        EXPECT_EQ(notes[0]->tail->get(k).as<Note>(), piece);
    }
}

TEST_F(PlayStateNotes, LanesSidesAndDuplicates) {
    // The capture has to begin before play(), since the count of cleared notes is printed while
    // the chart is turned into notes.
    testing::internal::CaptureStdout();
    chart({"[500, 9], [1000, 2], [1000, 2]", "[2000, 3], [3000, 1]"});
    const auto state = play();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[\"TEST\" CHART INFO]: Ghost Notes Cleared: 1"), std::string::npos) << out;
    const std::vector<Note*> notes = waiting(*state);
    // Five notes are charted and the repeated one at 1000 is dropped, which leaves four.
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0]->noteData, 1);
    EXPECT_FALSE(notes[0]->mustPress) << "lane number 9 is the opponent's lane 1";
    EXPECT_EQ(notes[1]->strumTime, 1000);
    EXPECT_TRUE(notes[1]->mustPress);
    EXPECT_EQ(notes[3]->strumTime, 3000);
}

TEST_F(PlayStateNotes, AHugeHoldIsCappedAndSpeedTypesApply) {
    auto& settings = *ClientPrefs::data->gameplaySettings;
    settings.set("scrolltype", "constant");
    settings.set("scrollspeed", 2.5);
    // At 125 ms a step this hold would need 8,000,000,000 pieces, more than an int32_t can count,
    // so the tail stops at 4096.
    chart({"[0, 0, 1e12]"});
    const auto state = play();
    EXPECT_EQ(state->songSpeed, 2.5) << "a constant speed ignores the chart's";
    const std::vector<Note*> notes = waiting(*state);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes[0]->tail->length(), 4096);
}

TEST_F(PlayStateNotes, ClearingBeforeATimeKeepsTheNotesDueLater) {
    chart({"[10300, 0], [10400, 1]"}, 12000);
    const auto state = play();
    // The cut reaches beyond the given time: a note 300 ms after it is dropped too, while one 400
    // ms after it stays.
    state->clearNotesBefore(10000);
    const std::vector<Note*> notes = waiting(*state);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]->strumTime, 10400);

    // This reference keeps the note alive once KillNotes() empties the list, so its exists flag
    // can still be read.
    const rt::Ref<Note> kept(notes[0]);
    state->KillNotes();
    EXPECT_EQ(state->unspawnNotes->length(), 0);
    EXPECT_FALSE(kept->exists) << "killed notes are destroyed";
}

}  // namespace
