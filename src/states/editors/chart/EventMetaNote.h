#pragma once

#include "orb/text/OrbText.h"
#include "runtime/Array.h"
#include "states/editors/chart/MetaNote.h"

// The chart editor's marker of one entry of the chart's event list: every event that fires at
// one time. It shows the event icon in the event column and a right-aligned label naming the
// event and its values, or counting the events. It never has a sustain.
//
// A label drawn for the first time takes the picture of a label not drawn since an earlier
// frame, when one of the same size is there, rather than making its own: the labels of a
// chart hold about as many pictures as are shown at once, and scrolling on to new events draws
// them without making pictures.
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
    ~EventMetaNote() override;

private:
    // Before the label is drawn anew, the picture of the label drawn longest ago that fits it,
    // when its own does not.
    void takeAPicture(int32_t now);
    // Stops offering the label's picture.
    void leavePictured();
    // When the label was last drawn (the game's ticks), for the choice of a picture to take.
    int32_t labelDrawnAt_ = 0;
};
