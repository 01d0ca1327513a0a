// The chart editor's clipboard: copies of chart entries, timed from a reference point, pasted
// into the current section from its start.

#include "runtime/Record.h"
#include "states/editors/chart/ChartSprites.h"
#include "states/editors/chart/ChartingState.h"

// The result is a list of its own, so the paste can change its time without touching the
// clipboard. A null entry gives null, which the paste skips.
rt::Ref<rt::Array> ChartingState::makeNoteDataCopy(const rt::Ref<rt::Array>& entry, bool isEvent) {
    if (!entry) return nullptr;
    auto copy = rt::make<rt::Array>(entry->items);
    // An event entry's triples are lists of their own: copied too, so that editing a pasted
    // event's values leaves the clipboard and the entry it came from alone.
    if (const rt::Array* triples = isEvent ? entry->get(1).asArray() : nullptr) {
        auto copied = rt::make<rt::Array>();
        for (const rt::Value& triple : triples->items) {
            const rt::Array* list = triple.asArray();
            // Something in the event's list that is not itself a list is carried over as it is.
            copied->push(list ? rt::Value(rt::make<rt::Array>(list->items)) : triple);
        }
        copy->set(1, rt::Value(copied));
    }
    return copy;
}

// Turns clipboard entries into sprites in the current section, sorts them into the chart's lists
// and records the whole paste as one undo step. Returns the new sprites, or an empty list when the
// section is unknown.
rt::Ref<rt::Array> ChartingState::pasteCopiedNotesToSection(bool pasteNotes, bool pasteEvents, bool showMessage) {
    auto created = rt::make<rt::Array>();
    if (!cachedSectionTimes || curSec < 0 || curSec >= cachedSectionTimes->length()) {
        showOutput("ERROR: Unknown section??", true);
        return created;
    }
    const double start = chartsprites::tableAt(cachedSectionTimes, curSec);
    auto createdNotes = rt::make<rt::Array>();
    auto createdEvents = rt::make<rt::Array>();
    const auto paste = [&](const rt::Ref<rt::Array>& clipboard, bool isEvent) {
        // Walks a copy of the list, so a change to the clipboard while sprites are being made
        // cannot upset the loop.
        for (const rt::Value& v : std::vector<rt::Value>(clipboard->items)) {
            rt::Ref<rt::Array> copy = makeNoteDataCopy(rt::Ref<rt::Array>(v.asArray()), isEvent);
            if (!copy) continue;
            // Clipboard times count from the reference point: 250 pasted into a section starting
            // at 1500 becomes 1750.
            copy->set(0, copy->get(0).toFloat() + start);
            const rt::Value made = isEvent ? rt::Value(createEvent(copy)) : rt::Value(createNote(copy, curSec));
            (isEvent ? events : notes)->push(made);
            created->push(made);
            (isEvent ? createdEvents : createdNotes)->push(made);
        }
        // Sorted once after all entries are in, because pasted times may fall between those
        // already there.
        chartsprites::sortByTime(*(isEvent ? events : notes));
    };
    if (pasteNotes && copiedNotes && copiedNotes->length() > 0) paste(copiedNotes, false);
    if (pasteEvents && copiedEvents && copiedEvents->length() > 0) paste(copiedEvents, true);
    loadSection();

    if (showMessage) {
        // With messages on, an empty paste ends here, before an undo step is recorded.
        if (createdNotes->length() == 0 && createdEvents->length() == 0) {
            showOutput("Nothing to paste!", true);
            return rt::make<rt::Array>();
        }
        std::string report;
        if (createdNotes->length() > 0) report = "Notes Added: " + std::to_string(createdNotes->length());
        if (createdEvents->length() > 0) {
            if (!report.empty()) report += "\n";
            report += "Events Added: " + std::to_string(createdEvents->length());
        }
        showOutput(report);
    }
    // Notes and events share one step, so they are undone together.
    auto data = rt::make<rt::Record>();
    data->set("notes", rt::Value(createdNotes));
    data->set("events", rt::Value(createdEvents));
    addUndoAction("Add Note", rt::Value(data), "Paste");
    return created;
}
