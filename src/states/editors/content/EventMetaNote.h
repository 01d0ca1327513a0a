#pragma once

#include "orb/text/OrbText.h"
#include "runtime/Array.h"
#include "states/editors/content/MetaNote.h"

// The chart editor's marker of one entry of the chart's event list: every event that fires at
// one time. It shows the event icon in the event column and a right-aligned label naming the
// event and its values, or counting the events. It never has a sustain.
class EventMetaNote : public MetaNote {
    RT_CLASS(EventMetaNote);

public:
    // `songData` is the chart's entry [time, events].
    EventMetaNote(double time, rt::Ref<rt::Array> songData);
    explicit EventMetaNote(rt::NoInit);

    // The label; its x is placed by the editor, its y follows the marker on every draw.
    rt::Ref<OrbText> eventText;
    // The entry's list of [name, value 1, value 2].
    rt::Ref<rt::Array> events;

    // Rebuilds the label from `events` and the time.
    void updateEventText();
    void setSustainLength(double length, double crochet, double zoom = 1) override;
    void draw() override;
    void destroy() override;
};
