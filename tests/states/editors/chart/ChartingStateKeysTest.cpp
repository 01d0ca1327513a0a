/*
 * Plays the chart editor's keyboard shortcuts and mouse drags through simulated input and checks
 * the chart, selection, clipboard, zoom and snap that result. A test opens a small chart with
 * editorOn(), addresses cells by lane and row, and sends keys and clicks as a user would.
 * chartEntries() snapshots taken before and after are compared to show that undo and redo restore
 * exactly the same entries. Drags span several calls: the button stays down after pickUp() until
 * the test releases it, so the order of key and button events matters.
 */
#include <gtest/gtest.h>

#include "ChartEditingGame.h"

// The charts used here give 150 ms to a row and 2400 ms to a section, so a note at 300 is on row 2
// and one at 600 on row 4. Lane -1 is the event column.
class ChartingStateKeysTest : public ChartEditingGame {
protected:
    void selectByShiftClick(int32_t lane, int32_t row) { clickWith(SDLK_LSHIFT, laneX(lane), rowY(row)); }
    // CONTROL and the left button down on a cell: the selection follows the cursor from there
    // until the button is released.
    void pickUp(int32_t lane, int32_t row) {
        sdlKey(true, SDLK_LCTRL, KMOD_LCTRL);
        mouseTo(laneX(lane), rowY(row));
        mouseDown();
        // Control is let go while the button stays down, so the drag goes on and later taps count
        // as plain keys.
        sdlKey(false, SDLK_LCTRL);
    }
    // Lists the entries' times in array order, each followed by a space, which makes the
    // clipboard's order visible too.
    static std::string times(const rt::Ref<rt::Array>& entries) {
        std::string out;
        for (const rt::Value& v : entries->items) out += rt::Value(v.asArray()->get(0)).toString() + " ";
        return out;
    }
};

TEST_F(ChartingStateKeysTest, DeleteAndBackspaceDeleteTheSelectionAsOneStep) {
    ChartingState& e = editorOn(chart(4, {note(300, 2), note(600, 5), note(900, 1)}, {event(450, "Hey!")}));
    const std::vector<std::string> before = chartEntries();
    selectByShiftClick(2, 2);
    // Adds the event at 450 to the selection, so that one DELETE has to remove a note and an event
    // together.
    selectByShiftClick(-1, 3);
    tap(SDLK_DELETE);
    EXPECT_EQ(e.notes->length(), 2);
    EXPECT_EQ(e.events->length(), 0);
    EXPECT_EQ(e.selectedNotes->length(), 0);
    selectByShiftClick(5, 4);
    tap(SDLK_BACKSPACE);
    const std::vector<std::string> after = chartEntries();
    EXPECT_EQ(after.size(), 1u);
    // Four presses for two deletions, because changing the selection can take an undo step of its
    // own.
    for (int32_t i = 0; i < 4; ++i) keyWith(SDLK_LCTRL, SDLK_z);
    EXPECT_EQ(chartEntries(), before);
    for (int32_t i = 0; i < 4; ++i) keyWith(SDLK_LCTRL, SDLK_y);
    EXPECT_EQ(chartEntries(), after);
}

