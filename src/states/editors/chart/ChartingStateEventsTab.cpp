// The Events page: edits the events of the selected event markers: the name from the list of
// known events (with its help text), the two values, adding and removing an event of a marker,
// and stepping through the events of a marker that holds several.
#include <algorithm>

#include "orb/math/OrbMath.h"
#include "states/editors/chart/ChartingState.h"

namespace {

// Builds the Events page and applies its edits to the selected markers. Each marker holds a list
// of events, each an array of name, first value and second value. chooseEvent and
// setSelectedEventValue work on one marker or several, while the buttons go through
// applyToSelectedEventMarker, which demands exactly one and refreshes the text afterwards. They
// share curEventSelected, the position within a single marker's list; with several markers
// selected, edits go to the last event of each instead.
rt::Ref<VorpaUIButton> squareButton(double x, const char* label, const rt::Value& onClick, int32_t background = 0) {
    auto button = rt::make<VorpaUIButton>(x, 25, label, onClick, 20, 20);
    if (background != 0) {
        rt::deref(button->normalStyle).set("bgColor", rt::Value(background));
        button->normalStyle->set("textColor", rt::Value(static_cast<int32_t>(0xFFFFFFFF)));
    }
    return button;
}

// The event list of a marker, with the event at `index` grown to hold element `element`.
rt::Array* eventAt(EventMetaNote& marker, int32_t index, int32_t element) {
    // Gives null for a missing list, an index outside it or an entry that is no array, so callers
    // test the result before writing. Otherwise missing slots are filled with empty text: asking
    // for element 2 of an event holding only a name adds two.
    rt::Array* list = marker.events.get();
    if (!list || index < 0 || index >= list->length()) return nullptr;
    rt::Array* event = list->get(index).asArray();
    if (!event) return nullptr;
    while (event->length() <= element) event->push(rt::Value(""));
    return event;
}

// A marker without a list counts as having no events.
int32_t eventCount(const EventMetaNote& marker) { return marker.events ? marker.events->length() : 0; }

}  // namespace

