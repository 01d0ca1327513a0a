// The chart editor's mouse editing: a box drawn with the right button selects, a hover cursor
// follows the pointer over the grid snapped to the beat, a left click adds a note or an event on a
// free cell and deletes (or, with SHIFT or ALT, selects) the sprite under it, and a CONTROL click
// picks the selection up to follow the pointer until the button is released.

#include <algorithm>
#include <cmath>
#include <vector>

#include "backend/Conductor.h"
#include "backend/GameLog.h"
#include "backend/TextUtil.h"
#include "orb/OrbG.h"
#include "orb/input/OrbBaseKeyList.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/math/OrbRect.h"
#include "runtime/Record.h"
#include "states/editors/chart/ChartSprites.h"
#include "states/editors/chart/ChartingState.h"

using chartsprites::tableAt;

namespace {

// Undo records hold their sprites in arrays, so a single sprite is wrapped as a list of one.
rt::Value spriteList(MetaNote* sprite) { return rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(sprite)})); }

// The current selection is copied because selectedNotes goes on changing after the step is
// recorded. The old one is stored as passed, so the caller must hand over an array of its own,
// taken before the change.
rt::Value selectionStep(const rt::Ref<rt::Array>& current, const rt::Ref<rt::Array>& old) {
    auto data = rt::make<rt::Record>();
    data->set("current", rt::Value(rt::make<rt::Array>(current->items)));
    data->set("old", rt::Value(old));
    return rt::Value(data);
}

// Boxes that merely share an edge do not overlap: one spanning 0 to 40 and one starting at 40 fail
// 40 > 40.
bool overlapsStrictly(const OrbRect& a, const OrbRect& b) {
    return a.x + a.width > b.x && b.x + b.width > a.x && a.y + a.height > b.y && b.y + b.height > a.y;
}

// Inserts a sprite into a time-ordered list before the first sprite, from `from` on, whose time
// is at or after `time`.
void insertByTime(rt::Array& list, int32_t from, MetaNote* sprite, double time) {
    // The search start comes from a cached section index, so it is clamped into the list. The
    // result is in order only if everything before it is earlier than the time given.
    int32_t at = std::clamp(from, 0, list.length());
    while (at < list.length()) {
        const MetaNote* other = chartsprites::sprite(list.get(at));
        if (other && other->strumTime >= time) break;
        ++at;
    }
    list.items.insert(list.items.begin() + at, rt::Value(sprite));
}

// Ends a box selection: the sprites of the shown section that the box touches are selected; SHIFT
// adds them to the selection, ALT toggles them.
void finishSelectionBox(ChartingState& e, bool shift, bool alt) {
    // Copied before the reset below, since the undo step needs the selection as it was before the
    // box.
    const rt::Ref<rt::Array> old = rt::make<rt::Array>(e.selectedNotes->items);
    // Brings the box up to the release point; while the button is held it is only resized on
    // frames in which the pointer moved.
    e.updateSelectionBox();
    if (!shift && !alt) e.resetSelectedNotes();
    const rt::Ref<OrbRect> box = e.selectionBox->getScreenBounds(rt::make<OrbRect>(), e.camUI);
    const auto bounds = rt::make<OrbRect>();
    // Collected first, so that the group is not being walked while onSelectNote runs for its
    // members.
    std::vector<MetaNote*> shown;
    e.curRenderedNotes->forEachMember([&](MetaNote* note) { shown.push_back(note); });
    for (MetaNote* note : shown) {
        const bool selected = chartsprites::indexOf(*e.selectedNotes, rt::Value(note)) >= 0;
        // Without ALT a selected sprite is left as it is, which keeps SHIFT from pushing it into
        // the selection a second time.
        if (selected && !alt) continue;
        note->getScreenBounds(bounds, e.camUI);
        // The box is measured in screen positions, so the scroll is taken off the note's bounds: y
        // = 900 at a scroll of 700 is compared at 200.
        bounds->y -= e.scrollY;
        if (!overlapsStrictly(*bounds, *box)) continue;
        if (alt && selected) {
            chartsprites::removeFirst(*e.selectedNotes, rt::Value(note));
            chartsprites::clearSelectionLook(note);
        } else {
            e.selectedNotes->push(rt::Value(note));
        }
        e.onSelectNote();
    }
    // Visibility is also the state of the gesture: updateMouseEditing treats a visible box as a
    // drag in progress, so hiding it ends the gesture.
    e.selectionBox->set_visible(false);
    e.addUndoAction("Select Note", selectionStep(e.selectedNotes, old));
}

