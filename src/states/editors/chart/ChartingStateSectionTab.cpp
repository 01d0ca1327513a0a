// The Section page: the shown section's flags, tempo and length, and block work on its notes and
// events (copy and paste, clear, copy from an earlier section, swap, duet and mirror the halves).
#include <algorithm>
#include <cmath>

#include "runtime/Numbers.h"
#include "states/editors/chart/ChartSprites.h"
#include "states/editors/chart/ChartingState.h"

namespace {

// A snapshot of the section start times, taken before an edit so that adaptNotesToNewTimes can
// tell which section each note lay in. A missing table gives an empty list, not null.
rt::Ref<rt::Array> timesCopy(const rt::Ref<rt::Array>& times) {
    return times ? rt::make<rt::Array>(times->items) : rt::make<rt::Array>();
}

// The lane (element 1) of a note's chart entry.
int32_t laneOf(const MetaNote& note) { return note.songData ? note.songData->get(1).toInt() : note.chartNoteData; }

// The record's flag becomes the box's state.
void setFlag(const rt::Value& section, const char* key, const VorpaUICheckBox& box) {
    if (!section.isNull()) rt::setField(section, key, rt::Value(box.checked));
}

}  // namespace

// Builds the controls of the page and adds them to its tab, which mainBox must already have under
// the name "Section". Controls that handlers or other methods read later are kept in members; the
// handlers themselves capture nothing and reach the editor through their parameter s.
void ChartingState::addSectionTab() {
    OrbTypedSpriteGroup& page = rt::deref(rt::deref(rt::deref(mainBox).getTab("Section")).menu);

    // Must Hit and GF Section both pass this as their last step, so the heads follow the changed
    // flag. Alt Anim has no such step.
    const MenuFn heads = [](ChartingState& s, auto) { s.updateHeads(true); };
    mustHitCheckBox = rt::make<VorpaUICheckBox>(10, 10, "Must Hit Sec.", 70, chartEdit("mustHitSection", 0, "Must Hit Section", [](ChartingState& s, auto) {
        setFlag(s.getCurChartSection(), "mustHitSection", rt::deref(s.mustHitCheckBox));
    }, heads));
    gfSectionCheckBox = rt::make<VorpaUICheckBox>(110, 10, "GF Section", 70, chartEdit("gfSection", 0, "GF Section", [](ChartingState& s, auto) {
        setFlag(s.getCurChartSection(), "gfSection", rt::deref(s.gfSectionCheckBox));
    }, heads));
    altAnimSectionCheckBox = rt::make<VorpaUICheckBox>(210, 10, "Alt Anim", 70, chartEdit("altAnim", 0, "Alt Animation", [](ChartingState& s, auto) {
        setFlag(s.getCurChartSection(), "altAnim", rt::deref(s.altAnimSectionCheckBox));
    }));
    changeBpmCheckBox = rt::make<VorpaUICheckBox>(10, 50, "Change BPM", 80, chartEdit("changeBPM", 0, "Change BPM", [](ChartingState& s, auto) {
        const rt::Value section = s.getCurChartSection();
        if (section.isNull()) return;
        // Taken before the flag changes, because adaptNotesToNewTimes rebuilds cachedSectionTimes
        // and the old times would be gone.
        const rt::Ref<rt::Array> oldTimes = timesCopy(s.cachedSectionTimes);
        setFlag(section, "changeBPM", rt::deref(s.changeBpmCheckBox));
        const rt::Record* record = section.asRecord();
        // Once changeBPM is true, _cacheSections takes the section's own bpm as the tempo, so one
        // has to exist. The stepper's value only fills a gap and never replaces a stored tempo. A
        // Record is asked for the key itself, so a bpm stored there as null counts as present;
        // another kind of section is asked for a null value.
        if (record ? !record->has("bpm") : rt::getField(section, "bpm").isNull())
            rt::setField(section, "bpm", rt::Value(rt::deref(s.changeBpmStepper).value));
        s.adaptNotesToNewTimes(oldTimes);
    }));
    changeBpmStepper = rt::make<VorpaUINumericStepper>(10, 75, 1, 0, 1, 400, 3);
    changeBpmStepper->onValueChange = chartEdit("sectionBpm", 0, "Section BPM", [](ChartingState& s, auto) {
        const rt::Value section = s.getCurChartSection();
        if (section.isNull()) return;
        const rt::Ref<rt::Array> oldTimes = timesCopy(s.cachedSectionTimes);
        rt::setField(section, "bpm", rt::Value(rt::deref(s.changeBpmStepper).value));
        // _cacheSections ignores a section's bpm unless changeBPM is set, so entering a tempo also
        // turns the flag on, and the box is ticked to match.
        rt::setField(section, "changeBPM", rt::Value(true));
        rt::deref(s.changeBpmCheckBox).set_checked(true);
        s.adaptNotesToNewTimes(oldTimes);
    });
    beatsPerSecStepper = rt::make<VorpaUINumericStepper>(160, 75, 1, 4, 1, 16, 2);
    beatsPerSecStepper->onValueChange = chartEdit("sectionBeats", 0, "Beats per Section", [](ChartingState& s, auto) {
        VorpaUINumericStepper& stepper = rt::deref(s.beatsPerSecStepper);
        // Lengths snap to quarter beats, since one grid row is a quarter of a beat: 3.3 becomes
        // floor(13.7) / 4 = 3.25. This runs before the section is looked up, so the field shows
        // the rounded number even when there is no section to store it in.
        stepper.set_value(std::floor(stepper.value * 4 + 0.5) / 4);
        const rt::Value section = s.getCurChartSection();
        if (section.isNull()) return;
        const rt::Ref<rt::Array> oldTimes = timesCopy(s.cachedSectionTimes);
        rt::setField(section, "sectionBeats", rt::Value(stepper.value));
        s.adaptNotesToNewTimes(oldTimes);
    });

    // Which kinds the block actions work on, and how far back "Copy Last Section" reaches.
    auto notesBox = rt::make<VorpaUICheckBox>(10, 140, "Notes", 60);
    notesBox->set_checked(true);
    auto eventsBox = rt::make<VorpaUICheckBox>(110, 140, "Events", 60);
    auto offsetStepper = rt::make<VorpaUINumericStepper>(120, 174, 1, 1, -999, 999, 0);
    // The handlers run long after these locals are gone, so the three controls are kept here for
    // sectionKindChecked and for "Copy Last Section".
    sectionBlock_ = {notesBox, eventsBox, offsetStepper};

    auto copy = rt::make<VorpaUIButton>(10, 115, "Copy Section", menuAction("copySection", 0, [](ChartingState& s, auto) {
        s.copySectionAt(0, true);
    }));
    auto paste = rt::make<VorpaUIButton>(110, 115, "Paste Section", menuAction("pasteSection", 0, [](ChartingState& s, auto) {
        s.pasteIntoSection();
    }));
    auto clear = rt::make<VorpaUIButton>(210, 115, "Clear", menuAction("clearSection", 0, [](ChartingState& s, auto) {
        s.clearSection();
    }));
    // Opaque red with white text, written as ARGB. The casts are needed because both literals are
    // above the int32_t range.
    rt::deref(clear->normalStyle).set("bgColor", rt::Value(static_cast<int32_t>(0xFFFF0000)));
    clear->normalStyle->set("textColor", rt::Value(static_cast<int32_t>(0xFFFFFFFF)));
    auto copyLast = rt::make<VorpaUIButton>(10, 172, "Copy Last Section", menuAction("copyLastSection", 0, [](ChartingState& s, auto) {
        // Copying and pasting go through copiedNotes and copiedEvents, so what the user had copied
        // is held here and put back afterwards. Holding the references is enough, because
        // copySectionAt assigns new lists and does not change the old ones.
        const rt::Ref<rt::Array> keptNotes = s.copiedNotes, keptEvents = s.copiedEvents;
        // The offset counts backwards from the shown section: 1 is the one before it, -1 the one
        // after. No message is shown, not even when that section is empty.
        s.copySectionAt(rt::toInt32(rt::deref(s.sectionBlock_.offset).value), false);
        s.pasteIntoSection();
        s.copiedNotes = keptNotes;
        s.copiedEvents = keptEvents;
    }));
    copyLast->resize(80, 26);
    auto swap = rt::make<VorpaUIButton>(10, 212, "Swap Section", menuAction("swapSection", 0, [](ChartingState& s, auto) {
        s.swapSection();
    }));
    auto duet = rt::make<VorpaUIButton>(110, 212, "Duet Section", menuAction("duetSection", 0, [](ChartingState& s, auto) {
        s.duetSection();
    }));
    auto mirror = rt::make<VorpaUIButton>(210, 212, "Mirror Notes", menuAction("mirrorNotes", 0, [](ChartingState& s, auto) {
        s.mirrorSection();
    }));

    page.add(mustHitCheckBox.get());
    page.add(gfSectionCheckBox.get());
    page.add(altAnimSectionCheckBox.get());
    page.add(caption(beatsPerSecStepper->x, beatsPerSecStepper->y, 100, "Beats per Section:").get());
    page.add(changeBpmCheckBox.get());
    page.add(changeBpmStepper.get());
    page.add(beatsPerSecStepper.get());
    page.add(copy.get());
    page.add(paste.get());
    page.add(clear.get());
    page.add(notesBox.get());
    page.add(eventsBox.get());
    page.add(copyLast.get());
    page.add(offsetStepper.get());
    page.add(swap.get());
    page.add(duet.get());
    page.add(mirror.get());
}

