/*
 * Keeps the editor's input fields in step with the list of selected notes, and empties that list.
 * onSelectNote reads selectedNotes and fills the fields for one note or for several, handing a
 * single event marker to updateSelectedEventText. A marker can hold several events, and
 * curEventSelected picks the one shown. Code that changes selectedNotes has to call onSelectNote
 * afterwards, as resetSelectedNotes does, or the fields keep showing the earlier selection.
 */
#include <algorithm>
#include <cmath>

#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "platform/geom/ColorTransformObject.h"
#include "runtime/Error.h"
#include "states/editors/chart/ChartingState.h"

namespace {

// The selection highlight: the colour channels of the sprite scaled by `m`, alpha untouched.
void shade(OrbSprite& sprite, double m) {
    if (!sprite.colorTransform) return;
    sprite.colorTransform->redMultiplier = m;
    sprite.colorTransform->greenMultiplier = m;
    sprite.colorTransform->blueMultiplier = m;
    // Going back to 1 does not simply switch the transform off: a sprite that is tinted or partly
    // transparent still needs it.
    sprite.useColorTransform = m != 1 || sprite.alpha != 1 || sprite.color != 0xFFFFFF;
    sprite.dirty = true;
}

// Index of the first entry equal to the text, or -1 for no list, no text or no match. Entries that
// are not strings are passed over.
int32_t indexOfText(const rt::Ref<rt::Array>& list, const std::optional<std::string>& text) {
    if (!list) return -1;
    for (int32_t i = 0; i < list->length(); ++i)
        if (list->get(i).isString() && text && list->get(i).toString() == *text) return i;
    return -1;
}

}  // namespace

void ChartingState::resetSelectedNotes() {
    for (const rt::Value& item : rt::deref(selectedNotes).items) {
        MetaNote* note = item.as<MetaNote>();
        if (!note || !note->exists) continue;
        shade(*note, 1);
        if (note->animation)
            if (const rt::Ref<OrbAnimation> anim = note->animation->get_curAnim()) anim->set_curFrame(0);
    }
    // A new list, so whoever still holds the old one keeps its contents. It is assigned before
    // onSelectNote, which then counts zero notes and leaves the fields alone.
    selectedNotes = rt::make<rt::Array>();
    onSelectNote();
    forceDataUpdate = true;
}

void ChartingState::onSelectNote() {
    const int32_t count = selectedNotes ? rt::deref(selectedNotes).length() : 0;
    if (count == 1) {
        if (MetaNote* note = rt::deref(selectedNotes).get(0).as<MetaNote>()) {
            if (strumTimeStepper) strumTimeStepper->set_value(note->strumTime);
            if (note->isEvent) {
                updateSelectedEventText();
            } else {
                if (susLengthStepper) susLengthStepper->set_value(note->sustainLength);
                susLengthLastVal = note->sustainLength;
                // A type that is not in the list gives -1, which is raised to 0, so the first
                // entry is shown.
                if (noteTypeDropDown)
                    noteTypeDropDown->set_selectedIndex(std::max(0, indexOfText(noteTypes, note->noteType)));
            }
        }
    } else if (count > 1) {
        // For several notes the length field starts from 0, and its minimum drops to minus its
        // maximum so that negative amounts can be entered.
        if (susLengthStepper) {
            susLengthStepper->set_min(-susLengthStepper->max);
            susLengthStepper->set_value(0);
        }
        susLengthLastVal = 0;
        if (MetaNote* first = rt::deref(selectedNotes).get(0).as<MetaNote>(); first && strumTimeStepper)
            strumTimeStepper->set_value(first->strumTime);
        // The selected notes may differ in these, so the fields are blanked; only the time is
        // taken from the first note.
        if (noteTypeDropDown) noteTypeDropDown->set_selectedLabel("");
        if (eventDropDown) eventDropDown->set_selectedLabel("");
        if (value1InputText) value1InputText->set_text("");
        if (value2InputText) value2InputText->set_text("");
    }
    forceDataUpdate = true;
}

void ChartingState::updateSelectedEventText() {
    EventMetaNote* marker =
        selectedNotes && rt::deref(selectedNotes).length() == 1 ? rt::deref(selectedNotes).get(0).as<EventMetaNote>() : nullptr;
    // Without exactly one event marker selected, only the label is hidden; the other fields keep
    // their contents.
    if (!marker || !marker->isEvent) {
        if (selectedEventText) selectedEventText->set_visible(false);
        return;
    }
    const int32_t count = marker->events ? marker->events->length() : 0;
    // The lower bound first, so an empty list gives -1.
    curEventSelected = std::min(std::max(curEventSelected, 0), count - 1);
    // Shown counting from 1: index 2 of 3 events reads "3 / 3", and an empty marker, with index
    // -1, reads "0 / 0".
    if (selectedEventText) {
        selectedEventText->set_text("Selected Event: " + std::to_string(curEventSelected + 1) + " / " +
                                    std::to_string(count));
        selectedEventText->set_visible(true);
    }
    const rt::Array* event = count > 0 ? marker->events->get(curEventSelected).asArray() : nullptr;
    if (!event) return;
    const auto part = [event](int32_t i) {
        const rt::Value v = event->get(i);
        return v.isNull() ? std::string() : v.toString();
    };
    const std::string name = part(0);
    // An event name that is not in the list leaves the drop-down and description as they were,
    // while the two values are still filled in.
    if (eventsList && eventDropDown)
        for (int32_t i = 0; i < eventsList->length(); ++i) {
            const rt::Array* entry = eventsList->get(i).asArray();
            if (entry && entry->get(0).isString() && entry->get(0).toString() == name) {
                eventDropDown->set_selectedIndex(i);
                if (eventDescriptionText) eventDescriptionText->set_text(entry->get(1).toString());
                break;
            }
        }
    if (value1InputText) value1InputText->set_text(part(1));
    if (value2InputText) value2InputText->set_text(part(2));
}