// The dragged group follows the cursor: across lanes as one block that stays within lanes 0 to
// 7, and down or up the grid row by row, each sprite timed by the section it comes to lie in.
void dragSelection(ChartingState& e, int32_t lane) {
    // The event column has lane -1 and counts as lane 0 here, so moving between the two shifts
    // nothing.
    const int32_t cursorLane = std::max(lane, 0);
    if (cursorLane != e.movingNotesLastData) {
        // If the selection holds only events, lo keeps its start value and the limits below are
        // skipped.
        int32_t lo = INT32_MAX, hi = INT32_MIN;
        for (const rt::Value& v : e.selectedNotes->items) {
            const MetaNote* note = chartsprites::sprite(v);
            if (!note || note->isEvent || !note->songData) continue;
            lo = std::min(lo, note->songData->get(1).toInt());
            hi = std::max(hi, note->songData->get(1).toInt());
        }
        const int32_t lastLane = ChartingState::GRID_COLUMNS_PER_PLAYER * ChartingState::GRID_PLAYERS - 1;
        int32_t shift = cursorLane - e.movingNotesLastData;
        if (lo != INT32_MAX) {
            // The shift is cut for the whole group, which keeps its shape: lanes 2 and 5 with a
            // shift of 4 would reach 9, so the shift becomes 7 - 5 = 2 and they land on 4 and 7.
            if (lo + shift < 0)
                shift = -lo;
            else if (hi + shift > lastLane)
                shift = lastLane - hi;
        }
        e.movingNotes->forEachMember([&](MetaNote* note) {
            if (note->isEvent || !note->songData) return;
            note->changeNoteData(note->songData->get(1).toInt() + shift);
            e.positionNoteXByData(note);
        });
    }
    // Stores the pointer's lane even when the shift was cut, so the next shift is measured from
    // the pointer and not from the group.
    e.movingNotesLastData = cursorLane;

    // Comparing doubles exactly works because the stored value is a plain copy of an earlier
    // dummyArrow y. An unchanged row skips the timing work.
    if (e.dummyArrow->y == e.movingNotesLastY) return;
    const double d = e.dummyArrow->y - e.movingNotesLastY;
    const double rowHeight = ChartingState::GRID_SIZE * e.curZoom;
    const int32_t lastSection = std::max(0, (e.cachedSectionCrochets ? e.cachedSectionCrochets->length() : 0) - 1);
    // Shared by all sprites and only ever raised, so the section search continues where the
    // previous sprite ended. This relies on movingNotes running from top to bottom; a sprite
    // higher up than its predecessor would be timed by the later section.
    int32_t j = 0;
    e.movingNotes->forEachMember([&](MetaNote* note) {
        note->chartY += d;
        const double row = note->chartY / rowHeight;
        while (j < lastSection && tableAt(e.cachedSectionRow, j + 1) <= row) ++j;
        // A row lasts a quarter of the section's crochet: with a crochet of 500, moving down two
        // rows adds 0.25 * 500 * 2 = 250. Times do not go below -5000.
        note->setStrumTime(std::max(note->strumTime + 0.25 * tableAt(e.cachedSectionCrochets, j) * d / rowHeight, -5000.0));
        // Must follow setStrumTime, because the y position is worked out again from the new time
        // and section j.
        e.positionNoteYOnTime(note, j);
        if (auto* marker = dynamic_cast<EventMetaNote*>(note)) marker->updateEventText();
    });
    e.movingNotesLastY = e.dummyArrow->y;
}

}  // namespace

void ChartingState::updateSelectionBox() {
    if (!selectionBox || !selectionStart) return;
    double w = OrbG::mouse->screenX - selectionStart->x;
    double h = OrbG::mouse->screenY - selectionStart->y;
    selectionBox->x = selectionStart->x;
    selectionBox->y = selectionStart->y;
    // Dragging left or up gives a negative size, so the corner moves to the pointer and the size
    // is made positive: from 300 to 180, w = -120 becomes x = 180 and w = 120. The same goes for
    // the height.
    if (w < 0) {
        w = -w;
        selectionBox->x -= w;
    }
    if (h < 0) {
        h = -h;
        selectionBox->y -= h;
    }
    selectionBox->scale->set(w, h);
    selectionBox->updateHitbox();
}

