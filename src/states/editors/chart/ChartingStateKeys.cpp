// The chart editor's editing keys (leaving for the play state, undo and redo, copy, cut and
// paste, select all, save, deleting the selection, the beat snap and the zoom) and the move of the
// selection that the paste key and the mouse share.

#include <algorithm>
#include <cmath>
#include <vector>

#include "backend/GameLog.h"
#include "orb/OrbG.h"
#include "orb/input/OrbBaseKeyList.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouse.h"
#include "runtime/BoundedSort.h"
#include "runtime/Record.h"
#include "states/editors/chart/ChartSprites.h"
#include "states/editors/chart/ChartingState.h"


namespace {

rt::Value record(std::initializer_list<std::pair<const char*, rt::Value>> fields) {
    auto data = rt::make<rt::Record>();
    for (const auto& [name, value] : fields) data->set(name, value);
    return rt::Value(data);
}

// The index of `value` in a list of numbers, -1 when it is not there.
int32_t indexOfNumber(const rt::Ref<rt::Array>& list, double value) {
    if (!list) return -1;
    for (int32_t i = 0; i < list->length(); ++i)
        if (list->get(i).toFloat() == value) return i;
    return -1;
}

// One step along a list of choices from the present one, staying at either end.
int32_t stepAlong(const rt::Ref<rt::Array>& list, double present, int32_t step) {
    const int32_t last = list ? list->length() - 1 : -1;
    return std::clamp(indexOfNumber(list, present) + step, 0, std::max(last, 0));
}

// Copy, and the copying half of cut: the clipboard's times count from the earliest copied entry.
void copySelection(ChartingState& e) {
    if (e.selectedNotes->length() == 0) return;
    e.copiedNotes = rt::make<rt::Array>();
    e.copiedEvents = rt::make<rt::Array>();
    std::vector<rt::Ref<rt::Array>> copies;
    for (const rt::Value& v : e.selectedNotes->items) {
        const MetaNote* note = chartsprites::sprite(v);
        if (!note || !note->songData) continue;
        rt::Ref<rt::Array> copy = e.makeNoteDataCopy(note->songData, note->isEvent);
        (note->isEvent ? e.copiedEvents : e.copiedNotes)->push(rt::Value(copy));
        copies.push_back(copy);
    }
    if (copies.empty()) return;
    rt::boundedSort(copies, [](const rt::Ref<rt::Array>& a, const rt::Ref<rt::Array>& b) {
        return a->get(0).toFloat() < b->get(0).toFloat();
    });
    const double t0 = copies.front()->get(0).toFloat();
    for (const rt::Ref<rt::Array>& copy : copies) copy->set(0, copy->get(0).toFloat() - t0);
}

// One paste is one undo step: the paste's "Add Note" step adds the sprites that follow the
// pointer (which hold the pasted entries) in place of those the paste made, and the move that
// started the following is no step of its own.
void joinMoveToPaste(ChartingState& e) {
    auto& steps = e.undoActions->items;
    if (steps.size() < 2 || e.currentUndo != 0) return;
    rt::Record* move = steps[0].asRecord();
    rt::Record* paste = steps[1].asRecord();
    rt::Record* moved = move ? move->get("data").asRecord() : nullptr;
    rt::Record* pasted = paste ? paste->get("data").asRecord() : nullptr;
    if (!moved || !pasted || !(move->get("action") == rt::Value("Move Note")) || !(paste->get("action") == rt::Value("Add Note")))
        return;
    pasted->set("notes", moved->get("movedNotes"));
    pasted->set("events", moved->get("movedEvents"));
    // The sprites the paste made left the chart for good as the move began.
    chartsprites::destroyAll(rt::Ref<rt::Array>(moved->get("originalNotes").asArray()));
    chartsprites::destroyAll(rt::Ref<rt::Array>(moved->get("originalEvents").asArray()));
    steps.erase(steps.begin());
}

// Paste: the pasted sprites become the selection, shifted so that the leftmost note sits in lane
// 0, and follow the cursor until the left button is released.
void pasteAndDrag(ChartingState& e) {
    if (e.copiedNotes->length() == 0 && e.copiedEvents->length() == 0) return;
    if (e.selectionBox) e.selectionBox->set_visible(false);
    e.stopMovingNotes();
    e.resetSelectedNotes();
    e.selectedNotes = e.pasteCopiedNotesToSection();
    chartsprites::sortByTime(*e.selectedNotes);
    // Nothing pasted (the clipboard held no entries): nothing to drag.
    if (e.selectedNotes->length() == 0) return;

    int32_t leftmost = INT32_MAX;
    for (const rt::Value& v : e.selectedNotes->items) {
        const MetaNote* note = chartsprites::sprite(v);
        if (note && !note->isEvent && note->songData) leftmost = std::min(leftmost, note->songData->get(1).toInt());
    }
    if (leftmost == INT32_MAX) leftmost = 0;
    for (const rt::Value& v : e.selectedNotes->items) {
        MetaNote* note = chartsprites::sprite(v);
        if (note && !note->isEvent && note->songData) note->changeNoteData(note->songData->get(1).toInt() - leftmost);
    }
    const MetaNote* first = chartsprites::sprite(e.selectedNotes->get(0));
    e.moveSelectedNotes(leftmost, first ? first->y : 0);
    joinMoveToPaste(e);
}

// Deletes the selection; during a move that is the dragged group, whose originals stay out of
// the chart (the move's step holds them).
void deleteSelection(ChartingState& e) {
    if (e.selectedNotes->length() == 0) return;
    auto removedNotes = rt::make<rt::Array>();
    auto removedEvents = rt::make<rt::Array>();
    for (const rt::Value& v : std::vector<rt::Value>(e.selectedNotes->items)) {
        const MetaNote* note = chartsprites::sprite(v);
        if (!note) continue;
        GameLog::trace(std::string("Removed ") + (note->isEvent ? "event" : "note") +
                       " at time: " + rt::Value(note->strumTime).toString());
        (note->isEvent ? removedEvents : removedNotes)->push(v);
    }
    chartsprites::removeEach(*e.events, removedEvents->items);
    chartsprites::removeEach(*e.notes, removedNotes->items);
    e.movingNotes->clear();
    e.isMovingNotes = false;
    e.selectedNotes = rt::make<rt::Array>();
    e.onSelectNote();
    e.softReloadNotes();
    e.addUndoAction("Delete Note", record({{"events", rt::Value(removedEvents)}, {"notes", rt::Value(removedNotes)}}),
                    "Delete Selection");
}

// Every sprite placed again for the present zoom.
void applyZoom(ChartingState& e) {
    e.placeAllSprites();
    e.loadSection();
    e.showOutput("Zoom: " + rt::Value(std::floor(e.curZoom * 100 + 0.5)).toString() + "%");
    e.updateScrollY();
}

}  // namespace

