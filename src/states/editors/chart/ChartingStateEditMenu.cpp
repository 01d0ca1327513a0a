// The Edit menu: undo and redo, selecting the shown section, locking the event column, the
// autosave settings, and emptying the chart of its notes or its events.
#include "backend/GameLog.h"
#include "runtime/Numbers.h"
#include "states/editors/chart/ChartingState.h"
#include "states/editors/content/BasePrompt.h"
#include "states/editors/content/Prompt.h"

namespace {

// Fills the Edit menu and carries out its selection, autosave and clearing commands. Commands that
// change the selection or empty a list hand addUndoAction a record of what was there, using copies
// of the list made here; the entries themselves are shared, not cloned. The lockedEvents flag set
// by toggleLockedEvents also decides what selectAllInSection may pick. Clearing passes through
// askUnlessIgnored before clearAll replaces the list, and the autosave popup writes its choices
// both to the editor's fields and to its save data.
rt::Ref<rt::Array> copyOf(const rt::Array& list) { return rt::make<rt::Array>(list.items); }

}  // namespace

void ChartingState::addEditTab() {
    VorpaUIBox& box = rt::deref(upperBox);
    menuItem(box, "Edit", 1, "  Undo", [](ChartingState& s, auto) { s.undo(); });
    menuItem(box, "Edit", 21, "  Redo", [](ChartingState& s, auto) { s.redo(); });
    menuItem(box, "Edit", 42, "  Select All", [](ChartingState& s, auto) { s.selectAllInSection(); });
    // Offset of the last item placed so far; the items below are positioned from it. With the
    // event column, autosave sits at 84 and the clearing items at 105 and 125; without it,
    // autosave is at 63 and clearing notes at 84.
    double m = 42;
    if (SHOW_EVENT_COLUMN) {
        m = 63;
        // Kept so that toggleLockedEvents can change the label; it stays unset when there is no
        // event column.
        lockEventsItem_ = menuItem(box, "Edit", 63, "  Lock Events", [](ChartingState& s, auto) { s.toggleLockedEvents(); });
    }
    menuItem(box, "Edit", m + 21, "  Autosave Settings...", [](ChartingState& s, auto) { s.openAutosaveSettings(); });
    const auto clearing = [](VorpaUIButton& item) {
        rt::Record& style = rt::deref(item.normalStyle);
        // The casts keep the 32-bit colour pattern in a signed value: 0xFFFF0000 is stored as
        // -65536.
        style.set("bgColor", rt::Value(static_cast<int32_t>(0xFFFF0000)));
        style.set("textColor", rt::Value(static_cast<int32_t>(0xFFFFFFFF)));
    };
    clearing(*menuItem(box, "Edit", m + 42, "  Clear All Notes", [](ChartingState& s, auto) {
        s.askUnlessIgnored("Delete all Notes in the song?", [](ChartingState& s) { s.clearAll(false); });
    }));
    if (SHOW_EVENT_COLUMN)
        clearing(*menuItem(box, "Edit", m + 62, "  Clear All Events", [](ChartingState& s, auto) {
            s.askUnlessIgnored("Delete all Events in the song?", [](ChartingState& s) { s.clearAll(true); });
        }));
}

void ChartingState::selectAllInSection() {
    // The selection is replaced by a new array below, not emptied, so this reference still holds
    // the earlier picks for undo.
    const rt::Ref<rt::Array> old = selectedNotes;
    auto selection = rt::make<rt::Array>();
    for (const rt::Value& member : rt::deref(rt::deref(curRenderedNotes).members).items) {
        const MetaNote* sprite = member.as<MetaNote>();
        // Rendered members that are not notes are passed over, and event markers too while events
        // are locked.
        if (!sprite || (lockedEvents && sprite->isEvent)) continue;
        selection->push(member);
    }
    selectedNotes = selection;
    auto data = rt::make<rt::Record>();
    data->set("old", rt::Value(old));
    // A copy, because the live selection can be edited in place, as removeSelectedEvent does, and
    // the undo step must not change with it.
    data->set("current", rt::Value(copyOf(*selection)));
    addUndoAction("Select Note", rt::Value(data));
    onSelectNote();
    GameLog::trace("Notes selected: " + std::to_string(selection->length()));
}

void ChartingState::toggleLockedEvents() {
    lockedEvents = !lockedEvents;
    // The label names what the next click does, so it reads "Unlock" while events are locked.
    if (lockEventsItem_) lockEventsItem_->set_label(lockedEvents ? "  Unlock Events" : "  Lock Events");
    rt::deref(eventLockOverlay).set_visible(lockedEvents);
    // Drops event markers from the selection but keeps the notes; with nothing selected, no undo
    // step is added.
    if (selectedNotes && selectedNotes->length() > 0) {
        const rt::Ref<rt::Array> old = selectedNotes;
        auto kept = rt::make<rt::Array>();
        for (const rt::Value& entry : old->items) {
            const MetaNote* sprite = entry.as<MetaNote>();
            if (sprite && !sprite->isEvent) kept->push(entry);
        }
        resetSelectedNotes();
        // Assigned after resetSelectedNotes, which acts on the outgoing selection.
        selectedNotes = kept;
        auto data = rt::make<rt::Record>();
        data->set("old", rt::Value(old));
        data->set("current", rt::Value(copyOf(*kept)));
        addUndoAction("Select Note", rt::Value(data));
        // Runs only when a single note is left: two notes and a marker leave two, so it is
        // skipped.
        if (kept->length() == 1) onSelectNote();
    }
    softReloadNotes(false);
}

