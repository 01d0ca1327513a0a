// Edits of the chart's fields as undo steps. A control of the pages, or a key, that edits the
// chart runs its edit through `recordChartEdit`, which keeps the chart's fields from before the
// edit and records what changed as one "Edit Chart" step named after the edit. Further edits
// through the same control while its step is the newest (a stepper pressed again, a field typed
// into letter by letter) join that step. Undoing or redoing the step writes one side back, makes
// the changed notes and events again from their entries and shows the chart as it then is.

#include <unordered_set>

#include "states/PlayState.h"
#include "states/editors/chart/ChartSprites.h"
#include "states/editors/chart/ChartingState.h"
#include "states/editors/content/UnsavedEdits.h"

rt::Value ChartingState::chartEdit(const char* name, int32_t arity, const std::string& step, MenuFn write, MenuFn followUp) {
    if (followUp) chartEditFollowUps_[name] = followUp;
    return menuAction(name, arity, [control = std::string(name), step, write = std::move(write),
                                    followUp = std::move(followUp)](ChartingState& s, std::span<const rt::Value> args) {
        s.recordChartEdit(step, control, [&] {
            write(s, args);
            if (followUp) followUp(s, args);
        });
    });
}

chartfields::Snapshot ChartingState::chartSnapshot() const {
    return chartfields::take(PlayState::SONG, rt::deref(notes), rt::deref(events));
}

void ChartingState::recordChartEdit(const std::string& step, const std::string& control, const std::function<void()>& edit) {
    // An edit made while another runs is part of that one.
    if (editingChart_) return edit();
    const rt::Array& history = rt::deref(undoActions);
    const rt::Value newest = currentUndo == 0 && history.length() > 0 ? history.get(0) : rt::Value();
    const bool joins = chartEditRun_.step.isHeap() && newest.rawObject() == chartEditRun_.step.rawObject() &&
                       chartEditRun_.control == control;
    chartfields::Snapshot before = chartSnapshot();
    const rt::Value viewBefore = currentView();
    if (!joins) chartEditRun_ = {rt::Value(), control, before, viewBefore};
    const rt::Object* headBefore = history.length() > 0 ? history.get(0).rawObject() : nullptr;
    const int32_t undoneBefore = currentUndo;
    editingChart_ = true;
    try {
        edit();
    } catch (...) {
        editingChart_ = false;
        throw;
    }
    editingChart_ = false;

    // An edit that recorded a step of its own (taking a marker's only event away) is that step.
    const rt::Array& now = rt::deref(undoActions);
    if ((now.length() > 0 ? now.get(0).rawObject() : nullptr) != headBefore || currentUndo != undoneBefore) {
        chartEditRun_ = {};
        return;
    }
    const chartfields::Snapshot after = chartSnapshot();
    // An edit that took notes or events out of the chart on the side (a tempo that makes the
    // chart longer than its song cuts the sections past the song's end) is taken back, and made
    // only once the user agrees.
    if (const rt::Ref<rt::Record> cut = chartfields::changes(before, after); cut && chartfields::removesSprites(rt::Value(cut))) {
        const rt::Value viewAfter = currentView();
        restoreChartEdit(rt::Value(cut), false);
        showView(viewBefore);
        chartEditRun_ = {};
        askBeforeCutting(step, control, cut, viewBefore, viewAfter);
        return;
    }
    rt::Ref<rt::Record> changed = chartfields::changes(chartEditRun_.before, after);
    if (!changed && !joins) {
        chartEditRun_ = {};
        return;
    }
    if (!changed) changed = rt::make<rt::Record>();
    changed->set("control", rt::Value(control));
    if (joins) {
        rt::setField(chartEditRun_.step, "data", rt::Value(changed));
        rt::setField(chartEditRun_.step, "viewAfter", currentView());
        return;
    }
    addUndoAction("Edit Chart", rt::Value(changed), step);
    chartEditRun_.step = rt::deref(undoActions).get(0);
    rt::setField(chartEditRun_.step, "viewBefore", chartEditRun_.view);
}