bool ChartingState::updateEditingKeys() {
    const OrbBaseKeyList& justPressed = *OrbG::keys->justPressed;
    const OrbBaseKeyList& held = *OrbG::keys->pressed;
    if (justPressed.check(OrbKey::ENTER)) {
        goToPlayState();
        return true;
    }

    bool deleteNow = justPressed.check(OrbKey::DELETE) || justPressed.check(OrbKey::BACKSPACE);
    // A key held with Control does only its Control shortcut, whatever the editor is doing.
    const bool control = held.check(OrbKey::CONTROL);
    const bool combination = control && (justPressed.check(OrbKey::Z) || justPressed.check(OrbKey::Y) ||
                                         justPressed.check(OrbKey::X) || justPressed.check(OrbKey::C) ||
                                         justPressed.check(OrbKey::V) || justPressed.check(OrbKey::A) ||
                                         justPressed.check(OrbKey::S));
    if (combination) {
        // The notes following the pointer are put down where they are first, so that the
        // shortcut acts on the chart with them in it.
        if (isMovingNotes) stopMovingNotes();
        if (justPressed.check(OrbKey::Z)) {
            undo();
        } else if (justPressed.check(OrbKey::Y)) {
            redo();
        } else if (justPressed.check(OrbKey::X) || justPressed.check(OrbKey::C)) {
            copySelection(*this);
            if (justPressed.check(OrbKey::X)) deleteNow = true;
        } else if (justPressed.check(OrbKey::V)) {
            pasteAndDrag(*this);
        } else if (justPressed.check(OrbKey::A)) {
            const rt::Ref<rt::Array> old = selectedNotes;
            selectedNotes = rt::make<rt::Array>();
            curRenderedNotes->forEachMember([&](MetaNote* note) { selectedNotes->push(rt::Value(note)); });
            addUndoAction("Select Note", record({{"current", rt::Value(rt::make<rt::Array>(selectedNotes->items))},
                                                 {"old", rt::Value(old)}}));
            onSelectNote();
            GameLog::trace("Notes selected: " + std::to_string(selectedNotes->length()));
        } else {
            saveChart();
        }
    }

    if (isMovingNotes && (OrbG::mouse->get_justPressedRight() || justPressed.check(OrbKey::ESCAPE))) deleteNow = true;
    if (deleteNow) {
        deleteSelection(*this);
        return false;
    }
    if (combination) return false;

    const bool left = justPressed.check(OrbKey::LEFT), right = justPressed.check(OrbKey::RIGHT);
    // Z and X zoom only without Control, which makes them undo and cut.
    const bool zoomOut = !control && justPressed.check(OrbKey::Z), zoomIn = !control && justPressed.check(OrbKey::X);
    if (left != right) {
        const int32_t i = stepAlong(quantizations, curQuant, left ? -1 : 1);
        if (quantizations && i < quantizations->length()) set_curQuant(quantizations->get(i).toInt());
        forceDataUpdate = true;
    } else if (zoomOut != zoomIn) {
        const int32_t i = stepAlong(zoomList, curZoom, zoomOut ? -1 : 1);
        if (zoomList && i < zoomList->length()) curZoom = zoomList->get(i).toFloat();
        applyZoom(*this);
    }
    return false;
}

