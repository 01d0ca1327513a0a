// The chart editor's grids, sections and note sprites: where sprites sit, which are shown for the
// current section and which behind it, and what showing a section fills in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ChartEditorGame.h"
#include "backend/Conductor.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "backend/ui/VorpaUINumericStepper.h"
#include "runtime/Json.h"

namespace {

// Opens the editor on the four-section chart before each test. The expected numbers follow from
// that chart: six notes, one event marker at 1200, and sections 0, 1 and 2 starting at 0, 2400 and
// 4800.
class ChartingStateGrid : public ChartEditorGame {
protected:
    void SetUp() override {
        ChartEditorGame::SetUp();
        // The song has to be in place before the editor opens, because the editor builds its
        // sprites from PlayState::SONG.
        PlayState::SONG = rt::Json::parse(kFourSections);
        editor = open(rt::make<ChartingState>());
        ASSERT_NE(editor, nullptr);
    }
    // The strum times of a group's sprites, in group order.
    static std::vector<double> times(const OrbTypedGroup<MetaNote>& group) {
        std::vector<double> found;
        for (const rt::Value& item : group.members->items)
            if (const MetaNote* note = item.as<MetaNote>()) found.push_back(note->strumTime);
        return found;
    }
    // Finds a note by exact time, so it suits only times taken over unchanged from the chart; null
    // when there is none.
    MetaNote* noteAt(double time) const {
        for (const rt::Value& item : editor->notes->items)
            if (MetaNote* note = item.as<MetaNote>(); note->strumTime == time) return note;
        return nullptr;
    }
    // The object's place in the group, which is also its place in the drawing order; -1 when it
    // isn't a member.
    static int32_t memberIndex(const OrbGroup& group, const OrbBasic* object) {
        const auto& items = group.members->items;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].as<OrbBasic>() == object) return static_cast<int32_t>(i);
        return -1;
    }
    ChartingState* editor = nullptr;
};

TEST_F(ChartingStateGrid, BuildsOneSpritePerEntryInTimeOrder) {
    ASSERT_EQ(editor->notes->length(), 6);
    ASSERT_EQ(editor->events->length(), 1) << "the event at the chart's end has no marker";
    double last = -INFINITY;
    for (const rt::Value& item : editor->notes->items) {
        const MetaNote* note = item.as<MetaNote>();
        EXPECT_GE(note->strumTime, last);
        last = note->strumTime;
    }
    MetaNote* lane6 = noteAt(2399);
    ASSERT_NE(lane6, nullptr);
    // Lane 6 of the chart is the third colour of the second group of four: 6 % 4 = 2. The full
    // lane stays in chartNoteData.
    EXPECT_EQ(lane6->noteData, 2);
    EXPECT_FALSE(lane6->mustPress);
    EXPECT_EQ(lane6->chartNoteData, 6);
    // Compares addresses, not contents: the sprite holds the chart's own entry, so an edit through
    // songData reaches the chart.
    EXPECT_EQ(lane6->songData.get(), rt::getField(rt::getField(PlayState::SONG, "notes").asArray()->get(0), "sectionNotes")
                                         .asArray()->get(2).asArray());
    EXPECT_FALSE(lane6->active);
    // Heads centred in their lane's column, after the event column.
    const double grid = editor->gridBg->x;
    // 40 for the event column, six columns of 40 and half a column: the centre lies 300 pixels
    // right of the grid's edge.
    EXPECT_DOUBLE_EQ(lane6->x + lane6->width / 2, grid + 40 + 6 * 40 + 20);
    EXPECT_EQ(editor->events->get(0).as<EventMetaNote>()->x, grid);
    // The girlfriend section's opponent notes are the girlfriend's.
    EXPECT_TRUE(noteAt(3000)->gfNote);
    EXPECT_FALSE(noteAt(2400)->gfNote);
    EXPECT_TRUE(editor->selectedNotes->length() == 0 && editor->undoActions->length() == 0);
}

TEST_F(ChartingStateGrid, PlacesSpritesByTheirSectionsRows) {
    // At most 150 pixels above the first row.
    EXPECT_EQ(noteAt(-1000)->chartY, -150);
    // One beat into a section: 4 rows at zoom 1, whatever the tempo.
    EXPECT_DOUBLE_EQ(noteAt(600)->chartY, 4 * 40);
    // Section 2 starts at 4800 and runs at 200 beats per minute, so 300 ms are one beat. Two
    // sections of 16 rows come before it: (32 + 4) * 40 = 1440.
    EXPECT_DOUBLE_EQ(noteAt(5100)->chartY, (32 + 4) * 40);
    // chartY is the top of the row; y shifts the sprite so that it is centred in the 40 pixel cell
    // whatever its own height.
    EXPECT_DOUBLE_EQ(noteAt(5100)->y, noteAt(5100)->chartY + 20 - noteAt(5100)->height / 2);
    // At zoom 2 a note one beat in lies 320 pixels below its section's first row.
    editor->curZoom = 2;
    // Setting the zoom moves nothing by itself; the note has to be placed again, here with its
    // section's index.
    editor->positionNoteYOnTime(noteAt(600), 0);
    EXPECT_DOUBLE_EQ(noteAt(600)->chartY, 320);
    editor->loadSection(0);
    // Zoom 2 doubles the 16 rows of a section, which pushes the next grid down to 1280.
    EXPECT_EQ(editor->gridBg->rows, 32);
    EXPECT_EQ(editor->nextGridBg->y, 2 * 40 * 16);
}

