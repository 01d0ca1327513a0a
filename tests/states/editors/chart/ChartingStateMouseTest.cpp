/*
 * Plays simulated mouse and keyboard input into the chart editor and checks the notes, events,
 * selection and undo history that result. Tests open an editor, through editorOn with a small
 * hand-made chart or openEditor with a generated song, and aim at cells with laneX and rowY. Rows
 * count from the top of the current section; in the hand-made charts a row lasts 150 ms at the
 * starting snap, so row 2 holds time 300. Snapshots from chartEntries, taken before and after an
 * edit, show whether undo and redo restore the exact chart.
 */
#include <gtest/gtest.h>

#include "ChartEditingGame.h"
#include "states/editors/chart/ChartSprites.h"

class ChartingStateMouseTest : public ChartEditingGame {
protected:
    // Every step undone, then every step redone, and undone again: the chart goes back and forth
    // between what it was and what the edits made.
    void expectUndoneAndRedone(const std::vector<std::string>& before, const std::vector<std::string>& after) {
        // Needs an open editor whose whole history lies between the two snapshots. The step count
        // is read once, before the first undo, so the same number of key presses drives all three
        // passes. The last pass leaves the chart undone, matching before.
        const int32_t steps = editor->undoActions->length();
        for (int32_t i = 0; i < steps; ++i) keyWith(SDLK_LCTRL, SDLK_z);
        EXPECT_EQ(chartEntries(), before);
        for (int32_t i = 0; i < steps; ++i) keyWith(SDLK_LCTRL, SDLK_y);
        EXPECT_EQ(chartEntries(), after);
        for (int32_t i = 0; i < steps; ++i) keyWith(SDLK_LCTRL, SDLK_z);
        EXPECT_EQ(chartEntries(), before);
    }
};

TEST_F(ChartingStateMouseTest, ALeftClickPlacesANoteAtTheSnappedRowOfItsLane) {
    ChartingState& e = editorOn(chart(4, {}));
    const std::vector<std::string> before = chartEntries();
    // Lane n is clicked at row n, so lane 3 gets time 450. The extra 13 pixels land inside the
    // 40-pixel row and must be snapped away; otherwise the lookup by exact time below would fail.
    for (int32_t lane = 0; lane < 8; ++lane) click(laneX(lane), rowY(lane) + 13);
    ASSERT_EQ(e.notes->length(), 8);
    for (int32_t lane = 0; lane < 8; ++lane) {
        const MetaNote* n = noteAt(lane * 150.0, lane);
        ASSERT_NE(n, nullptr) << lane;
        EXPECT_EQ(rt::Value(n->songData).toString(), "[" + rt::Value(lane * 150.0).toString() + "," + std::to_string(lane) + ",0]");
    }
    EXPECT_EQ(e.selectedNotes->length(), 1) << "the note placed last is the selection";
    // The vectors are compared position by position, so the expected entries are built in the
    // order of rising time. Passing the times through rt::Value gives them the same number format
    // as the chart's own entries.
    expectUndoneAndRedone(before, [&] {
        std::vector<std::string> after;
        for (int32_t lane = 0; lane < 8; ++lane) after.push_back("[" + rt::Value(lane * 150.0).toString() + "," + std::to_string(lane) + ",0]");
        return after;
    }());
}

TEST_F(ChartingStateMouseTest, ClickingANoteDeletesItAndClickingAgainPlacesANewOne) {
    ChartingState& e = editorOn(chart(4, {note(300, 2), note(600, 5)}));
    const std::vector<std::string> before = chartEntries();
    click(laneX(2), rowY(2));
    EXPECT_EQ(noteAt(300, 2), nullptr);
    const std::vector<std::string> deleted = chartEntries();
    EXPECT_EQ(deleted.size(), 1u);
    click(laneX(2), rowY(2));
    EXPECT_NE(noteAt(300, 2), nullptr);
    // Deleting and placing are separate steps: the first undo takes away the replacement, the
    // second brings back the original note. The one redo then has to stop at the state between
    // them.
    keyWith(SDLK_LCTRL, SDLK_z);
    EXPECT_EQ(chartEntries(), deleted);
    keyWith(SDLK_LCTRL, SDLK_z);
    EXPECT_EQ(chartEntries(), before);
    keyWith(SDLK_LCTRL, SDLK_y);
    EXPECT_EQ(chartEntries(), deleted);
}