// The steps run in a fixed order: selection box, clicks on the windows, end of a move, hover
// cursor, drag, and last the click on the grid. Several of them return early, and the later ones
// rely on values set before, such as lane and dummyArrow->y.
void ChartingState::updateMouseEditing() {
    if (!gridBg || !selectionBox || !dummyArrow) return;
    OrbMouse& mouse = *OrbG::mouse;
    const OrbBaseKeyList& held = *OrbG::keys->pressed;
    const bool shift = held.check(OrbKey::SHIFT), alt = held.check(OrbKey::ALT), control = held.check(OrbKey::CONTROL);

    if (selectionBox->visible) {
        if (mouse.get_pressedRight()) {
            if (mouse.get_justMoved()) updateSelectionBox();
        } else {
            finishSelectionBox(*this, shift, alt);
        }
    } else if (mouse.get_pressedRight() && (mouse.get_deltaScreenX() != 0 || mouse.get_deltaScreenY() != 0)) {
        // A box starts only once the pointer moves with the right button down, so holding it still
        // does not begin a selection.
        selectionBox->x = mouse.screenX;
        selectionBox->y = mouse.screenY;
        selectionStart->set(mouse.screenX, mouse.screenY);
        selectionBox->set_visible(true);
        updateSelectionBox();
    }

    // A press over either window must not also act on the grid behind it; both the deselecting and
    // the editing below check this flag.
    if (mouse.get_justPressed() && ((mainBox && mainBox->bg && mouse.overlaps(mainBox->bg.get(), camUI)) ||
                                    (infoBox && infoBox->bg && mouse.overlaps(infoBox->bg.get(), camUI))))
        ignoreClickForThisFrame = true;

    // With the event column shown but locked, the usable area begins one cell further right, so
    // the pointer over that column counts as outside the grid.
    const double left = gridBg->x + (SHOW_EVENT_COLUMN && lockedEvents ? GRID_SIZE : 0);
    // Comes before the test for the grid's bounds, so that letting go outside the grid also ends
    // the move.
    if (isMovingNotes && mouse.get_justReleased()) stopMovingNotes();

    if (!(left <= mouse.x && mouse.x < gridBg->x + gridBg->width)) {
        if (!ignoreClickForThisFrame && mouse.get_justPressed()) resetSelectedNotes();
        dummyArrow->set_visible(false);
        return;
    }

    // Hover: the cursor covers the snapped row under the pointer, within the shown grids.
    const double snapRow = GRID_SIZE / (curQuant * 0.0625);
    const double dx = mouse.x - gridBg->x;
    double dy = mouse.y - gridBg->y;
    // Cuts dy to a multiple of the snap height. With 40 high cells, a quant of 16 snaps to 40 and
    // one of 32 to 20, so dy = 130 becomes 120. SHIFT leaves the position free.
    if (!shift) dy -= std::fmod(dy, snapRow);
    // The cursor may run on into the neighbouring grids, but only into those that are visible.
    dy = std::min(dy, gridBg->height + (nextGridBg && nextGridBg->visible ? nextGridBg->height : 0));
    dy = std::max(dy, prevGridBg && prevGridBg->visible ? -prevGridBg->height : 0);
    const int32_t column = static_cast<int32_t>(std::floor(dx / GRID_SIZE));
    dummyArrow->set_visible(!selectionBox->visible);
    dummyArrow->x = gridBg->x + column * GRID_SIZE;
    // The first column holds the events when shown, so it becomes lane -1 and the note lanes start
    // at 0. Below, lane < 0 stands for the event column.
    const int32_t lane = std::min(SHOW_EVENT_COLUMN ? column - 1 : column, GRID_COLUMNS_PER_PLAYER * GRID_PLAYERS - 1);
    dummyArrow->y = gridBg->y + dy;
    // fmod rounds toward zero, which above the grid means downward: dy = -50 with a snap of 20
    // becomes -40. Taking off one more row gives -60, the row that holds the pointer.
    if (!shift && mouse.y < gridBg->y && prevGridBg && prevGridBg->visible) dummyArrow->y -= snapRow;

    // While a group is being dragged, nothing below may run, or the same pointer could also add or
    // delete.
    if (isMovingNotes) {
        dragSelection(*this, lane);
        return;
    }
    if (!mouse.get_justPressed() || ignoreClickForThisFrame) return;

    if (control) {
        if (selectedNotes->length() == 0)
            showOutput("You must select notes to move them!", true);
        else
            moveSelectedNotes(lane, dummyArrow->y);
        return;
    }

    // The sprite under the pointer: of the shown section, in the clicked lane (the event column
    // holds the markers), in the pointer's row; the one drawn on top when several are.
    MetaNote* clicked = nullptr;
    curRenderedNotes->forEachMember([&](MetaNote* note) {
        const bool inLane = lane < 0 ? note->isEvent
                                     : !note->isEvent && note->songData && note->songData->get(1).toInt() == lane;
        // The range is half open, so a pointer exactly on the border between two cells belongs to
        // the lower one only. The height tested is one cell, whatever the zoom.
        const double into = mouse.y - note->chartY;
        if (inLane && into >= 0 && into < GRID_SIZE) clicked = note;
    });

    if (clicked && !(clicked->isEvent && lockedEvents)) {
        const rt::Value z(clicked);
        if (shift || alt) {
            const rt::Ref<rt::Array> old = rt::make<rt::Array>(selectedNotes->items);
            const bool selected = chartsprites::indexOf(*selectedNotes, z) >= 0;
            if (!selected) {
                selectedNotes->push(z);
                addUndoAction("Select Note", selectionStep(selectedNotes, old));
            } else if (!alt) {
                resetSelectedNotes();
                addUndoAction("Select Note", selectionStep(selectedNotes, old));
            }
            GameLog::trace("Notes selected: " + std::to_string(selectedNotes->length()));
        } else {
            // Logged by the sprite's own time, not the pointer's.
            GameLog::trace(std::string("Removed ") + (clicked->isEvent ? "event" : "note") +
                           " at time: " + rt::Value(clicked->strumTime).toString());
            // The sprite leaves the chart's list, the selection and the shown group, and is then
            // carried by the undo record. Leaving it in one of the three would keep a deleted note
            // selected or visible.
            chartsprites::removeFirst(*(clicked->isEvent ? events : notes), z);
            chartsprites::removeFirst(*selectedNotes, z);
            curRenderedNotes->remove(clicked, true);
            auto data = rt::make<rt::Record>();
            data->set(clicked->isEvent ? "events" : "notes", spriteList(clicked));
            addUndoAction("Delete Note", rt::Value(data), clicked->isEvent ? "Delete Event" : "Delete Note");
        }
        if (selectedNotes->length() == 1) onSelectNote();
        forceDataUpdate = true;
        return;
    }

    // Adding is limited to the current section's own grid, although the cursor can hover over its
    // neighbours, because the time below is measured from the start of curSec.
    if (alt || !(gridBg->y <= mouse.y && mouse.y < gridBg->y + gridBg->height)) return;
    // Rows are turned into steps and added to the section's start: with 40 high cells, dy = 160, a
    // step of 125, a zoom of 2 and a section starting at 4000, this is 4 * 125 / 2 + 4000 = 4250.
    const double time = dy / GRID_SIZE * Conductor::stepCrochet / curZoom + tableAt(cachedSectionTimes, curSec);
    auto data = rt::make<rt::Record>();
    if (lane < 0) {
        if (lockedEvents) return;
        GameLog::trace("Added event at time: " + rt::Value(time).toString());
        // A negative selectedIndex falls back to the first event. The index fits eventsList
        // because the drop-down's labels were built from it in the same order.
        const int32_t chosen = std::max(eventDropDown ? eventDropDown->selectedIndex : 0, 0);
        const rt::Array* pair = eventsList ? eventsList->get(chosen).asArray() : nullptr;
        const rt::Value name = pair ? pair->get(0) : rt::Value(std::string());
        const auto triple = rt::make<rt::Array>(std::initializer_list<rt::Value>{
            name, rt::Value(value1InputText ? value1InputText->text : std::string()),
            rt::Value(value2InputText ? value2InputText->text : std::string())});
        // An event entry is its time followed by a list of triples, so a single event still needs
        // the extra level: [time, [[name, value1, value2]]].
        const auto entry = rt::make<rt::Array>(std::initializer_list<rt::Value>{
            rt::Value(time), rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(triple)}))});
        const rt::Ref<EventMetaNote> marker = createEvent(entry);
        // Starting at the section's first event saves walking all earlier ones, and the insert
        // keeps the list ordered by time.
        insertByTime(*events, sectionFirstEventID, marker.get(), time);
        resetSelectedNotes();
        selectedNotes->push(rt::Value(marker));
        data->set("events", spriteList(marker.get()));
    } else {
        GameLog::trace("Added note at time: " + rt::Value(time).toString());
        const auto entry = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(time), rt::Value(lane), rt::Value(0)});
        const rt::Value type = noteTypes && noteTypeDropDown ? noteTypes->get(noteTypeDropDown->selectedIndex) : rt::Value();
        const std::string typeName = type.isString() ? TextUtil::trim(type.toString()) : std::string();
        // The type is appended only when there is one, so an untyped note keeps three elements.
        if (!typeName.empty()) entry->push(rt::Value(typeName));
        const rt::Ref<MetaNote> note = createNote(entry);
        insertByTime(*notes, sectionFirstNoteID, note.get(), time);
        // The new note becomes the whole selection, so onSelectNote below works on it alone.
        resetSelectedNotes();
        selectedNotes->push(rt::Value(note));
        data->set("notes", spriteList(note.get()));
    }
    addUndoAction("Add Note", rt::Value(data), lane < 0 ? "Add Event" : "Add Note");
    onSelectNote();
    softReloadNotes();
}