TEST_F(ChartingStateGrid, ShowsTheSectionsSpritesAndItsNeighboursBehind) {
    struct Case {
        int32_t section;
        std::vector<double> current;
        std::vector<double> behind;
        bool previous;
        bool next;
    };
    // The lists give group order: notes first, then event markers, which is why 1200 comes after
    // 2399 and even after 5100. Section 3 has nothing of its own and no next section.
    const std::vector<Case> cases = {
        {0, {-1000, 600, 2399, 1200}, {2400, 3000}, false, true},
        {1, {2400, 3000}, {-1000, 600, 2399, 5100, 1200}, true, true},
        {3, {}, {5100}, true, false},
    };
    for (const Case& c : cases) {
        editor->loadSection(c.section);
        EXPECT_EQ(times(*editor->curRenderedNotes), c.current) << c.section;
        EXPECT_EQ(times(*editor->behindRenderedNotes), c.behind) << c.section;
        EXPECT_EQ(editor->prevGridBg->visible, c.previous) << c.section;
        EXPECT_EQ(editor->nextGridBg->visible, c.next) << c.section;
    }
    editor->loadSection(1);
    // Index of the section's first note in the full list; the three notes of section 0 take 0 to
    // 2.
    EXPECT_EQ(editor->sectionFirstNoteID, 3);
    // Sprites of the neighbouring sections are drawn at 0.4 opacity.
    for (const MetaNote* note : {noteAt(600), noteAt(5100)}) EXPECT_EQ(note->alpha, 0.4);
    // Out of range, the first or the last section.
    editor->loadSection(-3);
    EXPECT_EQ(editor->curSec, 0);
    editor->loadSection(99);
    EXPECT_EQ(editor->curSec, 3);
}

TEST_F(ChartingStateGrid, HidesTheNeighboursByTheViewSwitches) {
    editor->loadSection(1);
    editor->showPreviousSection = editor->showNextSection = false;
    // Updates the grids alone; the sprites behind follow only when the notes are reloaded.
    editor->updateGridVisibility();
    EXPECT_FALSE(editor->prevGridBg->visible || editor->nextGridBg->visible);
    editor->softReloadNotes();
    EXPECT_EQ(editor->behindRenderedNotes->length, 0);
    editor->showPreviousSection = true;
    editor->updateGridVisibility();
    editor->softReloadNotes();
    // Back are the previous section's sprites, without 5100 from the next one, whose switch is
    // still off.
    EXPECT_EQ(times(*editor->behindRenderedNotes), (std::vector<double>{-1000, 600, 2399, 1200}));
    // Only-current leaves what is behind as it was.
    editor->showPreviousSection = false;
    editor->softReloadNotes(true);
    EXPECT_EQ(editor->behindRenderedNotes->length, 4);
}

TEST_F(ChartingStateGrid, DimsWhatThePlayheadPassed) {
    // Set before loading the section, since loading decides the opacity. 700 lies between the note
    // at 600 and the event at 1200.
    Conductor::songPosition = 700;
    editor->loadSection(0);
    EXPECT_EQ(noteAt(600)->alpha, 0.6);
    EXPECT_EQ(noteAt(2399)->alpha, 1);
    EXPECT_EQ(editor->events->get(0).as<EventMetaNote>()->alpha, 1);
}