void ChartingState::addEventsTab() {
    OrbTypedSpriteGroup& page = rt::deref(rt::deref(rt::deref(mainBox).getTab("Events")).menu);

    eventDropDown = rt::make<VorpaUIDropDownMenu>(10, 25, rt::make<rt::Array>(),
                                                  chartEdit("eventChosen", 2, "Event", [](ChartingState& s, std::span<const rt::Value> args) {
        // The drop-down hands over the chosen position first, so this handler reads args[0], where
        // the value fields read args[1].
        s.chooseEvent(args.empty() ? -1 : args[0].toInt());
    }), 100);

    auto remove = squareButton(140, "-", chartEdit("removeEvent", 0, "Remove Event", [](ChartingState& s, auto) {
        s.applyToSelectedEventMarker([](ChartingState& s, EventMetaNote& marker) { s.removeSelectedEvent(marker); });
    }), static_cast<int32_t>(0xFFFF0000));
    auto add = squareButton(170, "+", chartEdit("addEvent", 0, "Add Event", [](ChartingState& s, auto) {
        s.applyToSelectedEventMarker([](ChartingState& s, EventMetaNote& marker) {
            // With nothing chosen the index may be negative; it is raised to 0, so the first known
            // event is used.
            const int32_t chosen = std::max(0, rt::deref(s.eventDropDown).selectedIndex);
            const rt::Array* pair = s.eventsList ? s.eventsList->get(chosen).asArray() : nullptr;
            // Known events are pairs of name and help text; without a pair the new event gets an
            // empty name.
            const rt::Value name = pair ? pair->get(0) : rt::Value("");
            if (!marker.events) return;
            // The order of name, value 1, value 2 must stay, because the edit handlers write to
            // slots 0, 1 and 2. The values are taken from what the text fields show now.
            marker.events->push(rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{
                name, rt::Value(rt::deref(s.value1InputText).text), rt::Value(rt::deref(s.value2InputText).text)})));
            // The marker's own label is built from its events, so it is refreshed after each
            // change to them.
            marker.updateEventText();
            ++s.curEventSelected;
        });
    }), static_cast<int32_t>(0xFF008000));
    const auto stepper = [this](const char* name, double x, const char* label, int32_t delta) {
        // Stepping moves only the position, not the chart's data, so it uses menuAction where the
        // editing buttons use chartEdit.
        return squareButton(x, label, menuAction(name, 0, [delta](ChartingState& s, auto) {
            s.applyToSelectedEventMarker([delta](ChartingState& s, EventMetaNote& marker) {
                const int32_t count = eventCount(marker);
                // Wraps at both ends: with three events, going back from 0 gives 2 and going on
                // from 2 gives 0. An empty marker is skipped, as it has no valid position.
                if (count > 0) s.curEventSelected = OrbMath::wrap(s.curEventSelected + delta, 0, count - 1);
            });
        }));
    };
    auto previous = stepper("previousEvent", 220, "<", -1);
    auto next = stepper("nextEvent", 250, ">", 1);

    selectedEventText = rt::make<OrbText>(150, 55, 150, "");
    selectedEventText->set_visible(false);
    value1InputText = rt::make<VorpaUIInputText>(10, 95, 120, "", 8);
    value1InputText->onChange = chartEdit("value1", 2, "Event Value 1", [](ChartingState& s, std::span<const rt::Value> args) {
        // The last argument is the slot in the event array; slot 0 holds the name, so the first
        // value is 1.
        s.setSelectedEventValue(args.size() > 1 ? args[1].toString() : "", 1);
    });
    value2InputText = rt::make<VorpaUIInputText>(160, 95, 120, "", 8);
    value2InputText->onChange = chartEdit("value2", 2, "Event Value 2", [](ChartingState& s, std::span<const rt::Value> args) {
        s.setSelectedEventValue(args.size() > 1 ? args[1].toString() : "", 2);
    });
    // The help text starts with that of the first default event, or empty if there are no
    // defaults.
    const rt::Array* firstEvent = defaultEvents ? defaultEvents->get(0).asArray() : nullptr;
    eventDescriptionText = rt::make<OrbText>(10, 135, 280, firstEvent ? firstEvent->get(1).toString() : "");

    page.add(caption(10, 25, 80, "Event:").get());
    page.add(caption(10, 95, 80, "Value 1:").get());
    page.add(caption(160, 95, 80, "Value 2:").get());
    page.add(remove.get());
    page.add(add.get());
    page.add(previous.get());
    page.add(next.get());
    page.add(selectedEventText.get());
    page.add(value1InputText.get());
    page.add(value2InputText.get());
    page.add(eventDescriptionText.get());
    // Added last so that its open list is drawn over the value fields and help text.
    page.add(eventDropDown.get());
}

// Shows the help text of the chosen event and writes its name into the selection. The help text
// changes even when nothing is selected; an index without a name and text pair changes nothing.
void ChartingState::chooseEvent(int32_t index) {
    const rt::Array* pair = eventsList ? eventsList->get(index).asArray() : nullptr;
    if (!pair) return;
    rt::deref(eventDescriptionText).set_text(pair->get(1).toString());
    const rt::Value name = pair->get(0);
    const int32_t selected = selectedNotes ? selectedNotes->length() : 0;
    if (selected > 1) {
        for (const rt::Value& entry : selectedNotes->items) {
            EventMetaNote* marker = entry.as<EventMetaNote>();
            // Plain notes in a mixed selection and markers without events are passed over, so the
            // others are still edited.
            if (!marker || eventCount(*marker) == 0) continue;
            // One position cannot suit several markers with lists of different lengths, so the
            // last event of each is renamed.
            if (rt::Array* event = eventAt(*marker, eventCount(*marker) - 1, 0)) event->set(0, name);
            marker->updateEventText();
        }
    } else if (selected == 1) {
        EventMetaNote* marker = selectedNotes->get(0).as<EventMetaNote>();
        if (!marker || eventCount(*marker) == 0) return;
        // The position may lie outside this marker's list, so it is clamped: with three events, 5
        // becomes 2 and -1 becomes 0. The count is known to be above zero here, which keeps the
        // upper bound valid.
        const int32_t at = std::clamp(curEventSelected, 0, eventCount(*marker) - 1);
        if (rt::Array* event = eventAt(*marker, at, 0)) event->set(0, name);
        marker->updateEventText();
    }
}