TEST_F(ChartingStateKeysTest, CopyTimesTheClipboardFromTheEarliestEntryAndPasteDragsIt) {
    ChartingState& e = editorOn(chart(4, {note(1000, 5), note(1200, 7), note(1500, 6)}));
    const std::vector<std::string> before = chartEntries();
    // Deliberately out of time order: 1500, 1000, 1200. The clipboard keeps that order and
    // subtracts the earliest time, 1000, giving 500, 0 and 200.
    e.selectedNotes = list({e.notes->get(2), e.notes->get(0), e.notes->get(1)});
    keyWith(SDLK_LCTRL, SDLK_c);
    EXPECT_EQ(times(e.copiedNotes), "500 0 200 ");
    EXPECT_EQ(e.notes->length(), 3) << "copying leaves the chart alone";

    tap(SDLK_d);  // the next section
    ASSERT_EQ(e.curSec, 1);
    // Pasting starts a move: the new notes hang on the pointer until a click puts them down.
    keyWith(SDLK_LCTRL, SDLK_v);
    ASSERT_TRUE(e.isMovingNotes);
    ASSERT_EQ(e.selectedNotes->length(), 3);
    for (const rt::Value& v : e.selectedNotes->items) {
        const int32_t lane = v.as<MetaNote>()->chartNoteData;
        // Lanes 5, 7 and 6 shift left together to 0, 2 and 1, keeping their distances.
        EXPECT_TRUE(lane >= 0 && lane <= 2) << "the leftmost pasted note sits in lane 0: " << lane;
    }
    click(laneX(0), rowY(0));
    EXPECT_FALSE(e.isMovingNotes);
    EXPECT_EQ(e.notes->length(), 6);
    // The click was on row 0 of the second section, so the offsets 0, 200 and 500 are counted from
    // 2400.
    EXPECT_NE(noteAt(2400, 0), nullptr);
    EXPECT_NE(noteAt(2600, 2), nullptr);
    EXPECT_NE(noteAt(2900, 1), nullptr);
    const std::vector<std::string> pasted = chartEntries();

    EXPECT_NE(e.infoText->text.find("Selected: 3"), std::string::npos) << e.infoText->text;

    const int32_t steps = e.undoActions->length();
    keyWith(SDLK_LCTRL, SDLK_z);
    EXPECT_EQ(e.outputTxt->text, "Undo #1: Paste");
    EXPECT_EQ(chartEntries(), before) << "a paste that followed the pointer is one step";
    EXPECT_NE(e.infoText->text.find("Selected: 0"), std::string::npos) << "the undone notes are no longer selected";
    keyWith(SDLK_LCTRL, SDLK_y);
    EXPECT_EQ(chartEntries(), pasted);
    // Undo and redo leave the length of the undo list as it was, so neither adds a step.
    EXPECT_EQ(e.undoActions->length(), steps);
}

TEST_F(ChartingStateKeysTest, CutCopiesThenDeletes) {
    ChartingState& e = editorOn(chart(4, {note(300, 2), note(600, 5)}, {event(450, "Hey!", "BF")}));
    const std::vector<std::string> before = chartEntries();
    keyWith(SDLK_LCTRL, SDLK_a);
    EXPECT_EQ(e.selectedNotes->length(), 3) << "select all takes the section's notes and markers";
    keyWith(SDLK_LCTRL, SDLK_x);
    EXPECT_EQ(e.notes->length(), 0);
    EXPECT_EQ(e.events->length(), 0);
    // Notes and events share one origin, the earliest time of both, 300. The event at 450 is
    // therefore stored as 150, and pasting keeps it between the notes.
    EXPECT_EQ(times(e.copiedNotes), "0 300 ");
    EXPECT_EQ(times(e.copiedEvents), "150 ");
    keyWith(SDLK_LCTRL, SDLK_z);
    EXPECT_EQ(chartEntries(), before);
    keyWith(SDLK_LCTRL, SDLK_z);
    EXPECT_EQ(e.selectedNotes->length(), 0) << "the selection before select-all";
}

TEST_F(ChartingStateKeysTest, EscapeOrTheRightButtonDuringAMoveDeletesTheDraggedNotes) {
    ChartingState& e = editorOn(chart(4, {note(300, 2), note(600, 3)}));
    const std::vector<std::string> before = chartEntries();
    selectByShiftClick(2, 2);
    pickUp(2, 2);
    ASSERT_TRUE(e.isMovingNotes);
    // Pressed while the left button is still down; the release that follows must not put the
    // deleted note back.
    tap(SDLK_ESCAPE);
    mouseUp();
    EXPECT_FALSE(e.isMovingNotes);
    EXPECT_EQ(e.notes->length(), 1);
    EXPECT_EQ(e.movingNotes->length, 0);
    keyWith(SDLK_LCTRL, SDLK_z);
    keyWith(SDLK_LCTRL, SDLK_z);
    EXPECT_EQ(chartEntries(), before);

    // x = 10 is left of the grid.
    click(10, rowY(4));
    EXPECT_EQ(e.selectedNotes->length(), 0) << "a click beside the grid clears the selection";
    selectByShiftClick(3, 4);
    pickUp(3, 4);
    // The right button goes down during the drag, with the left one still held.
    mouseButton(true, SDL_BUTTON_RIGHT);
    EXPECT_FALSE(e.isMovingNotes);
    EXPECT_EQ(e.notes->length(), 1);
    mouseButton(false, SDL_BUTTON_RIGHT);
    mouseUp();
}