void ChartingState::openAutosaveSettings() {
    closeMenu();
    openSubState(rt::make<BasePrompt>(400, 160, "Autosave Settings", popup("autosaveSettings", [](ChartingState& s, BasePrompt& prompt) {
        s.addCloseButton(prompt);
        OrbSprite& bg = rt::deref(prompt.bg);
        // Identifies this popup to the handlers. They hold raw pointers to its widgets, which do
        // not keep them alive, so popupShows must be asked before a pointer is used.
        const BasePrompt* shown = &prompt;

        // The stepper starts at 1 because 0 means autosave is off; that state is shown by the
        // unticked box instead.
        auto interval = rt::make<VorpaUINumericStepper>(bg.x + 50, bg.y + 90, 1, s.autoSaveCap, 1, 30, 0);
        auto enabled = rt::make<VorpaUICheckBox>(interval->x + 80, interval->y, "Enabled", 60);
        enabled->set_checked(s.autoSaveCap >= 1);
        auto limit = rt::make<VorpaUINumericStepper>(enabled->x + 140, enabled->y, 1, s.backupLimit, 0, 50, 0);

        VorpaUINumericStepper* intervalField = interval.get();
        VorpaUICheckBox* enabledBox = enabled.get();
        const VorpaUINumericStepper* limitField = limit.get();
        interval->onValueChange = s.menuAction("autoSaveInterval", 0, [=](ChartingState& s, auto) {
            if (!s.popupShows(shown, intervalField) || !s.popupShows(shown, enabledBox)) return;
            s.autoSaveTime = 0;
            // Changing the interval also turns autosave on, so the box is ticked to match the new
            // cap.
            enabledBox->set_checked(true);
            s.setAutoSaveCap(rt::toInt32(intervalField->value));
        });
        enabled->onClick = s.menuAction("autoSaveEnabled", 0, [=](ChartingState& s, auto) {
            if (!s.popupShows(shown, intervalField) || !s.popupShows(shown, enabledBox)) return;
            s.autoSaveTime = 0;
            // Ticking the box takes up the interval on show: with 5 in the stepper the cap becomes
            // 5, and unticking makes it 0.
            s.setAutoSaveCap(enabledBox->checked ? rt::toInt32(intervalField->value) : 0);
        });
        // A new file limit leaves "Enabled" as it is, so the box keeps telling whether autosaves run.
        limit->onValueChange = s.menuAction("backupLimit", 0, [=](ChartingState& s, auto) {
            if (!s.popupShows(shown, limitField)) return;
            s.autoSaveTime = 0;
            s.backupLimit = rt::toInt32(limitField->value);
            rt::setField(rt::deref(s.chartEditorSave).get_data(), "backupLimit", rt::Value(s.backupLimit));
        });

        s.addToPopup(prompt, caption(interval->x, interval->y, 100, "Time (in minutes):").get());
        s.addToPopup(prompt, caption(limit->x, limit->y, 100, "File Limit:").get());
        s.addToPopup(prompt, enabled.get());
        s.addToPopup(prompt, interval.get());
        s.addToPopup(prompt, limit.get());
    })));
}

// Takes the interval in minutes, or 0 for off, and keeps the field and the saved "autoSave" value
// equal.
void ChartingState::setAutoSaveCap(int32_t minutes) {
    autoSaveCap = minutes;
    rt::setField(rt::deref(chartEditorSave).get_data(), "autoSave", rt::Value(minutes));
}

// Runs the action at once when the ignore-progress box exists and is ticked; otherwise the action
// waits in the prompt's accept handler. It is captured by value because this call returns before
// the user answers.
void ChartingState::askUnlessIgnored(const std::string& question, std::function<void(ChartingState&)> action) {
    if (ignoreProgressCheckBox && ignoreProgressCheckBox->checked) {
        action(*this);
        return;
    }
    openSubState(rt::make<Prompt>(question, menuAction("accept", 0, [action](ChartingState& s, auto) { action(s); })));
}

void ChartingState::clearAll(bool ofEvents) {
    // Done first, so that the selection does not go on naming entries that are about to leave the
    // chart.
    resetSelectedNotes();
    // A reference to the member itself, so the assignment further down replaces the chart's own
    // list.
    rt::Ref<rt::Array>& list = ofEvents ? events : notes;
    auto data = rt::make<rt::Record>();
    // Must be copied before the list is replaced; this record is what undo has to restore the
    // entries from.
    data->set(ofEvents ? "events" : "notes", rt::Value(copyOf(rt::deref(list))));
    addUndoAction("Delete Note", rt::Value(data), ofEvents ? "Clear All Events" : "Clear All Notes");
    list = rt::make<rt::Array>();
    // Comes last, so that the section is built from the emptied list.
    loadSection();
}