void ChartingState::moveSelectedNotes(const std::optional<int32_t>& lane, double y) {
    auto originalNotes = rt::make<rt::Array>();
    auto originalEvents = rt::make<rt::Array>();
    auto movedNotes = rt::make<rt::Array>();
    auto movedEvents = rt::make<rt::Array>();
    const int32_t lastSection = std::max(0, (cachedSectionCrochets ? cachedSectionCrochets->length() : 0) - 1);
    const chartsprites::SectionLookup sections(cachedSectionTimes);
    // Room for every moved sprite, so that a large move grows neither lists nor table.
    const size_t moving = selectedNotes->items.size();
    movingNotes->reserve(size_t(movingNotes->length) + moving);
    originalNotes->items.reserve(moving);
    movedNotes->items.reserve(moving);
    for (const rt::Value& v : std::vector<rt::Value>(selectedNotes->items)) {
        MetaNote* note = chartsprites::sprite(v);
        if (!note || !note->songData) continue;
        // The dragged sprite is a new one on the same chart entry, so dragging it edits the entry.
        if (note->isEvent) {
            originalEvents->push(v);
            rt::Ref<EventMetaNote> marker = createEvent(note->songData);
            movingNotes->add(marker.get());
            movedEvents->push(rt::Value(marker));
        } else {
            originalNotes->push(v);
            const int32_t section = std::min(sections.of(note->strumTime), lastSection);
            rt::Ref<MetaNote> moved = createNote(note->songData, section);
            movingNotes->add(moved.get());
            movedNotes->push(rt::Value(moved));
        }
    }
    chartsprites::removeEach(*events, originalEvents->items);
    chartsprites::removeEach(*notes, originalNotes->items);
    // The drag carries its section from one member to the next, so the members go by time.
    chartsprites::sortByTime(*movingNotes->members);
    selectedNotes = rt::make<rt::Array>();
    movingNotes->forEachMember([&](MetaNote* note) { selectedNotes->push(rt::Value(note)); });
    isMovingNotes = true;
    movingNotesLastY = y;
    movingNotesLastData = lane.value_or(0);
    addUndoAction("Move Note", record({{"originalEvents", rt::Value(originalEvents)},
                                       {"originalNotes", rt::Value(originalNotes)},
                                       {"movedEvents", rt::Value(movedEvents)},
                                       {"movedNotes", rt::Value(movedNotes)}}));
    softReloadNotes();
}

void ChartingState::stopMovingNotes() {
    movingNotes->forEachMember([&](MetaNote* note) {
        if (note->exists && note->alive) (note->isEvent ? events : notes)->push(rt::Value(note));
    });
    chartsprites::sortByTime(*notes);
    chartsprites::sortByTime(*events);
    movingNotes->clear();
    isMovingNotes = false;
    softReloadNotes();
}