// Tells whether the block actions should touch events (true) or notes (false). Until addSectionTab
// has made the boxes, both kinds count as unticked.
bool ChartingState::sectionKindChecked(bool events) const {
    const rt::Ref<VorpaUICheckBox>& box = events ? sectionBlock_.events : sectionBlock_.notes;
    return box && box->checked;
}

// Copies the ticked kinds of the section `offset` places before the shown one, with times counted
// from that section's start. In a section from 2000 to 4000, a note at 2500 is stored as 500. The
// list of an unticked kind stays as it was.
void ChartingState::copySectionAt(int32_t offset, bool showMessage) {
    const int32_t source = curSec - offset;
    const double start = sectionStart(source), end = sectionStart(source + 1);
    const auto copyRange = [&](const rt::Ref<rt::Array>& sprites, bool ofEvents, int32_t& counted) {
        auto copies = rt::make<rt::Array>();
        for (const rt::Value& entry : rt::deref(sprites).items) {
            const MetaNote* sprite = entry.as<MetaNote>();
            // The start belongs to the section and the end does not, so a note exactly on a
            // boundary is copied with the later section only.
            if (!sprite || sprite->strumTime < start || sprite->strumTime >= end) continue;
            if (const rt::Ref<rt::Array> row = makeNoteDataCopy(sprite->songData, ofEvents)) {
                row->set(0, rt::Value(sprite->strumTime - start));
                copies->push(rt::Value(row));
                ++counted;
            }
        }
        return copies;
    };
    int32_t notesCopied = 0, eventsCopied = 0;
    if (sectionKindChecked(false)) copiedNotes = copyRange(notes, false, notesCopied);
    if (sectionKindChecked(true)) copiedEvents = copyRange(events, true, eventsCopied);
    if (!showMessage) return;
    // By now a ticked kind's list has already been replaced, so copying an empty section also
    // empties what was copied before.
    if (notesCopied == 0 && eventsCopied == 0) {
        showOutput("Nothing to copy!", true);
        return;
    }
    std::string message;
    if (notesCopied > 0) message = "Notes Copied: " + std::to_string(notesCopied);
    if (eventsCopied > 0) {
        if (!message.empty()) message += "\n";
        message += "Events Copied: " + std::to_string(eventsCopied);
    }
    showOutput(message);
}

