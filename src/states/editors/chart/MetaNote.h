#pragma once

#include <cstdint>

#include "objects/Note.h"
#include "orb/OrbSprite.h"
#include "orb/text/OrbText.h"
#include "runtime/Array.h"
#include "runtime/Maps.h"

// The chart editor's sprite of one note. It holds the note's very entry of the chart
// ([time, lane, sustain, type]) in `songData` and writes every change of time, lane or sustain
// through to it, so the chart follows every edit made through the sprite. The sustain shows as a
// thin white bar hanging from the head's centre, the note type as a small shared number label.
// The editor state places the sprite on the grid; the sprite only sizes its head, tail and label.
class MetaNote : public Note {
    RT_CLASS(MetaNote);

public:
    MetaNote(double time, int32_t data, rt::Ref<rt::Array> songData);
    explicit MetaNote(rt::NoInit);

    // One label per type number, shared by every note of that number; emptied by the editor.
    static rt::Ref<rt::IntMap> noteTypeTexts;

    bool isEvent = false;
    // The chart lane over both sides, 0 to 7 (-1 for an event marker).
    int32_t chartNoteData = 0;
    rt::Ref<rt::Array> songData;
    // The tail bar, made on the first positive sustain; owned.
    rt::Ref<OrbSprite> sustainSprite;
    // Grid y of the note's row before the head is centred in it.
    double chartY = 0;
    // The zoom the tail was last sized for; -1 while never sized.
    double _lastZoom = -1;
    // The label in use; belongs to `noteTypeTexts`.
    rt::Ref<OrbText> _noteTypeText;

    bool get_hasSustain() const;

    void changeNoteData(int32_t v);
    void setStrumTime(double v);
    // Snaps the length to half steps of `crochet` (the section's step in ms), caps it at 128
    // steps, writes it to the entry and sizes the tail for the zoom.
    virtual void setSustainLength(double length, double crochet, double zoom = 1);
    void updateSustainToZoom(double crochet, double zoom = 1);
    void updateSustainToStepCrochet(double crochet);
    rt::Ref<OrbText> findNoteTypeText(int32_t num);

    void draw() override;
    void destroy() override;
};
