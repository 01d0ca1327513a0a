// The chart editor's undo history. A step holds the editor's sprites themselves, not copies:
// undoing a deletion puts the very sprites back, and with them their chart entries. A step that
// took sprites out of the chart holds the only references that can bring them back, so when such
// a step falls off the end of the history its sprites are destroyed.

#include <cmath>
#include <vector>

#include "backend/Conductor.h"
#include "orb/OrbG.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"

#include "runtime/Record.h"
#include "states/MenuFx.h"
#include "states/editors/chart/ChartSprites.h"
#include "states/editors/chart/ChartingState.h"

namespace {

// Adding a sixteenth step pushes out the oldest one.
constexpr size_t kHistoryLimit = 15;

// A list field of a step's data; null when the data has no such list.
rt::Ref<rt::Array> listOf(const rt::Value& data, const char* name) {
    const rt::Record* record = data.asRecord();
    return record ? rt::Ref<rt::Array>(record->get(name).asArray()) : nullptr;
}


// A step that is not a record gives an empty action, which matches no branch in undo, redo or
// releaseForgotten.
std::string actionOf(const rt::Value& step) {
    const rt::Record* record = step.asRecord();
    return record ? record->get("action").toString() : std::string();
}

// The edit a step reports; steps a script made without a name report their action.
std::string nameOf(const rt::Value& step) {
    const rt::Record* record = step.asRecord();
    const rt::Value name = record ? record->get("name") : rt::Value();
    return name.isString() ? name.toString() : actionOf(step);
}

rt::Value dataOf(const rt::Value& step) {
    const rt::Record* record = step.asRecord();
    return record ? record->get("data") : rt::Value();
}

// Destroys what only this forgotten step could still bring back into the chart.
void releaseForgotten(const rt::Value& step) {
    const std::string action = actionOf(step);
    const rt::Value data = dataOf(step);
    if (action == "Delete Note") {
        chartsprites::destroyAll(listOf(data, "notes"));
        chartsprites::destroyAll(listOf(data, "events"));
    } else if (action == "Move Note") {
        // Only the originals are destroyed. The step's moved sprites are the ones its edit put
        // into the chart, so they may still be in use there.
        chartsprites::destroyAll(listOf(data, "originalNotes"));
        chartsprites::destroyAll(listOf(data, "originalEvents"));
    } else if (action == "Edit Chart") {
        chartsprites::destroyAll(listOf(data, "removed"));
    }
}

rt::Value viewOf(const rt::Value& step, const char* which) {
    const rt::Record* record = step.asRecord();
    return record ? record->get(which) : rt::Value();
}

// The selection a "Select Note" step restores: a copy of its list, so that later changes of the
// selection leave the step as it was; while events are locked, without the event markers.
void restoreSelection(ChartingState& editor, const rt::Value& selection) {
    editor.resetSelectedNotes();
    auto restored = rt::make<rt::Array>();
    if (const rt::Array* list = selection.asArray())
        for (const rt::Value& v : list->items) {
            const MetaNote* note = chartsprites::sprite(v);
            // Entries that are not sprites are kept even while events are locked; the filter drops
            // only event markers.
            if (!editor.lockedEvents || !note || !note->isEvent) restored->push(v);
        }
    editor.selectedNotes = restored;
    editor.onSelectNote();
}

}  // namespace

// The newest step sits at index 0, and currentUndo counts how many steps at the front are undone.
// With steps D, C, B, A and currentUndo 2, adding E drops D and C and leaves E, B, A.
void ChartingState::addUndoAction(const std::string& action, const rt::Value& data, const std::string& name) {
    auto& steps = undoActions->items;
    // Undone steps are dropped without releaseForgotten, because the sprites of an undone deletion
    // are back in the chart and must live on.
    if (currentUndo >= 1) steps.erase(steps.begin(), steps.begin() + std::min<size_t>(currentUndo, steps.size()));
    currentUndo = 0;
    auto step = rt::make<rt::Record>();
    step->set("action", rt::Value(action));
    step->set("data", data);
    step->set("name", rt::Value(name.empty() ? action : name));
    // Both views start out equal, but each is its own array, so changing one leaves the other
    // alone.
    step->set("viewBefore", currentView());
    step->set("viewAfter", currentView());
    steps.insert(steps.begin(), rt::Value(step));
    while (steps.size() > kHistoryLimit) {
        // Copied before pop_back, since a reference to the last element would dangle once it is
        // removed.
        const rt::Value forgotten = steps.back();
        steps.pop_back();
        releaseForgotten(forgotten);
    }
}