void ChartingState::pasteIntoSection() {
    pasteCopiedNotesToSection(sectionKindChecked(false), sectionKindChecked(true), true);
}

// Removes the ticked kinds among the sprites now in curRenderedNotes, and records them in a single
// undo step.
void ChartingState::clearSection() {
    const bool ofNotes = sectionKindChecked(false), ofEvents = sectionKindChecked(true);
    const std::vector<rt::Value> shown = rt::deref(rt::deref(curRenderedNotes).members).items;
    auto clearedNotes = rt::make<rt::Array>();
    auto clearedEvents = rt::make<rt::Array>();
    for (const rt::Value& member : shown) {
        const MetaNote* sprite = member.as<MetaNote>();
        if (!sprite || !(sprite->isEvent ? ofEvents : ofNotes)) continue;
        (sprite->isEvent ? clearedEvents : clearedNotes)->push(member);
    }
    // The section's sprites leave the selection, the kept ones too.
    chartsprites::removeEach(rt::deref(selectedNotes), shown);
    for (const rt::Value& member : shown) chartsprites::clearSelectionLook(chartsprites::sprite(member));
    // Nothing of a ticked kind was shown: the notes are reloaded, but no undo step is added for a
    // change that did not happen.
    if (clearedNotes->length() == 0 && clearedEvents->length() == 0) return softReloadNotes(true);
    actionRemoveNotes(clearedNotes, clearedEvents);
    // The step holds the removed sprites themselves, not copies of their chart entries.
    auto data = rt::make<rt::Record>();
    data->set("notes", rt::Value(clearedNotes));
    data->set("events", rt::Value(clearedEvents));
    addUndoAction("Delete Note", rt::Value(data), "Clear Section");
}

// The note sprites of the shown section, without event markers. The result holds its own
// references, so a caller can change the rendered group while it walks the list.
std::vector<rt::Ref<MetaNote>> ChartingState::shownNotes() const {
    std::vector<rt::Ref<MetaNote>> found;
    for (const rt::Value& member : rt::deref(rt::deref(curRenderedNotes).members).items)
        if (MetaNote* sprite = member.as<MetaNote>(); sprite && !sprite->isEvent) found.emplace_back(sprite);
    return found;
}

