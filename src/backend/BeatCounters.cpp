#include "backend/BeatCounters.h"

#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "runtime/Numbers.h"
#include "states/PlayState.h"

namespace {

// Whole steps of a section of that many beats, halves rounded up.
int32_t stepsOf(double beats) { return rt::toInt32(std::floor(4 * beats + 0.5)); }

// The most sections one forward update crosses: more than a song has (a thousand 4-beat
// sections last over an hour at 60 BPM). A step far past the song (one a script set) is caught
// up over later updates instead of holding the frame.
constexpr int32_t kMaxSectionsPerUpdate = 1000;

}  // namespace

void BeatCounters::stepHit() {
    if (curStep % 4 == 0) beatHit();
}

double BeatCounters::getBeatsOnSection() const { return Conductor::getSectionBeats(PlayState::SONG, curSection); }

void BeatCounters::updateCurStep() {
    const rt::Ref<TempoChange> change = Conductor::getBPMFromSeconds(Conductor::songPosition);
    const double shift =
        ((Conductor::songPosition - ClientPrefs::data->noteOffset) - change->songTime) / change->stepCrochet;
    curDecStep = change->stepTime + shift;
    curStep = change->stepTime + rt::toInt32(std::floor(shift));
}

void BeatCounters::updateBeat() {
    curBeat = rt::toInt32(std::floor(curStep * 0.25));
    curDecBeat = curDecStep * 0.25;
}

void BeatCounters::updateSection() {
    if (stepsToDo < 1) stepsToDo = stepsOf(getBeatsOnSection());
    for (int32_t crossed = 0; curStep >= stepsToDo && crossed < kMaxSectionsPerUpdate; ++crossed) {
        curSection = rt::saturatingAdd(curSection, 1);
        stepsToDo = rt::saturatingAdd(stepsToDo, stepsOf(getBeatsOnSection()));
        sectionHit();
    }
}

void BeatCounters::rollbackSection() {
    if (curStep < 0) return;
    const int32_t lastSection = curSection;
    curSection = 0;
    stepsToDo = 0;
    static const rt::Name notes("notes");
    if (const rt::Array* sections = rt::getField(PlayState::SONG, notes).asArray()) {
        for (int32_t i = 0; i < sections->length(); ++i) {
            if (sections->get(i).isNull()) continue;
            stepsToDo = rt::saturatingAdd(stepsToDo, stepsOf(getBeatsOnSection()));
            if (stepsToDo > curStep) break;
            ++curSection;
        }
    }
    if (curSection > lastSection) sectionHit();
}

void BeatCounters::followSongPosition() {
    const int32_t oldStep = curStep;
    updateCurStep();
    updateBeat();
    if (curStep == oldStep) return;
    if (curStep > 0) stepHit();
    if (PlayState::SONG.isNull()) return;
    if (oldStep < curStep) updateSection();
    else rollbackSection();
}
