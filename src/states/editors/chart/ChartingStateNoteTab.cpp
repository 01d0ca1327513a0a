// The Note page: sustain length, hit time and note type of the selected notes. With several
// selected, length and time change relatively and a type applies to every selected note.
#include <algorithm>
#include <cmath>
#include <limits>

#include "backend/Conductor.h"
#include "backend/GameLog.h"
#include "backend/TextUtil.h"
#include "states/editors/chart/ChartingState.h"

// Builds the page's three controls and applies their edits to the selected notes. Each control's
// handler goes through chartEdit; the two steppers' handlers take the new value from the stepper
// itself, while the drop-down passes an index. Length and time are changed on the existing
// sprites. A new type instead rewrites the note's chart entry, builds another sprite from it and
// puts that sprite in place of the old one in the note list, the undo history and the selection.
void ChartingState::addNoteTab() {
    OrbTypedSpriteGroup& page = rt::deref(rt::deref(rt::deref(mainBox).getTab("Note")).menu);
    const double step = Conductor::stepCrochet;

    susLengthStepper = rt::make<VorpaUINumericStepper>(10, 25, step * 0.5, 0, 0, step * 128, 1, 80);
    susLengthStepper->onValueChange = chartEdit("sustainLength", 0, "Sustain Length", [](ChartingState& s, auto) { s.changeSustainLength(); });
    strumTimeStepper = rt::make<VorpaUINumericStepper>(10, 65, step, 0, -5000, std::numeric_limits<double>::infinity(), 3, 120);
    strumTimeStepper->onValueChange = chartEdit("strumTime", 0, "Note Hit Time", [](ChartingState& s, auto) { s.changeStrumTime(); });
    noteTypeDropDown = rt::make<VorpaUIDropDownMenu>(10, 105, rt::make<rt::Array>(),
                                                     chartEdit("noteType", 2, "Note Type", [](ChartingState& s, std::span<const rt::Value> args) {
        s.changeNoteType(args.empty() ? -1 : args[0].toInt());
    }), 150);

    page.add(caption(10, 25, 80, "Sustain length:").get());
    page.add(caption(10, 65, 100, "Note Hit time (ms):").get());
    page.add(caption(10, 105, 80, "Note Type:").get());
    page.add(susLengthStepper.get());
    page.add(strumTimeStepper.get());
    page.add(noteTypeDropDown.get());
}

void ChartingState::changeSustainLength() {
    VorpaUINumericStepper& stepper = rt::deref(susLengthStepper);
    const double half = Conductor::stepCrochet * 0.5;
    double length = stepper.value;
    GameLog::trace("half step: " + std::to_string(half) + ", sustain: " + std::to_string(length));
    // A zero or non-finite step length would make the division below meaningless, so the stepper's
    // value is then used unrounded.
    if (half > 0 && std::isfinite(half)) {
        // Rounds to the nearest half step: with a half step of 75, a length of 100 becomes 75 and
        // 120 becomes 150.
        length = half * std::floor(length / half + 0.5);
        stepper.set_value(length);
    }
    if (length == susLengthLastVal) return;
    const int32_t selected = selectedNotes ? selectedNotes->length() : 0;
    // Several notes are changed by the difference from the last value: going from 150 to 225 turns
    // a 300 sustain into 375.
    if (selected > 1) {
        for (const rt::Value& entry : selectedNotes->items)
            if (MetaNote* note = entry.as<MetaNote>())
                note->setSustainLength(length - susLengthLastVal + note->sustainLength, Conductor::stepCrochet, curZoom);
    } else if (selected == 1) {
        if (MetaNote* note = selectedNotes->get(0).as<MetaNote>())
            note->setSustainLength(length, Conductor::stepCrochet, curZoom);
    }
    // Kept even when nothing is selected, because the next relative change is measured from it.
    susLengthLastVal = length;
}

void ChartingState::changeStrumTime() {
    if (!selectedNotes || selectedNotes->length() == 0) return;
    const double time = rt::deref(strumTimeStepper).value;
    const MetaNote* first = selectedNotes->get(0).as<MetaNote>();
    // Read before the loop moves this note. The first note lands on the typed time and the others
    // keep their distance: notes at 1000 and 1250 with 1100 typed go to 1100 and 1350.
    const double from = first ? first->strumTime : 0;
    // The sprites are kept while they move, so that a callback of theirs cannot free them.
    const std::vector<rt::Value> selection = selectedNotes->items;
    for (const rt::Value& entry : selection) {
        MetaNote* note = entry.as<MetaNote>();
        if (!note) continue;
        // The lower bound is the stepper's own minimum, applied to each note separately.
        note->setStrumTime(std::max(-5000.0, note->strumTime - from + time));
        positionNoteYOnTime(note, curSec);
        if (auto* marker = dynamic_cast<EventMetaNote*>(note)) marker->updateEventText();
    }
    softReloadNotes();
}

void ChartingState::changeNoteType(int32_t index) {
    const rt::Value entry = noteTypes ? noteTypes->get(index) : rt::Value();
    const std::string name = entry.isNull() ? "" : TextUtil::trim(entry.toString());
    auto selection = rt::make<rt::Array>();
    const std::vector<rt::Value> selected = selectedNotes ? selectedNotes->items.values() : std::vector<rt::Value>{};
    for (const rt::Value& value : selected) {
        // This reference keeps the old sprite alive after its slot in the note list is
        // overwritten, until destroy() below. Event markers and sprites without an entry are
        // passed over.
        const rt::Ref<MetaNote> note(value.as<MetaNote>());
        if (!note || note->isEvent || !note->songData) continue;
        rt::Array& data = *note->songData;
        if (!name.empty()) {
            while (data.length() < 4) data.push(rt::Value());
            // The type is the fourth value, after time, lane and length, so a shorter entry is
            // first padded with nulls.
            data.set(3, rt::Value(name));
        } else if (data.length() > 3) {
            // The type's value leaves the entry, so the note is of the default type again.
            const rt::Value type = data.get(3);
            auto at = std::find(data.items.begin(), data.items.end(), type);
            if (at != data.items.end()) data.items.erase(at);
        }
        auto& all = rt::deref(notes).items;
        const auto slot = std::find(all.begin(), all.end(), value);
        if (slot == all.end()) continue;
        // The new sprite is made from the same entry object, so the chart's data stays where it is
        // and only the sprite changes.
        const rt::Ref<MetaNote> remade = createNote(note->songData, curSec);
        *slot = rt::Value(remade);
        // The history step is given both the old and the new sprite, before the old one is
        // destroyed.
        actionReplaceNotes(value, rt::Value(remade));
        selection->push(rt::Value(remade));
        note->destroy();
    }
    // The old selection names destroyed sprites, so it is replaced as a whole by the new ones.
    selectedNotes = selection;
    softReloadNotes();
}