void ChartingState::swapSection() {
    const int32_t lanes = GRID_COLUMNS_PER_PLAYER * GRID_PLAYERS;
    relaneSection("Swap Section", [lanes](const MetaNote& note) {
        // Moves a note one half to the right, and from the last half round to the first. With 4
        // columns and 2 players, lane 1 becomes 5, while lane 6 becomes 10 and wraps to 2.
        const int32_t lane = laneOf(note) + GRID_COLUMNS_PER_PLAYER;
        return lane >= lanes ? lane - lanes : lane;
    });
}

void ChartingState::relaneSection(const std::string& name, const std::function<int32_t(const MetaNote&)>& laneFor) {
    // Each note is replaced by a new sprite on the same chart entry in its new lane, so that the
    // step can put the old sprites, and with them the old lanes, back.
    auto original = rt::make<rt::Array>();
    auto moved = rt::make<rt::Array>();
    for (const rt::Ref<MetaNote>& note : shownNotes()) {
        if (!note->songData) continue;
        // Worked out before the new sprite changes its lane: both sprites share one chart entry,
        // and laneOf reads the lane from there.
        const int32_t lane = laneFor(*note);
        const rt::Ref<MetaNote> copy = createNote(note->songData, curSec);
        copy->changeNoteData(lane);
        positionNoteXByData(copy.get());
        original->push(rt::Value(note));
        moved->push(rt::Value(copy));
    }
    // With no notes to move, the selection stays and no undo step is added.
    if (original->length() == 0) return;
    actionRemoveNotes(original, nullptr);
    actionPushNotes(moved, nullptr);
    // The selection may still hold sprites that have just been replaced, so it is emptied.
    resetSelectedNotes();
    auto data = rt::make<rt::Record>();
    data->set("originalNotes", rt::Value(original));
    data->set("movedNotes", rt::Value(moved));
    addUndoAction("Move Note", rt::Value(data), name);
}

// Copies the shown notes of one half into every other half, at the same times and columns. Notes
// in more than one half are refused before anything is added.
void ChartingState::duetSection() {
    const std::vector<rt::Ref<MetaNote>> shown = shownNotes();
    // At least 1, because it is used as a divisor.
    const int32_t columns = std::max(1, GRID_COLUMNS_PER_PLAYER);
    int32_t side = -1;
    for (const rt::Ref<MetaNote>& note : shown) {
        const int32_t s = static_cast<int32_t>(std::floor(double(laneOf(*note)) / columns));
        // -1 means no note has been seen yet; the first note decides the side that the others must
        // share.
        if (side < 0) side = s;
        else if (s != side) {
            showOutput("You cannot press this button with notes on more than one side.", true);
            return;
        }
    }
    auto added = rt::make<rt::Array>();
    for (const rt::Ref<MetaNote>& note : shown) {
        for (int32_t half = 0; half < GRID_PLAYERS; ++half) {
            if (half == side) continue;
            // Unlike in relaneSection, each copy is a note of its own, so it needs its own entry.
            // Writing the lane into the shared one would move the source note too.
            auto row = rt::make<rt::Array>(rt::deref(note->songData).items);
            // The first lane of the target half plus the note's column: with 4 columns, column 2
            // copied to half 1 lands in lane 6.
            row->set(1, rt::Value(half * GRID_COLUMNS_PER_PLAYER + note->noteData));
            const rt::Ref<MetaNote> copy = createNote(row, curSec);
            rt::deref(notes).push(rt::Value(copy));
            added->push(rt::Value(copy));
        }
    }
    // The copies were pushed at the end of the list, so it has to be brought back into time order.
    chartsprites::sortByTime(rt::deref(notes));
    softReloadNotes(true);
    auto data = rt::make<rt::Record>();
    data->set("notes", rt::Value(added));
    addUndoAction("Add Note", rt::Value(data), "Duet Section");
}

void ChartingState::mirrorSection() {
    const int32_t columns = std::max(1, GRID_COLUMNS_PER_PLAYER);
    relaneSection("Mirror Notes", [columns](const MetaNote& note) {
        const int32_t half = static_cast<int32_t>(std::floor(double(laneOf(note)) / columns));
        // Reverses the columns inside the note's own half. With 4 columns, lane 5 is column 1 of
        // half 1 and goes to 8 - 1 - 1 = 6; lane 4 goes to 7.
        return (half + 1) * GRID_COLUMNS_PER_PLAYER - note.noteData - 1;
    });
}