// Puts sprites into the chart and makes them the whole selection. Undoing a deletion, redoing an
// addition and both directions of a move come through here. Either list may be null or empty.
void ChartingState::actionPushNotes(const rt::Ref<rt::Array>& notesToPush, const rt::Ref<rt::Array>& eventsToPush) {
    resetSelectedNotes();
    if (notesToPush && notesToPush->length() > 0) {
        // Walks a copy, so the loop stays valid even if the given list is one of the arrays being
        // pushed to.
        for (const rt::Value& v : std::vector<rt::Value>(notesToPush->items)) {
            MetaNote* note = chartsprites::sprite(v);
            if (!note) continue;
            notes->push(v);
            selectedNotes->push(v);
            if (note->songData) {
                // Brings the chart entry back in line with the sprite: slot 0 holds the time, slot
                // 1 the lane.
                note->songData->set(0, note->strumTime);
                note->songData->set(1, note->chartNoteData);
            }
        }
        // The sprites were appended at the end, while code such as vortexNoteEntry finds its
        // insertion point by scanning in time order.
        chartsprites::sortByTime(*notes);
    }
    if (eventsToPush && eventsToPush->length() > 0) {
        for (const rt::Value& v : std::vector<rt::Value>(eventsToPush->items)) {
            MetaNote* marker = chartsprites::sprite(v);
            if (!marker) continue;
            events->push(v);
            selectedNotes->push(v);
            // For a marker only the time is written back, not a lane.
            if (marker->songData) marker->songData->set(0, marker->strumTime);
        }
        chartsprites::sortByTime(*events);
    }
    softReloadNotes();
}

// Takes sprites out of the chart and the selection without destroying them, as the undo step still
// needs them to reverse the change.
void ChartingState::actionRemoveNotes(const rt::Ref<rt::Array>& notesToRemove, const rt::Ref<rt::Array>& eventsToRemove) {
    const auto takeOut = [this](const rt::Ref<rt::Array>& list, rt::Array& from) {
        if (!list) return;
        // Collected separately first, so removal also works when the given list is the selection
        // or the chart list itself.
        std::vector<rt::Value> sprites;
        for (const rt::Value& v : list->items)
            if (chartsprites::sprite(v)) sprites.push_back(v);
        chartsprites::removeEach(from, sprites);
        chartsprites::removeEach(*selectedNotes, sprites);
        for (const rt::Value& v : sprites) chartsprites::clearSelectionLook(chartsprites::sprite(v));
    };
    takeOut(notesToRemove, *notes);
    takeOut(eventsToRemove, *events);
    softReloadNotes();
}

// Swaps one sprite for another throughout the history, undone steps included, so that a later undo
// or redo does not bring back the replaced one. Sprites are matched by identity, not by content.
void ChartingState::actionReplaceNotes(const rt::Value& old, const rt::Value& replacement) {
    if (!old.isHeap()) return;
    for (const rt::Value& step : undoActions->items) {
        const rt::Record* data = dataOf(step).asRecord();
        if (!data) continue;
        // Goes through each list in the data whatever its name, which covers notes, moved and
        // original sprites and stored selections alike.
        for (const auto& [name, list] : data->fields()) {
            rt::Array* sprites = list.asArray();
            if (!sprites) continue;
            for (rt::Value& v : sprites->items)
                if (v.rawObject() == old.rawObject()) v = replacement;
        }
    }
}