TEST_F(ChartingStateMouseTest, AClickInTheEventColumnPlacesAnEventUnlessEventsAreLocked) {
    ChartingState& e = editorOn(chart(4, {}));
    click(laneX(-1), rowY(4));
    ASSERT_EQ(e.events->length(), 1);
    // Row 4 gives time 600, and a new event starts with one inner entry whose three fields print
    // as nothing.
    EXPECT_EQ(rt::Value(e.events->get(0).as<MetaNote>()->songData).toString(), "[600,[[,,]]]");
    e.lockedEvents = true;
    click(laneX(-1), rowY(6));
    EXPECT_EQ(e.events->length(), 1);
    EXPECT_EQ(e.selectedNotes->length(), 0) << "the locked column is beside the grid: a click there clears the selection";
}

TEST_F(ChartingStateMouseTest, UndoingAClickNamesWhatTheClickDid) {
    struct Case {
        int32_t lane, row;
        const char* step;
    };
    // On a chart with a note in lane 2 at row 2 and an event at row 4.
    const Case cases[] = {{5, 6, "Add Note"}, {-1, 6, "Add Event"}, {2, 2, "Delete Note"}, {-1, 4, "Delete Event"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // A new editor for each case keeps the history to a single step, which is why both
        // messages expect #1.
        ChartingState& e = editorOn(chart(4, {note(300, 2)}, {event(600, "Hey!")}));
        click(laneX(c.lane), rowY(c.row));
        keyWith(SDLK_LCTRL, SDLK_z);
        EXPECT_EQ(e.outputTxt->text, std::string("Undo #1: ") + c.step);
        keyWith(SDLK_LCTRL, SDLK_y);
        EXPECT_EQ(e.outputTxt->text, std::string("Redo #1: ") + c.step);
    }
}

TEST_F(ChartingStateMouseTest, ShiftAndAltClicksSelectWithoutDeleting) {
    ChartingState& e = editorOn(chart(4, {note(300, 2), note(600, 5)}));
    clickWith(SDLK_LSHIFT, laneX(2), rowY(2));
    clickWith(SDLK_LSHIFT, laneX(5), rowY(4));
    EXPECT_EQ(e.selectedNotes->length(), 2);
    clickWith(SDLK_LALT, laneX(5), rowY(4));
    EXPECT_EQ(e.selectedNotes->length(), 2) << "ALT on a selected note changes nothing";
    clickWith(SDLK_LSHIFT, laneX(5), rowY(4));
    EXPECT_EQ(e.selectedNotes->length(), 0) << "SHIFT on a selected note clears the selection";
    EXPECT_EQ(e.notes->length(), 2);
    // The first undo takes back the clearing and the second takes back the second SHIFT click. Had
    // the ALT click recorded a step of its own, two notes would still be selected after the second
    // undo.
    keyWith(SDLK_LCTRL, SDLK_z);
    EXPECT_EQ(e.selectedNotes->length(), 2);
    keyWith(SDLK_LCTRL, SDLK_z);
    EXPECT_EQ(e.selectedNotes->length(), 1);
}

TEST_F(ChartingStateMouseTest, ARightButtonBoxSelectsTheNotesItTouches) {
    ChartingState& e = editorOn(chart(4, {note(300, 1), note(450, 2), note(1500, 6)}));
    // The box spans lanes 0 to 3 and rows 1 to 4, so it takes in the notes at rows 2 and 3 but not
    // the one at lane 6, row 10.
    boxSelect(laneX(0), rowY(1), laneX(3), rowY(4));
    EXPECT_FALSE(e.selectionBox->visible);
    ASSERT_EQ(e.selectedNotes->length(), 2);
    EXPECT_NE(chartsprites::indexOf(*e.selectedNotes, rt::Value(noteAt(300, 1))), -1);
    EXPECT_NE(chartsprites::indexOf(*e.selectedNotes, rt::Value(noteAt(450, 2))), -1);

    // ALT toggles: the two selected go, the third comes.
    sdlKey(true, SDLK_LALT, KMOD_LALT);
    // ALT is held through the whole drag, and this larger box covers all three notes, so each
    // one's selected state flips.
    boxSelect(laneX(0), rowY(1), laneX(7), rowY(12));
    sdlKey(false, SDLK_LALT);
    ASSERT_EQ(e.selectedNotes->length(), 1);
    EXPECT_EQ(e.selectedNotes->get(0).as<MetaNote>(), noteAt(1500, 6));

    keyWith(SDLK_LCTRL, SDLK_z);
    EXPECT_EQ(e.selectedNotes->length(), 2);
    keyWith(SDLK_LCTRL, SDLK_z);
    EXPECT_EQ(e.selectedNotes->length(), 0);
    keyWith(SDLK_LCTRL, SDLK_y);
    EXPECT_EQ(e.selectedNotes->length(), 2);
}

TEST_F(ChartingStateMouseTest, ControlDragMovesTheSelectionByRowsAndLanes) {
    ChartingState& e = editorOn(chart(4, {note(300, 2), note(600, 3), note(900, 0)}));
    const std::vector<std::string> before = chartEntries();
    clickWith(SDLK_LSHIFT, laneX(2), rowY(2));
    clickWith(SDLK_LSHIFT, laneX(3), rowY(4));
    sdlKey(true, SDLK_LCTRL, KMOD_LCTRL);
    mouseTo(laneX(2), rowY(2));
    mouseDown();
    // CTRL matters only at the press: the move has begun by then and goes on with the key
    // released.
    sdlKey(false, SDLK_LCTRL);
    EXPECT_TRUE(e.isMovingNotes);
    mouseTo(laneX(3), rowY(3));
    mouseTo(laneX(4), rowY(5));
    mouseUp();
    EXPECT_FALSE(e.isMovingNotes);
    // The pointer went from lane 2, row 2 to lane 4, row 5, which is two lanes and three rows, or
    // 450 ms. So 300 becomes 750 and lane 2 becomes 4, while the unselected note at 900 stays. The
    // stop on the way must not add to the total.
    EXPECT_NE(noteAt(750, 4), nullptr);
    EXPECT_NE(noteAt(1050, 5), nullptr);
    EXPECT_NE(noteAt(900, 0), nullptr);
    const std::vector<std::string> after = chartEntries();
    EXPECT_EQ(after.size(), 3u);
    // One undo restores the chart, so the whole drag counts as a single step despite its two
    // pointer moves.
    keyWith(SDLK_LCTRL, SDLK_z);
    EXPECT_EQ(chartEntries(), before);
    keyWith(SDLK_LCTRL, SDLK_y);
    EXPECT_EQ(chartEntries(), after);
}

TEST_F(ChartingStateMouseTest, ADraggedGroupKeepsItsShapeWithinTheLanes) {
    ChartingState& e = editorOn(chart(4, {note(300, 2), note(450, 6)}));
    clickWith(SDLK_LSHIFT, laneX(2), rowY(2));
    clickWith(SDLK_LSHIFT, laneX(6), rowY(3));
    sdlKey(true, SDLK_LCTRL, KMOD_LCTRL);
    mouseTo(laneX(2), rowY(2));
    mouseDown();
    sdlKey(false, SDLK_LCTRL);
    // The pointer asks for three and then five lanes to the right, but the note in lane 6 has room
    // for only one. The limit applies to the group, so lane 2 moves to 3 and the gap of four lanes
    // is kept.
    mouseTo(laneX(5), rowY(2));
    mouseTo(laneX(7), rowY(2));
    mouseUp();
    EXPECT_NE(noteAt(300, 3), nullptr) << "stopped when the rightmost reached lane 7";
    EXPECT_NE(noteAt(450, 7), nullptr);
    EXPECT_EQ(e.notes->length(), 2);
}

TEST_F(ChartingStateMouseTest, ControlClickWithoutASelectionMovesNothing) {
    ChartingState& e = editorOn(chart(4, {note(300, 2)}));
    clickWith(SDLK_LCTRL, laneX(2), rowY(2));
    EXPECT_FALSE(e.isMovingNotes);
    EXPECT_EQ(e.notes->length(), 1);
    // The press on the note neither deletes it nor leaves a step in the history.
    EXPECT_EQ(e.undoActions->length(), 0);
}

TEST_F(ChartingStateMouseTest, TheCursorSnapsToTheBeatSnapAtAnyZoomAndFollowsThePointerWithShift) {
    ChartingState& e = editorOn(chart(4, {}));
    // Subtracting the scroll turns the grid's position into a screen position for the pointer. It
    // is worked out again on each call, while the arrow is compared with gridBg->y directly,
    // without the scroll.
    const auto gridTop = [&] { return static_cast<int32_t>(e.gridBg->y - e.scrollY); };
    mouseTo(laneX(1), gridTop() + 93);
    EXPECT_EQ(e.dummyArrow->y, e.gridBg->y + 80) << "rows of 40 pixels at snap 16";
    e.set_curQuant(4);
    mouseTo(laneX(1), gridTop() + 203);
    EXPECT_EQ(e.dummyArrow->y, e.gridBg->y + 160) << "rows of 160 pixels at snap 4";
    sdlKey(true, SDLK_LSHIFT, KMOD_LSHIFT);
    mouseTo(laneX(1), gridTop() + 201);
    EXPECT_EQ(e.dummyArrow->y, e.gridBg->y + 201);
    mouseDown();
    mouseUp();
    sdlKey(false, SDLK_LSHIFT);
    // With SHIFT held the offset of 201 pixels is used as it is: 201 / 40 * 150 gives 753.75 ms.
    EXPECT_NE(noteAt(201.0 / 40 * 150, 1), nullptr) << "an unsnapped time";

    e.set_curQuant(16);
    tap(SDLK_x);
    ASSERT_EQ(e.curZoom, 2);
    // At zoom 2 a step is 80 pixels high, so 85 falls in the second step, at 150 ms. Without the
    // zoom it would be row 2, at 300 ms.
    click(laneX(3), gridTop() + 85);
    EXPECT_NE(noteAt(150, 3), nullptr) << "two rows of 40 pixels make one step at zoom 2";
}

TEST_F(ChartingStateMouseTest, OnAGeneratedSongEveryEditIsUndoneToTheIdenticalChartAndRedone) {
    editor = openEditor();
    ASSERT_TRUE(editor);
    ChartingState& e = *editor;
    ASSERT_GT(e.notes->length(), 0);
    const std::vector<std::string> before = chartEntries();

    // This note lies inside the box drawn next, so the selection is not left to what the generated
    // song holds there.
    click(laneX(0), rowY(1));
    boxSelect(laneX(0), rowY(0), laneX(7), rowY(6));
    const int32_t boxed = e.selectedNotes->length();
    ASSERT_GT(boxed, 0);
    sdlKey(true, SDLK_LCTRL, KMOD_LCTRL);
    mouseTo(laneX(3), rowY(2));
    mouseDown();
    sdlKey(false, SDLK_LCTRL);
    mouseTo(laneX(3), rowY(9));
    mouseUp();
    keyWith(SDLK_LCTRL, SDLK_c);
    e.loadSection(2);
    keyWith(SDLK_LCTRL, SDLK_v);
    // The pasted notes follow the pointer until this click sets them down. It adds no note of its
    // own, and the pasted notes remain the selection that DELETE then removes.
    click(laneX(0), rowY(0));
    EXPECT_EQ(e.selectedNotes->length(), boxed);
    tap(SDLK_DELETE);
    const std::vector<std::string> after = chartEntries();
    ASSERT_NE(after, before);

    const int32_t steps = e.undoActions->length();
    EXPECT_EQ(steps, 5) << "add, select, move, paste (one step however far it followed the pointer), delete";
    for (int32_t i = 0; i < steps; ++i) keyWith(SDLK_LCTRL, SDLK_z);
    EXPECT_EQ(chartEntries(), before);
    for (int32_t i = 0; i < steps; ++i) keyWith(SDLK_LCTRL, SDLK_y);
    EXPECT_EQ(chartEntries(), after);
}

TEST_F(ChartingStateMouseTest, ClicksOnAPanelOrOnANeighbourSectionAddNothing) {
    // A section here is 16 rows of 150 ms, or 2400 ms, so time 2700 is row 2 of the second
    // section.
    ChartingState& e = editorOn(chart(4, {note(2700, 2)}));
    tap(SDLK_d);  // the next section
    ASSERT_EQ(e.curSec, 1);
    clickWith(SDLK_LSHIFT, laneX(2), rowY(2));
    ASSERT_EQ(e.selectedNotes->length(), 1);

    click(laneX(4), rowY(-3));
    EXPECT_EQ(e.notes->length(), 1) << "the previous section's rows take no notes";

    // Puts the panel over the grid from row 6 down, in screen coordinates, so the click at row 8
    // meets both. The frame lets the editor run once with the new position before the click.
    e.mainBox->set_x(e.gridBg->x);
    e.mainBox->set_y(e.gridBg->y - e.scrollY + ChartingState::GRID_SIZE * 6);
    frame();
    click(laneX(5), rowY(8));
    EXPECT_EQ(e.notes->length(), 1) << "a click on the panel is no click on the grid";
    // The note selected at the start is still selected, so neither click cleared the selection,
    // unlike a click beside the grid.
    EXPECT_EQ(e.selectedNotes->length(), 1);
}

TEST_F(ChartingStateMouseTest, EventMarkersMoveWithTheDraggedNotesButKeepTheirColumn) {
    ChartingState& e = editorOn(chart(4, {note(300, 2)}, {event(300, "Hey!", "BF")}));
    const std::vector<std::string> before = chartEntries();
    clickWith(SDLK_LSHIFT, laneX(-1), rowY(2));
    clickWith(SDLK_LSHIFT, laneX(2), rowY(2));
    sdlKey(true, SDLK_LCTRL, KMOD_LCTRL);
    mouseTo(laneX(2), rowY(2));
    mouseDown();
    sdlKey(false, SDLK_LCTRL);
    // Two lanes right and two rows down: the note goes to lane 4 at 600, while the event takes
    // only the change of time and keeps its name and values.
    mouseTo(laneX(4), rowY(4));
    mouseUp();
    EXPECT_NE(noteAt(600, 4), nullptr);
    ASSERT_EQ(e.events->length(), 1);
    const MetaNote* marker = e.events->get(0).as<MetaNote>();
    EXPECT_EQ(rt::Value(marker->songData).toString(), "[600,[[Hey!,BF,]]]");
    EXPECT_EQ(marker->x, e.gridBg->x) << "a marker stays in the event column";
    const std::vector<std::string> after = chartEntries();
    keyWith(SDLK_LCTRL, SDLK_z);
    EXPECT_EQ(chartEntries(), before);
    keyWith(SDLK_LCTRL, SDLK_y);
    EXPECT_EQ(chartEntries(), after);
}