TEST_F(ChartingStateGrid, FillsTheSectionAndNotePagesOfTheShownSection) {
    // The controls are supplied by hand; loadSection then fills them in from the section's data.
    editor->mustHitCheckBox = standIn<VorpaUICheckBox>();
    editor->gfSectionCheckBox = standIn<VorpaUICheckBox>();
    editor->changeBpmCheckBox = standIn<VorpaUICheckBox>();
    editor->changeBpmStepper = standIn<VorpaUINumericStepper>(0, 0, 1, 0, 0, 999, 3);
    editor->beatsPerSecStepper = standIn<VorpaUINumericStepper>();
    editor->strumTimeStepper = standIn<VorpaUINumericStepper>(0, 0, 1, 0, -99999, 99999, 3);
    editor->susLengthStepper = standIn<VorpaUINumericStepper>(0, 0, 1, 0, 0, 9999, 3);
    editor->loadSection(2);
    EXPECT_TRUE(editor->changeBpmCheckBox->checked);
    EXPECT_FALSE(editor->mustHitCheckBox->checked);
    EXPECT_EQ(editor->changeBpmStepper->value, 200);
    EXPECT_EQ(editor->beatsPerSecStepper->value, 4);
    EXPECT_EQ(Conductor::bpm, 200);
    // A quarter of a beat at 200 beats per minute: 60000 / 200 / 4 = 75 ms. The sustain steps by
    // half of that, 37.5, up to 128 such steps, or 4800 ms.
    EXPECT_EQ(editor->strumTimeStepper->step, 75);
    EXPECT_EQ(editor->susLengthStepper->step, 37.5);
    EXPECT_EQ(editor->susLengthStepper->max, 37.5 * 128);
    EXPECT_EQ(editor->susLengthStepper->min, 0);
    editor->loadSection(1);
    EXPECT_TRUE(editor->gfSectionCheckBox->checked);
    // Going back to an earlier section has to replace the 200 left in the stepper by the tempo in
    // force there.
    EXPECT_EQ(editor->changeBpmStepper->value, 100);
}

TEST_F(ChartingStateGrid, RebuildsTheGridsInTheirDrawPlaces) {
    // Rebuilt grids must return to the same index; added at the end they would cover the notes and
    // whatever else is drawn after them.
    const int32_t place = memberIndex(*editor, editor->gridBg.get());
    const rt::Ref<rt::Array> stripes = editor->gridBg->stripes;
    editor->createGrids();
    EXPECT_EQ(memberIndex(*editor, editor->gridBg.get()), place);
    // The stripes list is carried over as the same object, so anyone holding it still sees the
    // grid's list.
    EXPECT_EQ(editor->gridBg->stripes.get(), stripes.get());
    EXPECT_EQ(editor->prevGridBg->x, editor->gridBg->x);
}

TEST_F(ChartingStateGrid, ScrollsThePlayheadToTheMiddleOfTheView) {
    editor->loadSection(2);
    Conductor::songPosition = 4800 + 300;
    editor->updateScrollY();
    // 36 rows put the playhead at 1440, and the view starts 360 pixels above it, at 1080.
    EXPECT_DOUBLE_EQ(editor->scrollY, (32 + 4) * 40 - 360);
    // Outside the cache nothing changes.
    editor->curSec = 40;
    editor->updateScrollY();
    EXPECT_DOUBLE_EQ(editor->scrollY, (32 + 4) * 40 - 360);
}

TEST_F(ChartingStateGrid, ScriptsGetErrorsNotCrashes) {
    const rt::Value self(editor);
    const rt::Value nothing[] = {rt::Value()};
    // Creating a note or event from null has to surface as an rt::Error, which a script can catch,
    // while placing a null note is quietly accepted.
    EXPECT_THROW(rt::callMethod(self, "createNote", nothing), rt::Error);
    EXPECT_THROW(rt::callMethod(self, "createEvent", nothing), rt::Error);
    EXPECT_NO_THROW(rt::callMethod(self, "positionNoteXByData", nothing));
    // Far beyond any integer, so it has to be limited before it is converted; it ends at the last
    // section, 3.
    const rt::Value huge[] = {1e308};
    EXPECT_NO_THROW(rt::callMethod(self, "loadSection", huge));
    EXPECT_EQ(editor->curSec, 3);
    const rt::Value nan[] = {NAN};
    EXPECT_NO_THROW(rt::callMethod(self, "getMaxNoteTime", nan));
    // Lanes that are no lane still give a note of a colour lane 0 to 3.
    for (const rt::Value& lane : {rt::Value(NAN), rt::Value(1e308), rt::Value(-3), rt::Value("x")}) {
        // The length is NaN as well, so each entry has two values that can't be taken as they are,
        // except the one with lane -3.
        const rt::Value entry[] = {rt::make<rt::Array>(std::initializer_list<rt::Value>{100.0, lane, NAN})};
        const rt::Value made = rt::callMethod(self, "createNote", entry);
        ASSERT_NE(made.as<MetaNote>(), nullptr);
        EXPECT_GE(made.as<MetaNote>()->noteData, 0);
        EXPECT_LT(made.as<MetaNote>()->noteData, 4);
        // The note was put in none of the editor's lists here, so the test destroys it itself.
        made.as<MetaNote>()->destroy();
    }
    // A list a script emptied out is a script error.
    rt::setField(self, "notes", rt::Value());
    EXPECT_THROW(rt::callMethod(self, "softReloadNotes", {}), rt::Error);
    // With an array in place again, even an empty one, the same call works.
    rt::setField(self, "notes", rt::make<rt::Array>());
    EXPECT_NO_THROW(rt::callMethod(self, "softReloadNotes", {}));
}

}  // namespace