TEST_F(ChartingStateKeysTest, LeftAndRightStepTheSnapZAndXTheZoomStayingAtTheEnds) {
    ChartingState& e = editorOn(chart(4, {note(600, 1)}));
    tap(SDLK_RIGHT);
    EXPECT_EQ(e.curQuant, 20);
    // More presses than there are steps left, to show that the value stays at the end of its range
    // and doesn't wrap around.
    for (int32_t i = 0; i < 12; ++i) tap(SDLK_RIGHT);
    EXPECT_EQ(e.curQuant, 192);
    for (int32_t i = 0; i < 12; ++i) keyWith(SDLK_LCTRL, SDLK_LEFT);
    EXPECT_EQ(e.curQuant, 4) << "CONTROL does not block the snap keys";

    tap(SDLK_x);
    EXPECT_EQ(e.curZoom, 2);
    // One beat is 4 rows at zoom 1, so 8 rows at zoom 2.
    EXPECT_EQ(noteAt(600, 1)->chartY, 2 * 4 * ChartingState::GRID_SIZE) << "one beat at zoom 2";
    for (int32_t i = 0; i < 12; ++i) tap(SDLK_x);
    EXPECT_EQ(e.curZoom, 24);
    for (int32_t i = 0; i < 12; ++i) tap(SDLK_z);
    EXPECT_EQ(e.curZoom, 0.25);

    e.selectedNotes = list({e.notes->get(0)});
    tap(SDLK_DELETE);
    EXPECT_EQ(e.notes->length(), 0);
    // Both keys arrive in the same frame. The deletion branch takes that frame even with an empty
    // selection, and the tap of the zoom key alone, below, works again.
    keysInOneFrame({SDLK_DELETE, SDLK_x});
    EXPECT_EQ(e.curZoom, 0.25) << "DELETE, even with nothing selected, skips the zoom keys of its frame";
    tap(SDLK_x);
    EXPECT_EQ(e.curZoom, 0.5);
}

// While the selection follows the pointer, a key held with Control does its shortcut on the
// chart with the moved notes put down, and never the plain key's zoom.
TEST_F(ChartingStateKeysTest, ControlShortcutsDuringAMoveAreTheShortcuts) {
    // The key held with Control, the notes and clipboard entries expected afterwards, and whether
    // the chart equals the one before the drag.
    struct Case {
        SDL_Keycode key;
        int32_t notesAfter;
        int32_t copiedAfter;
        bool backWhereItWas;
    };
    // Undo puts the note back in its old cell, cut removes it into the clipboard, and copy leaves
    // it where it was dropped, so the chart differs from before.
    const Case cases[] = {{SDLK_z, 1, 0, true}, {SDLK_x, 0, 1, false}, {SDLK_c, 1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        // A new editor for each case, so that no clipboard, undo step or zoom carries over from
        // the last one.
        ChartingState& e = editorOn(chart(4, {note(300, 2)}));
        const std::vector<std::string> before = chartEntries();
        selectByShiftClick(2, 2);
        pickUp(2, 2);
        ASSERT_TRUE(e.isMovingNotes);
        // Moves to another lane and row and lets a frame pass, so the note has really moved before
        // the shortcut comes.
        mouseTo(laneX(4), rowY(5));
        frame();
        keyWith(SDLK_LCTRL, c.key);
        EXPECT_EQ(e.curZoom, 1) << "no zoom";
        EXPECT_FALSE(e.isMovingNotes);
        EXPECT_EQ(e.notes->length(), c.notesAfter);
        EXPECT_EQ(e.copiedNotes->length(), c.copiedAfter);
        EXPECT_EQ(chartEntries() == before, c.backWhereItWas);
    }
}