void ChartingState::askBeforeCutting(const std::string& step, const std::string& control, const rt::Ref<rt::Record>& cut,
                                     const rt::Value& viewBefore, const rt::Value& viewAfter) {
    size_t notesCut = 0, eventsCut = 0;
    if (const rt::Array* removed = cut->get("removed").asArray())
        for (const rt::Value& v : removed->items)
            if (const MetaNote* sprite = chartsprites::sprite(v)) ++(sprite->isEvent ? eventsCut : notesCut);
    std::string what = std::to_string(notesCut) + (notesCut == 1 ? " note" : " notes");
    if (eventsCut > 0) what += " and " + std::to_string(eventsCut) + (eventsCut == 1 ? " event" : " events");
    cut->set("control", rt::Value(control));
    unsavededits::confirmDrop(*this, true, step + ": this deletes " + what + "\npast the end of the song. Delete them?",
                              "Delete", [link = menuLink_.link, step, cut, viewBefore, viewAfter] {
                                  ChartingState* self = link->state;
                                  if (!self) return;
                                  self->restoreChartEdit(rt::Value(cut), true);
                                  self->showView(viewAfter);
                                  self->addUndoAction("Edit Chart", rt::Value(cut), step);
                                  rt::setField(self->undoActions->get(0), "viewBefore", viewBefore);
                              });
}

void ChartingState::restoreChartEdit(const rt::Value& data, bool after) {
    chartEditRun_ = {};
    const chartfields::Written written = chartfields::restore(data, after);
    takeOutSprites(written.takenOut);
    putBackSprites(written.putBack);
    if (written.fields) _cacheSections();
    remakeSprites(written.entries);
    placeAllSprites();
    onChartLoaded();
    loadSection();
    onSelectNote();
    const rt::Record* record = data.asRecord();
    const rt::Value control = record ? record->get("control") : rt::Value();
    if (!control.isString()) return;
    const auto followUp = chartEditFollowUps_.find(control.toString());
    if (followUp != chartEditFollowUps_.end()) followUp->second(*this, {});
}

void ChartingState::takeOutSprites(const std::vector<rt::Value>& sprites) {
    auto notesOut = rt::make<rt::Array>(), eventsOut = rt::make<rt::Array>();
    for (const rt::Value& v : sprites) (chartsprites::sprite(v)->isEvent ? eventsOut : notesOut)->push(v);
    if (!sprites.empty()) actionRemoveNotes(notesOut, eventsOut);
}

void ChartingState::putBackSprites(const std::vector<rt::Value>& sprites) {
    for (const rt::Value& v : sprites) (chartsprites::sprite(v)->isEvent ? events : notes)->push(v);
    if (sprites.empty()) return;
    chartsprites::sortByTime(*notes);
    chartsprites::sortByTime(*events);
    softReloadNotes();
}

void ChartingState::remakeSprites(const std::vector<rt::Ref<rt::Array>>& entries) {
    std::unordered_set<const rt::Object*> changed;
    for (const rt::Ref<rt::Array>& entry : entries) changed.insert(entry.get());
    if (changed.empty()) return;
    for (const rt::Ref<rt::Array>& list : {notes, events}) {
        if (!list) continue;
        for (size_t i = 0; i < list->items.size(); ++i) {
            const rt::Value old = list->items[i];
            MetaNote* sprite = chartsprites::sprite(old);
            if (!sprite || !sprite->songData || !changed.count(sprite->songData.get())) continue;
            const rt::Value remade =
                sprite->isEvent
                    ? rt::Value(createEvent(sprite->songData))
                    : rt::Value(createNote(sprite->songData,
                                           chartsprites::sectionOfTime(cachedSectionTimes, sprite->songData->get(0).toFloat())));
            if (i >= list->items.size() || list->items[i].rawObject() != old.rawObject()) continue;
            list->items[i] = remade;
            if (selectedNotes)
                for (rt::Value& selected : selectedNotes->items)
                    if (selected.rawObject() == old.rawObject()) selected = remade;
            actionReplaceNotes(old, remade);
            sprite->destroy();
        }
    }
}
