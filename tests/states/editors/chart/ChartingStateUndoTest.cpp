/*
 * Runs edits, undo and redo on small charts and compares the chart's entries with a list taken
 * earlier. An edit first changes the notes and events, then addUndoAction records the sprites
 * involved, so undo and redo work on those very objects and not on fresh ones. undoActions holds
 * the steps and currentUndo counts how many of them are undone at the moment; a new step first
 * drops the undone ones. A sprite that only a step could bring back lives as long as that step.
 * Later tests feed in malformed steps and check how removal resets a sprite's animation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ChartEditingGame.h"
#include "runtime/ClassInfo.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/text/OrbText.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

class ChartingStateUndoTest : public ChartEditingGame {
protected:
    // Takes one note out of the chart and records its deletion, as a click on it does.
    void deleteNote(MetaNote* n) {
        // Removing does not record anything and recording does not remove, so both calls are
        // needed. The step must get the sprite itself, because undo puts that object back.
        editor->actionRemoveNotes(list({rt::Value(n)}), nullptr);
        editor->addUndoAction("Delete Note", data({{"notes", rt::Value(list({rt::Value(n)}))}}));
    }
    static std::vector<rt::Value> notesEvery(double step, int32_t count) {
        std::vector<rt::Value> out;
        // Times start at 100 and columns run from 0 to 7 and round again: with a step of 300, note
        // 8 stands at 2500 in column 0.
        for (int32_t i = 0; i < count; ++i) out.push_back(note(100 + i * step, i % 8));
        return out;
    }
};

TEST_F(ChartingStateUndoTest, HistoryHoldsFifteenStepsAndDestroysWhatOnlyAForgottenDeletionKept) {
    ChartingState& e = editorOn(chart(4, notesEvery(300, 16)));
    const std::vector<std::string> full = chartEntries();
    std::vector<MetaNote*> deleted;
    // Walks over a copy of the list, because each deletion below shortens the editor's own.
    for (const rt::Value& v : std::vector<rt::Value>(e.notes->items)) deleted.push_back(v.as<MetaNote>());
    for (MetaNote* n : deleted) deleteNote(n);

    // Sixteen deletions meet a limit of fifteen, so exactly one step, the oldest, is pushed out.
    EXPECT_EQ(e.undoActions->length(), 15);
    EXPECT_FALSE(deleted[0]->exists) << "the first deletion fell off the history";
    EXPECT_TRUE(deleted[1]->exists);

    for (int32_t i = 0; i < 15; ++i) e.undo();
    EXPECT_EQ(e.currentUndo, 15);
    e.undo();
    EXPECT_EQ(e.currentUndo, 15) << "a 16th undo finds nothing";
    std::vector<std::string> back = chartEntries();
    EXPECT_EQ(back.size(), 15u);
    // The first note is gone for good with its step, so what comes back is the full chart without
    // its first entry, in the old order.
    EXPECT_EQ(std::vector<std::string>(full.begin() + 1, full.end()), back);
}

// A script's own sprites in a step go as the editor's do when the step falls off the history:
// those that only the step could bring back are destroyed, the rest stay.
TEST_F(ChartingStateUndoTest, AForgottenStepDestroysTheScriptSpritesItKept) {
    editorOn(chart(2, {note(300, 1)}));
    const rt::Value self(editor);
    struct Case {
        const char* action;
        const char* field;
        bool destroyed;
    };
    // None of these sprites was ever in the chart, so the action and the field name alone decide.
    // Deleted sprites and the originals of a move live only in their step, while moved, added and
    // selected ones are taken to be in use elsewhere.
    for (const Case& c : {Case{"Delete Note", "notes", true}, Case{"Delete Note", "events", true},
                          Case{"Move Note", "originalNotes", true}, Case{"Move Note", "originalEvents", true},
                          Case{"Move Note", "movedNotes", false}, Case{"Add Note", "notes", false},
                          Case{"Select Note", "old", false}}) {
        SCOPED_TRACE(std::string(c.action) + " " + c.field);
        auto sprite = rt::make<OrbSprite>();
        auto text = rt::make<OrbText>(0, 0, 0, "kept");
        // Null elements, null lists and values that are no sprite are passed over.
        const rt::Value fields = data({{c.field, rt::Value(list({rt::Value(), rt::Value(sprite), 3, rt::Value(text)}))},
                                       {std::string(c.field) == "events" ? "notes" : "events", rt::Value()}});
        rt::callMethod(self, "addUndoAction", std::vector<rt::Value>{rt::Value(c.action), fields});
        // One step plus these 14 fills the history to its 15, so the sprite must still exist; the
        // next call is the one that pushes its step out.
        for (int32_t i = 0; i < 14; ++i) rt::callMethod(self, "addUndoAction", std::vector<rt::Value>{"Select Note", data({})});
        EXPECT_TRUE(sprite->exists);
        rt::callMethod(self, "addUndoAction", std::vector<rt::Value>{"Select Note", data({})});
        EXPECT_EQ(editor->undoActions->length(), 15);
        EXPECT_EQ(!sprite->exists, c.destroyed);
        EXPECT_EQ(!text->exists, c.destroyed);
    }
}

TEST_F(ChartingStateUndoTest, ANewEditAfterUndoingDropsTheUndoneSteps) {
    ChartingState& e = editorOn(chart(4, notesEvery(300, 6)));
    // Index 0 is a different note each time, because the list moves up after every deletion.
    for (int32_t i = 0; i < 5; ++i) deleteNote(e.notes->get(0).as<MetaNote>());
    for (int32_t i = 0; i < 3; ++i) e.undo();
    ASSERT_EQ(e.currentUndo, 3);
    deleteNote(e.notes->get(0).as<MetaNote>());
    // Of five steps three were undone and are dropped; the two left and the new one make 3.
    EXPECT_EQ(e.undoActions->length(), 3);
    EXPECT_EQ(e.currentUndo, 0);
    const std::vector<std::string> before = chartEntries();
    // With nothing undone there is nothing to redo, so neither the count nor the chart may change.
    e.redo();
    EXPECT_EQ(e.currentUndo, 0);
    EXPECT_EQ(chartEntries(), before);
}

TEST_F(ChartingStateUndoTest, UndoingADeletionPutsTheSameSpritesBackSelected) {
    ChartingState& e = editorOn(chart(4, {note(300, 1), note(2500, 6, 300), note(2600, 2)}, {event(1200, "Hey!", "BF")}));
    const std::vector<std::string> original = chartEntries();
    MetaNote* a = noteAt(300, 1);
    MetaNote* b = noteAt(2500, 6);
    MetaNote* marker = e.events->get(0).as<MetaNote>();
    e.actionRemoveNotes(list({rt::Value(a), rt::Value(b)}), list({rt::Value(marker)}));
    e.addUndoAction("Delete Note", data({{"notes", rt::Value(list({rt::Value(a), rt::Value(b)}))},
                                         {"events", rt::Value(list({rt::Value(marker)}))}}));
    EXPECT_EQ(e.notes->length(), 1);
    EXPECT_EQ(e.events->length(), 0);

    e.undo();
    EXPECT_EQ(chartEntries(), original);
    // Compares pointers: an equal copy would not do, since other steps may refer to this same
    // object.
    EXPECT_EQ(noteAt(300, 1), a) << "the very sprite is back";
    // Undo selects what it brings back: two notes and one event marker. The redo below has to
    // empty the selection again, or it would point at sprites no longer in the chart.
    EXPECT_EQ(e.selectedNotes->length(), 3);

    e.redo();
    EXPECT_EQ(e.notes->length(), 1);
    EXPECT_EQ(e.events->length(), 0);
    EXPECT_EQ(e.selectedNotes->length(), 0);
    e.undo();
    EXPECT_EQ(chartEntries(), original);
}

TEST_F(ChartingStateUndoTest, UndoingAMovePutsTheSpritesFromBeforeItBack) {
    ChartingState& e = editorOn(chart(4, {note(300, 1), note(600, 2)}));
    const std::vector<std::string> original = chartEntries();
    MetaNote* a = noteAt(300, 1);
    e.selectedNotes = list({rt::Value(a), rt::Value(noteAt(600, 2))});
    // Starts a drag. The sprites in movingNotes are not the selected originals, which stay
    // untouched so that undo can put them back.
    e.moveSelectedNotes(1, 0);
    ASSERT_TRUE(e.isMovingNotes);
    // The drag changes the entries through the dragged sprites.
    e.movingNotes->forEachMember([](MetaNote* n) {
        n->setStrumTime(n->strumTime + 2400);
        n->changeNoteData(n->chartNoteData + 3);
    });
    // Ends the drag and records the step itself; no addUndoAction call is needed here.
    e.stopMovingNotes();
    const std::vector<std::string> moved = chartEntries();
    ASSERT_NE(moved, original);
    // The note from 300 in column 1 ends at 300 + 2400 = 2700 in column 1 + 3 = 4.
    EXPECT_EQ(noteAt(2700, 4) != nullptr, true);

    e.undo();
    EXPECT_EQ(chartEntries(), original);
    EXPECT_EQ(noteAt(300, 1), a);
    e.redo();
    EXPECT_EQ(chartEntries(), moved);
    e.undo();
    EXPECT_EQ(chartEntries(), original);
}

TEST_F(ChartingStateUndoTest, SelectionStepsRestoreTheSelectionWithoutMarkersWhileEventsAreLocked) {
    ChartingState& e = editorOn(chart(2, {note(300, 1)}, {event(600, "Hey!")}));
    const rt::Value n = e.notes->get(0), marker = e.events->get(0);
    const auto old = list({n, marker});
    e.selectedNotes = list({n});
    e.addUndoAction("Select Note", data({{"current", rt::Value(list({n}))}, {"old", rt::Value(old)}}));
    // The lock comes after the step was recorded, so the marker has to be filtered out when the
    // step is undone.
    e.lockedEvents = true;
    e.undo();
    ASSERT_EQ(e.selectedNotes->length(), 1);
    EXPECT_EQ(e.selectedNotes->get(0), n);
    e.lockedEvents = false;
    // With the lock off, going forward and back again brings the marker back as well, which shows
    // that the filter left the recorded list whole.
    e.redo();
    e.undo();
    EXPECT_EQ(e.selectedNotes->length(), 2);
    // If undo handed out the step's own list, this push would end up in the step and the last undo
    // would give 3 entries instead of 2.
    e.selectedNotes->push(n);
    e.redo();
    e.undo();
    EXPECT_EQ(e.selectedNotes->length(), 2) << "a change of the restored selection leaves the step alone";
}

TEST_F(ChartingStateUndoTest, AnAdditionOfOnlyEventsTouchesOnlyTheEvents) {
    ChartingState& e = editorOn(chart(2, {note(300, 1)}));
    const std::vector<std::string> original = chartEntries();
    // An event entry is a time followed by a list of events, each with a name and two values.
    const rt::Ref<EventMetaNote> marker = e.createEvent(list({900.0, rt::Value(list({rt::Value(list({"Hey!", "", ""}))}))}));
    e.events->push(rt::Value(marker));
    // The step has no notes field at all, so undo and redo have to cope with a missing list and
    // leave the chart's note alone.
    e.addUndoAction("Add Note", data({{"events", rt::Value(list({rt::Value(marker)}))}}));
    e.undo();
    EXPECT_EQ(chartEntries(), original);
    e.redo();
    EXPECT_EQ(e.events->length(), 1);
    EXPECT_EQ(e.notes->length(), 1);
}

TEST_F(ChartingStateUndoTest, AReloadEmptiesTheHistory) {
    ChartingState& e = editorOn(chart(2, {note(300, 1), note(600, 2)}));
    deleteNote(noteAt(300, 1));
    // Leaves a step undone before the reload, so afterwards there could be something to redo if
    // the history were not emptied. The reload makes new sprites, and old steps would act on ones
    // no longer in the chart.
    e.undo();
    e.reloadNotes();
    EXPECT_EQ(e.undoActions->length(), 0);
    const std::vector<std::string> before = chartEntries();
    e.undo();
    e.redo();
    EXPECT_EQ(chartEntries(), before);
    deleteNote(noteAt(600, 2));
    EXPECT_EQ(e.currentUndo, 0);
    e.undo();
    EXPECT_EQ(chartEntries(), before);
}

TEST_F(ChartingStateUndoTest, AReplacedSpriteIsTheOneTheHistoryActsOn) {
    ChartingState& e = editorOn(chart(2, {note(300, 1)}));
    MetaNote* old = e.notes->get(0).as<MetaNote>();
    deleteNote(old);
    const rt::Ref<MetaNote> replacement = e.createNote(old->songData, 0);
    // The old sprite is already out of the chart and is held only by the deletion step, so the
    // replacement has to reach into the history too.
    e.actionReplaceNotes(rt::Value(old), rt::Value(replacement));
    e.undo();
    ASSERT_EQ(e.notes->length(), 1);
    EXPECT_EQ(e.notes->get(0).as<MetaNote>(), replacement.get());
}

TEST_F(ChartingStateUndoTest, NothingIsUndoneOrRedoneWhileTheSelectionMoves) {
    ChartingState& e = editorOn(chart(2, {note(300, 1)}));
    deleteNote(e.notes->get(0).as<MetaNote>());
    // The flag is set by hand, without a real drag, so it alone must stop undo and, further down,
    // redo.
    e.isMovingNotes = true;
    e.undo();
    EXPECT_EQ(e.currentUndo, 0);
    EXPECT_EQ(e.notes->length(), 0);
    e.isMovingNotes = false;
    e.undo();
    e.isMovingNotes = true;
    e.redo();
    // Still 1, because the refused redo must not move the position in the history; the note
    // brought back by the undo stays in the chart.
    EXPECT_EQ(e.currentUndo, 1);
    EXPECT_EQ(e.notes->length(), 1);
}

TEST_F(ChartingStateUndoTest, StepsAScriptBrokeAreSkippedWithoutHarm) {
    ChartingState& e = editorOn(chart(2, {note(300, 1)}));
    const rt::Value self(editor);
    const auto call = [&](const char* name, std::initializer_list<rt::Value> args) {
        const std::vector<rt::Value> given(args);
        rt::callMethod(self, name, given);
    };
    // Each entry breaks at a different depth: no step at all, a step that is no object, data that
    // is a number, a field that is no list, and a list holding no sprites.
    const std::vector<rt::Value> junk = {rt::Value(), rt::Value(7), rt::Value("Add Note"),
                                         data({{"action", "Delete Note"}, {"data", 1e308}}),
                                         data({{"action", "Move Note"}, {"data", data({{"movedNotes", "x"}})}}),
                                         data({{"action", "Select Note"}, {"data", data({{"old", rt::Value(list({1, rt::Value()}))}})}})};
    for (const rt::Value& step : junk) {
        e.undoActions = list({step});
        // The history has a single step, so these positions cover one before the start, both ends
        // and one far beyond.
        for (const int32_t at : {-5, 0, 1, 99}) {
            e.currentUndo = at;
            EXPECT_NO_THROW(call("undo", {}));
            EXPECT_NO_THROW(call("redo", {}));
        }
    }
    EXPECT_NO_THROW(call("addUndoAction", {rt::Value("Delete Note"), rt::Value()}));
    // Twenty steps exceed the limit of 15, so steps whose notes are no list also go through the
    // clean-up of forgotten ones.
    for (int32_t i = 0; i < 20; ++i)
        EXPECT_NO_THROW(call("addUndoAction", {rt::Value("Delete Note"), data({{"notes", 5}})}));
    EXPECT_NO_THROW(call("actionPushNotes", {rt::Value(list({rt::Value(), 3})), rt::Value()}));
    EXPECT_NO_THROW(call("actionReplaceNotes", {rt::Value(), rt::Value()}));

    // The other editing operations, called by name with odd values.
    e.selectedNotes = list({e.notes->get(0), rt::Value(), 4});
    EXPECT_NO_THROW(call("moveSelectedNotes", {rt::Value(), NAN}));
    EXPECT_NO_THROW(call("stopMovingNotes", {}));
    EXPECT_NO_THROW(call("adaptNotesToNewTimes", {rt::Value(list({NAN, -1e308, rt::Value()}))}));
    e.copiedNotes = list({rt::Value(list({1e308, 99, NAN, 5})), rt::Value(list({}))});
    EXPECT_NO_THROW(call("pasteCopiedNotesToSection", {}));
    EXPECT_NO_THROW(call("makeNoteDataCopy", {rt::Value(list({1, "x"})), true}));
    EXPECT_NO_THROW(call("updateSelectionBox", {}));
    // Lets the editor update and draw with whatever the calls above left behind, since damage
    // might only show then.
    frames(2);
}

// Taking a sprite out of the chart puts its current animation back to its first frame and shows
// that frame, telling the frame callback, whether the sprite was on another frame, showed another
// frame than its animation's, or already showed the first one.
TEST_F(ChartingStateUndoTest, TakingOutPutsTheAnimationBackOnItsFirstFrame) {
    ChartingState& e = editorOn(chart(2, {note(300, 1)}));
    MetaNote* n = noteAt(300, 1);
    ASSERT_NE(n, nullptr);
    OrbAnimationController& controller = *n->animation;
    const rt::Ref<OrbAnimation> scroll = controller.get_curAnim();
    // More than one frame is needed, or the sum below would give the first frame again instead of
    // another.
    ASSERT_TRUE(scroll && n->get_numFrames() > 1);
    const int32_t first = scroll->frames->get(0).toInt(), other = (first + 1) % n->get_numFrames();
    const struct {
        const char* name;
        std::function<void()> setUp;
    } cases[] = {
        {"on another frame",
         [&] {
             // Adds a second frame to the animation so that index 1 exists; the end of the round
             // takes it away again.
             scroll->frames->push(other);
             scroll->set_curFrame(1);
         }},
        {"showing another frame", [&] { n->set_frame(n->frames->frames[size_t(other)]); }},
        {"already on the first", [] {}},
    };
    for (const auto& t : cases)
        for (const bool withCallback : {false, true}) {
            // From the second round on the note is out of the chart after the last removal, so it
            // has to go back in first.
            e.actionPushNotes(list({rt::Value(n)}), nullptr);
            t.setUp();
            int32_t told = 0;
            // Set only after the case is prepared, so frame changes made by the preparation are
            // not counted.
            if (withCallback)
                controller.callback = rt::Value(rt::makeFunction("told", 3, [&](std::span<const rt::Value>) {
                    ++told;
                    return rt::Value();
                }));
            e.actionRemoveNotes(list({rt::Value(n)}), nullptr);
            // The function refers to a counter local to this round, so it must not stay attached
            // once the round is over.
            controller.callback = rt::Value();
            EXPECT_EQ(scroll->curFrame, 0) << t.name;
            EXPECT_EQ(controller.frameIndex, first) << t.name;
            EXPECT_EQ(n->frame, n->frames->frames[size_t(first)]) << t.name;
            EXPECT_EQ(n->drawnFrame()->name, n->frame->name) << t.name;
            EXPECT_EQ(told, withCallback ? 1 : 0) << t.name;
            // Cuts the animation back to one frame, so the next round does not inherit the one
            // pushed in the first case.
            scroll->frames->items.resize(1);
        }
}