// Picks its targets as chooseEvent does, but writes slot 1 or 2. The names and the other value
// stay as they are.
void ChartingState::setSelectedEventValue(const std::string& text, int32_t index) {
    const int32_t selected = selectedNotes ? selectedNotes->length() : 0;
    if (selected > 1) {
        for (const rt::Value& entry : selectedNotes->items) {
            EventMetaNote* marker = entry.as<EventMetaNote>();
            if (!marker || eventCount(*marker) == 0) continue;
            if (rt::Array* event = eventAt(*marker, eventCount(*marker) - 1, index)) event->set(index, rt::Value(text));
            marker->updateEventText();
        }
    } else if (selected == 1) {
        EventMetaNote* marker = selectedNotes->get(0).as<EventMetaNote>();
        if (!marker || eventCount(*marker) == 0) return;
        const int32_t at = std::clamp(curEventSelected, 0, eventCount(*marker) - 1);
        // Passing index as the element makes eventAt add the slot first if the event is too short
        // to hold it.
        if (rt::Array* event = eventAt(*marker, at, index)) event->set(index, rt::Value(text));
        marker->updateEventText();
    }
}

// Gate for the page's buttons: it runs the action only for a selection of exactly one entry that
// is an event marker, and otherwise tells the user why nothing happened.
void ChartingState::applyToSelectedEventMarker(const std::function<void(ChartingState&, EventMetaNote&)>& action) {
    const int32_t selected = selectedNotes ? selectedNotes->length() : 0;
    if (selected != 1) {
        showOutput("You must select a single event to press this button.", true);
        return;
    }
    // Holds its own reference, because removeSelectedEvent can take the marker out of the
    // selection, the chart and the display while the action still uses it.
    const rt::Ref<EventMetaNote> marker(selectedNotes->get(0).as<EventMetaNote>());
    if (!marker) {
        showOutput("Note selected must be an Event!", true);
        return;
    }
    action(*this, *marker);
    // Runs after the action, since that may have changed the position or the number of events.
    updateSelectedEventText();
}

// Removes one event while the marker holds several; when the last one goes, the whole marker goes
// with it, so no empty marker is left behind.
void ChartingState::removeSelectedEvent(EventMetaNote& marker) {
    if (eventCount(marker) > 1) {
        rt::Array& list = *marker.events;
        // erase needs a position inside the list, so one outside it is reported and nothing is
        // removed.
        if (curEventSelected < 0 || curEventSelected >= list.length()) {
            showOutput("No event is selected when you deleted it?? Weird.", true);
            return;
        }
        list.items.erase(list.items.begin() + curEventSelected);
        marker.updateEventText();
        --curEventSelected;
        return;
    }
    // Wraps the marker as a value so that it can be compared with list entries and kept in the
    // undo record.
    const rt::Value sprite(&marker);
    // Both lists are edited in place, and either may be null. Leaving the marker in the selection
    // would let later edits reach an event that is no longer in the chart.
    for (rt::Array* list : {selectedNotes.get(), events.get()})
        if (list) list->items.erase(std::remove(list->items.begin(), list->items.end(), sprite), list->items.end());
    rt::deref(curRenderedNotes).remove(&marker, true);
    auto data = rt::make<rt::Record>();
    // Stored under "events", the key clearAll uses for markers, as a list of one. The record keeps
    // the marker itself, with its remaining data, for undo.
    data->set("events", rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{sprite})));
    addUndoAction("Delete Note", rt::Value(data), "Delete Event");
}
