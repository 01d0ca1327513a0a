/*
 * Checks how the chart editor pastes its clipboard into the current section. Each test opens an
 * editor on a small chart, fills copiedNotes or copiedEvents directly instead of copying a
 * selection, and calls pasteCopiedNotesToSection. Clipboard times are offsets from a section's
 * start, so curSec decides where the sprites land. The returned array holds the sprites made,
 * which the tests compare with the editor's own lists and its undo history.
 */
#include <gtest/gtest.h>

#include "ChartEditingGame.h"

class ChartingStateClipboardTest : public ChartEditingGame {};

TEST_F(ChartingStateClipboardTest, PastesAtTheCurrentSectionsStartKeepingLaneSustainAndType) {
    ChartingState& e = editorOn(chart(4, {}));
    e.copiedNotes = list({rt::Value(list({500.0, 3, 150.0, "Hurt Note"}))});
    e.curSec = 2;
    const rt::Ref<rt::Array> made = e.pasteCopiedNotesToSection();
    ASSERT_EQ(made->length(), 1);
    const MetaNote* n = made->get(0).as<MetaNote>();
    // Section 2 starts at 4800, so the offset 500 becomes 5300; lane, sustain and type carry over
    // unchanged.
    EXPECT_EQ(n->strumTime, 4800 + 500);
    EXPECT_EQ(rt::Value(n->songData).toString(), "[5300,3,150,Hurt Note]");
    EXPECT_EQ(e.copiedNotes->get(0).asArray()->get(0).toFloat(), 500) << "the clipboard is left as it was";
    EXPECT_EQ(e.notes->length(), 1);
}

TEST_F(ChartingStateClipboardTest, EachPasteIsAStepOfItsOwnAndUndoTakesOutExactlyItsSprites) {
    ChartingState& e = editorOn(chart(4, {note(100, 0)}));
    const std::vector<std::string> original = chartEntries();
    e.copiedNotes = list({rt::Value(list({0.0, 1, 0.0})), rt::Value(list({300.0, 5, 0.0}))});
    e.copiedEvents = list({event(150, "Hey!", "BF")});
    e.curSec = 1;
    const rt::Ref<rt::Array> first = e.pasteCopiedNotesToSection();
    const std::vector<std::string> once = chartEntries();
    const rt::Ref<rt::Array> second = e.pasteCopiedNotesToSection();
    ASSERT_EQ(first->length(), 3);
    EXPECT_FALSE(first->get(0).as<MetaNote>()->isEvent);
    EXPECT_FALSE(first->get(1).as<MetaNote>()->isEvent);
    EXPECT_TRUE(first->get(2).as<MetaNote>()->isEvent) << "notes first, then events";
    // One note was there already and each paste adds two, giving 1 + 2 + 2; the single event is
    // pasted twice.
    EXPECT_EQ(e.notes->length(), 5);
    EXPECT_EQ(e.events->length(), 2);
    EXPECT_EQ(e.undoActions->length(), 2);

    e.undo();
    EXPECT_EQ(chartEntries(), once);
    e.undo();
    EXPECT_EQ(chartEntries(), original);
    e.redo();
    EXPECT_EQ(chartEntries(), once);
    // Index 0 is the original note at 100, so the first pasted note follows it at index 1.
    EXPECT_EQ(e.notes->get(1), first->get(0)) << "redo puts the same sprites back";
}

TEST_F(ChartingStateClipboardTest, PastedEventsAreCopiesOfTheClipboardsTriples) {
    ChartingState& e = editorOn(chart(2, {}));
    e.copiedEvents = list({event(0, "Hey!", "BF")});
    const rt::Ref<rt::Array> made = e.pasteCopiedNotesToSection();
    const rt::Ref<rt::Array> again = e.pasteCopiedNotesToSection();
    // Changes the innermost array, [name, value, value], because a shallower copy would still
    // share it with the clipboard and the second paste.
    made->get(0).as<MetaNote>()->songData->get(1).asArray()->get(0).asArray()->set(1, "GF");
    EXPECT_EQ(rt::Value(e.copiedEvents).toString(), "[[0,[[Hey!,BF,]]]]");
    EXPECT_EQ(again->get(0).as<MetaNote>()->songData->get(1).asArray()->get(0).asArray()->get(1).toString(), "BF");
}

TEST_F(ChartingStateClipboardTest, NothingToPasteRecordsNothingUnlessTheMessageIsOff) {
    ChartingState& e = editorOn(chart(2, {}));
    e.copiedNotes = list({note(0, 1)});
    // The first argument leaves notes out, so the copied note is ignored and there are no events
    // to paste.
    EXPECT_EQ(e.pasteCopiedNotesToSection(false, true, true)->length(), 0);
    EXPECT_EQ(e.undoActions->length(), 0);
    EXPECT_EQ(e.notes->length(), 0);
    EXPECT_EQ(e.pasteCopiedNotesToSection(false, true, false)->length(), 0);
    EXPECT_EQ(e.undoActions->length(), 1) << "without the message an empty step is still recorded";
    e.curSec = 7;
    // Index 7 lies beyond this one-entry list; the clipboard still holds a note, so the zero comes
    // from the missing start time.
    e.cachedSectionTimes = list({0.0});
    EXPECT_EQ(e.pasteCopiedNotesToSection()->length(), 0) << "a section without a start time takes nothing";
    EXPECT_EQ(e.notes->length(), 0);
}

TEST_F(ChartingStateClipboardTest, NullAndBrokenClipboardEntriesAreSkipped) {
    ChartingState& e = editorOn(chart(2, {}));
    e.copiedNotes = list({rt::Value(), rt::Value(7), note(10, 2)});
    EXPECT_EQ(e.pasteCopiedNotesToSection()->length(), 1);
    EXPECT_EQ(e.makeNoteDataCopy(nullptr, true), nullptr);
}
