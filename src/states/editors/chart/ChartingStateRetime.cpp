// Re-timing after a change of tempo or of a section's length: every note keeps its fractional
// place inside the section it was in, so the chart's music stays where it was on the grid.

#include <algorithm>
#include <cmath>
#include <vector>

#include "backend/Conductor.h"
#include "backend/GameLog.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "states/PlayState.h"
#include "states/editors/chart/ChartSprites.h"
#include "states/editors/chart/ChartingState.h"

using chartsprites::tableAt;

namespace {

// Maps a time of one old section onto the same section after the change. A section that had no
// length leaves nothing to scale by: its notes keep their distance from its start.
double mapTime(double time, double oldStart, double oldNext, double newStart, double newNext) {
    const double oldSpan = oldNext - oldStart;
    if (oldSpan == 0 || !std::isfinite(oldSpan)) return newStart + (time - oldStart);
    return newStart + (newNext - newStart) / oldSpan * (time - oldStart);
}

// Failsafe of re-timing, when the new chart has fewer sections than the notes need: the notes
// from `from` on lie in sections that no longer exist and leave the chart. The edit's undo step
// keeps their sprites to put them back.
void dropNotesFrom(ChartingState& editor, int32_t from) {
    GameLog::trace("failsafe, cancel early and delete notes after this");
    const std::vector<rt::Value> lost(editor.notes->items.begin() + from, editor.notes->items.end());
    editor.notes->items.resize(static_cast<size_t>(from));
    const bool selectionChanged = chartsprites::removeEach(*editor.selectedNotes, lost) > 0;
    for (const rt::Value& v : lost) chartsprites::clearSelectionLook(chartsprites::sprite(v));
    if (selectionChanged) editor.onSelectNote();
    editor.loadSection();
}

}  // namespace

void ChartingState::adaptNotesToNewTimes(const rt::Ref<rt::Array>& oldTimes) {
    setSongPlaying(false);

    // The fraction of the shown section at the screen's vertical centre, before anything moves.
    double ratio = NAN;
    if (gridBg) ratio = (OrbG::height * 0.5 + scrollY - gridBg->y) / gridBg->height;

    chartsprites::sortByTime(*notes);
    _cacheSections();
    const rt::Ref<rt::Array> newTimes = cachedSectionTimes;
    const rt::Ref<rt::Array> before = oldTimes ? oldTimes : rt::make<rt::Array>();
    const int32_t oldCount = before->length();
    const int32_t newCount = newTimes ? newTimes->length() : 0;

    int32_t sec = 0;
    double oldStart = tableAt(before, 0), oldNext = tableAt(before, 1);
    double newStart = tableAt(newTimes, 0), newNext = tableAt(newTimes, 1);
    for (int32_t i = 0; i < notes->length(); ++i) {
        MetaNote* note = chartsprites::sprite(notes->get(i));
        if (!note || !(note->strumTime > 0) || !std::isfinite(note->strumTime)) continue;
        const double time = note->strumTime;
        while (sec + 2 < oldCount && time >= tableAt(before, sec + 1)) {
            ++sec;
            oldStart = tableAt(before, sec);
            oldNext = tableAt(before, sec + 1);
            newStart = tableAt(newTimes, sec);
            newNext = tableAt(newTimes, sec + 1);
            if (sec + 1 >= newCount) {
                dropNotesFrom(*this, i);
                return;
            }
        }
        const bool inRange = oldStart <= time && time < oldNext;
        double retimed = mapTime(time, oldStart, oldNext, newStart, newNext);
        if (inRange) retimed = std::clamp(retimed, std::min(newStart, newNext), std::max(newStart, newNext));
        note->setStrumTime(retimed);
        positionNoteYOnTime(note, sec);
        note->updateSustainToStepCrochet(tableAt(cachedSectionCrochets, sec) * 0.25);
    }

    // Events keep their times; their markers are placed again, each in the section that holds it
    // (never past the last section, which has no beat length to place by).
    const int32_t lastSection = std::max(0, (cachedSectionCrochets ? cachedSectionCrochets->length() : 0) - 1);
    for (const rt::Value& v : std::vector<rt::Value>(events->items))
        if (MetaNote* marker = chartsprites::sprite(v))
            positionNoteYOnTime(marker, std::min(chartsprites::sectionOfTime(newTimes, marker->strumTime), lastSection));

    // The playhead goes back to the same fraction of the shown section.
    ratio = std::clamp(ratio, 0.000001, 0.999999);
    double time = tableAt(newTimes, curSec) + ratio * (tableAt(newTimes, curSec + 1) - tableAt(newTimes, curSec));
    if (std::isnan(time)) {
        curSec = 0;
        time = 0;
    }
    const rt::Ref<OrbSound> music = OrbG::sound ? OrbG::sound->music : nullptr;
    if (music && time >= music->get_length()) {
        time = music->get_length() - 1;
        const rt::Array* sections = PlayState::SONG.isHeap() ? rt::getField(PlayState::SONG, "notes").asArray() : nullptr;
        curSec = (sections ? sections->length() : 0) - 1;
    }
    if (music) music->set_time(time);
    Conductor::songPosition = time;
    forceDataUpdate = true;
    loadSection();
}