void ChartingState::undo() {
    // currentUndo is also the index of the next step to undo, so being equal to the length means
    // nothing is left. During a move the request is refused with the cancel sound.
    if (isMovingNotes || currentUndo < 0 || currentUndo >= undoActions->length() ||
        !undoActions->get(currentUndo).asRecord()) {
        menufx::playSound("cancelMenu", 0.4);
        return;
    }
    const rt::Value step = undoActions->get(currentUndo);
    const std::string action = actionOf(step);
    const rt::Value data = dataOf(step);
    // An action that matches no branch changes no notes, but its view is still shown and the step
    // still counts as undone.
    if (action == "Add Note") {
        actionRemoveNotes(listOf(data, "notes"), listOf(data, "events"));
    } else if (action == "Delete Note") {
        actionPushNotes(listOf(data, "notes"), listOf(data, "events"));
    } else if (action == "Move Note") {
        // The push leaves the originals selected, so onSelectNote runs last, when the selection is
        // final.
        actionRemoveNotes(listOf(data, "movedNotes"), listOf(data, "movedEvents"));
        actionPushNotes(listOf(data, "originalNotes"), listOf(data, "originalEvents"));
        onSelectNote();
    } else if (action == "Select Note") {
        const rt::Record* record = data.asRecord();
        restoreSelection(*this, record ? record->get("old") : rt::Value());
    } else if (action == "Edit Chart") {
        restoreChartEdit(data, false);
    }
    // Shown after the chart has been restored, so the section and beat are worked out from the
    // restored data.
    showView(viewOf(step, "viewBefore"));
    showOutput("Undo #" + std::to_string(currentUndo + 1) + ": " + nameOf(step));
    menufx::playSound("scrollMenu", 0.4);
    ++currentUndo;
}

void ChartingState::redo() {
    // The step to redo lies just before currentUndo, so the valid range here is 1 up to and
    // including the length.
    if (isMovingNotes || currentUndo < 1 || currentUndo > undoActions->length() ||
        !undoActions->get(currentUndo - 1).asRecord()) {
        menufx::playSound("cancelMenu", 0.4);
        return;
    }
    // Lowered first so that it indexes the step: from 2 it redoes index 1 and stays at 1. The
    // message then carries the same number as the undo of that step.
    --currentUndo;
    const rt::Value step = undoActions->get(currentUndo);
    const std::string action = actionOf(step);
    const rt::Value data = dataOf(step);
    if (action == "Add Note") {
        actionPushNotes(listOf(data, "notes"), listOf(data, "events"));
    } else if (action == "Delete Note") {
        actionRemoveNotes(listOf(data, "notes"), listOf(data, "events"));
    } else if (action == "Move Note") {
        actionRemoveNotes(listOf(data, "originalNotes"), listOf(data, "originalEvents"));
        actionPushNotes(listOf(data, "movedNotes"), listOf(data, "movedEvents"));
        onSelectNote();
    } else if (action == "Select Note") {
        const rt::Record* record = data.asRecord();
        restoreSelection(*this, record ? record->get("current") : rt::Value());
    } else if (action == "Edit Chart") {
        restoreChartEdit(data, true);
    }
    showView(viewOf(step, "viewAfter"));
    showOutput("Redo #" + std::to_string(currentUndo + 1) + ": " + nameOf(step));
    menufx::playSound("scrollMenu", 0.4);
}

// A pair of section index and song position, in the order showView reads them.
rt::Value ChartingState::currentView() const {
    return rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{curSec, Conductor::songPosition}));
}

// A view that is missing, too short or not finite is ignored before anything is touched, so
// playback carries on as it was.
void ChartingState::showView(const rt::Value& view) {
    const rt::Array* shown = view.asArray();
    if (!shown || shown->length() < 2 || !shown->get(0).isNumber() || !shown->get(1).isNumber()) return;
    const double position = shown->get(1).toFloat();
    if (!std::isfinite(position)) return;
    setSongPlaying(false);
    Conductor::songPosition = position;
    // The reverse of update, which adds the offset to the music's time: position 1000 with offset
    // 20 seeks the music to 980.
    if (OrbSound* music = OrbG::sound ? OrbG::sound->music.get() : nullptr) music->set_time(position - Conductor::offset);
    loadSection(shown->get(0).toInt());
    updateScrollY();
    // The step and beat the information shows, at the tempo the chart now has.
    updateCurStep();
    updateBeat();
    // The position may be the same as before, and update refreshes the display only on a changed
    // position or this flag.
    forceDataUpdate = true;
}
