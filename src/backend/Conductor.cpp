/*
 * Keeps the current tempo and converts between milliseconds, steps and beats. mapBPMChanges walks
 * a chart's sections and stores where each new tempo starts; lastChange scans that list, and the
 * conversions measure from the entry it returns. Before the first entry they count from step 0 at
 * the tempo last given to set_bpm, so a song needs both its tempo set and its chart mapped.
 * set_bpm leaves the list alone, so entries of an earlier chart stay in force until the next
 * mapping.
 */
#include "backend/Conductor.h"

#include <cmath>

#include "backend/Rating.h"
#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"

double Conductor::bpm = 100;
// Each of these initialisers reads the value defined above it, so the order matters: 100 beats a
// minute give 600 ms a beat and 150 ms a step.
double Conductor::crochet = (60 / Conductor::bpm) * 1000;
double Conductor::stepCrochet = Conductor::crochet * 0.25;
double Conductor::songPosition = 0;
double Conductor::offset = 0;
double Conductor::safeZoneOffset = 0;
rt::Ref<rt::Array> Conductor::bpmChangeMap = rt::make<rt::Array>();

namespace {

// A member of a parsed record; null for anything that has no members.
rt::Value member(const rt::Value& target, const char* name) {
    return target.isHeap() ? rt::getField(target, name) : rt::Value();
}

// Section number `index` of the chart's `notes`, or null.
rt::Value section(const rt::Value& song, int32_t index) {
    const rt::Array* sections = member(song, "notes").asArray();
    return sections ? sections->get(index) : rt::Value();
}

}  // namespace

double Conductor::set_bpm(double newBPM) {
    crochet = calculateCrochet(newBPM);
    stepCrochet = crochet * 0.25;
    bpm = newBPM;
    return newBPM;
}

// Seconds per beat times 1000: 120 beats a minute give 500 ms.
double Conductor::calculateCrochet(double bpm) { return (60 / bpm) * 1000; }

void Conductor::mapBPMChanges(const rt::Value& song) {
    // A new array rather than a cleared one, so whoever still holds the previous map keeps it
    // unchanged.
    bpmChangeMap = rt::make<rt::Array>();
    // A chart without a playable tempo keeps the tempo in force, so that positions stay finite.
    const rt::Value songBPM = member(song, "bpm");
    // The starting tempo gets no entry of its own; lookups before the first change answer from
    // `bpm` instead.
    double curBPM = songBPM.isNumber() && isTempo(songBPM.toFloat()) ? songBPM.toFloat() : bpm;
    int32_t totalSteps = 0;
    double totalPos = 0;
    const rt::Array* sections = member(song, "notes").asArray();
    const int32_t count = sections ? sections->length() : 0;
    for (int32_t i = 0; i < count; ++i) {
        const rt::Value sec = sections->get(i);
        const rt::Value secBPM = member(sec, "bpm");
        // Only a playable tempo can take effect: without one the section keeps the tempo in force.
        if (member(sec, "changeBPM") == rt::Value(true) && secBPM.isNumber() && isTempo(secBPM.toFloat()) &&
            secBPM.toFloat() != curBPM) {
            curBPM = secBPM.toFloat();
            // Pushed before this section's length is added, so the entry marks the section's
            // start. With 120 at first, a 4-beat section and then a change to 150, the entry is
            // step 16, 2000 ms, tempo 150, 100 ms a step.
            bpmChangeMap->push(rt::make<TempoChange>(totalSteps, totalPos, curBPM, (60 / curBPM) * 1000 * 0.25));
        }
        // Rounds to the nearest whole step: 3.4 beats are 13.6 steps and count as 14. The time
        // below grows by the same rounded count, which keeps steps and milliseconds aligned.
        const int32_t deltaSteps = rt::toInt32(std::floor(getSectionBeats(song, i) * 4 + 0.5));
        totalSteps += deltaSteps;
        totalPos += ((60 / curBPM) * 1000 * 0.25) * deltaSteps;
    }
}

rt::Ref<TempoChange> Conductor::defaultChange() {
    // One object serves all callers and is overwritten by the next fallback lookup, so a caller
    // that needs the values later must copy them.
    static const rt::Ref<TempoChange> change = rt::make<TempoChange>();
    change->stepTime = 0;
    change->songTime = 0;
    change->bpm = bpm;
    change->stepCrochet = stepCrochet;
    return change;
}

// The scan runs to the end without an early exit, so among entries at or before the limit the last
// in array order wins, also when two share a position.
rt::Ref<TempoChange> Conductor::lastChange(double limit, bool bySteps) {
    // A script may replace the map with plain records of the same four fields: those are read by
    // name, into one reused change so that the lookup still allocates nothing.
    static const rt::Ref<TempoChange> fromRecord = rt::make<TempoChange>();
    const auto number = [](const rt::Value& entry, const char* name) {
        const rt::Value value = rt::getProperty(entry, name);
        // NaN compares false with any limit, so a record without a numeric position is never
        // selected.
        return value.isNumber() ? value.toFloat() : std::nan("");
    };
    const rt::Array& entries = rt::deref(bpmChangeMap);
    const rt::Value* found = nullptr;
    for (const rt::Value& entry : entries.items) {
        if (const auto* change = entry.as<TempoChange>()) {
            if ((bySteps ? change->stepTime : change->songTime) <= limit) found = &entry;
        } else if (entry.isHeap() && number(entry, bySteps ? "stepTime" : "songTime") <= limit) {
            found = &entry;
        }
    }
    if (!found) return defaultChange();
    if (auto* change = found->as<TempoChange>()) return rt::Ref<TempoChange>(change);
    fromRecord->stepTime = rt::toInt32(number(*found, "stepTime"));
    fromRecord->songTime = number(*found, "songTime");
    fromRecord->bpm = number(*found, "bpm");
    fromRecord->stepCrochet = number(*found, "stepCrochet");
    return fromRecord;
}

rt::Ref<TempoChange> Conductor::getBPMFromSeconds(double time) { return lastChange(time, false); }

rt::Ref<TempoChange> Conductor::getBPMFromStep(double step) { return lastChange(step, true); }

// Four steps of the tempo in force at that time, which can differ from the current `crochet`.
double Conductor::getCrotchetAtTime(double time) { return getBPMFromSeconds(time)->stepCrochet * 4; }

double Conductor::getStep(double time) {
    const auto c = getBPMFromSeconds(time);
    // Whole steps up to the change plus the fraction since: with a change at step 16, 2000 ms and
    // 100 ms a step, 2250 ms is step 18.5.
    return c->stepTime + (time - c->songTime) / c->stepCrochet;
}

double Conductor::getStepRounded(double time) {
    const auto c = getBPMFromSeconds(time);
    // Only the milliseconds are floored, so the result can still be a fractional step.
    return c->stepTime + std::floor(time - c->songTime) / c->stepCrochet;
}

double Conductor::getBeat(double time) { return getStep(time) * 0.25; }

// Floor rather than truncation puts times just before 0 in beat -1, not in beat 0.
int32_t Conductor::getBeatRounded(double time) { return rt::toInt32(std::floor(getStepRounded(time) * 0.25)); }

double Conductor::beatToSeconds(double beat) {
    const double step = beat * 4;
    const auto c = getBPMFromStep(step);
    // The result is in milliseconds. Beat 5 is step 20; after a change at step 16, 2000 ms and
    // tempo 150, the 4 steps left take 4 / 2.5 * 0.25 * 1000 = 400 ms, giving 2400.
    return c->songTime + ((step - c->stepTime) / (c->bpm / 60)) * 0.25 * 1000;
}

double Conductor::getSectionBeats(const rt::Value& song, int32_t section) {
    // A length from a file is taken from 0 to 1000 beats: beyond that the step counts that
    // add section lengths up would leave the integers.
    const rt::Value beats = member(::section(song, section), "sectionBeats");
    // Zero is accepted and makes a section without length; NaN fails both comparisons and gives 4.
    return beats.isNumber() && beats.toFloat() >= 0 && beats.toFloat() <= 1000 ? beats.toFloat() : 4;
}

rt::Value Conductor::judgeNote(const rt::Ref<rt::Array>& ratings, double diff) {
    if (!ratings || ratings->length() == 0) return rt::Value();
    // The last rating's window is never read, as that rating catches whatever the others miss. The
    // first match wins, so ratings must run from the narrowest window to the widest: with 45, 90
    // and a last one, a diff of 60 gets the second.
    for (int32_t i = 0; i < ratings->length() - 1; ++i) {
        const rt::Value rating = ratings->get(i);
        const rt::Value window = member(rating, "hitWindow");
        if (window.isNumber() && window.toFloat() >= diff) return rating;
    }
    return ratings->get(ratings->length() - 1);
}

RT_REFLECT(Conductor, "backend.Conductor", rt::Object) {
    // Writes by name go through set_bpm, so both lengths follow the tempo; the plain fields below
    // update nothing else.
    r.staticProperty("bpm", &Conductor::bpm, nullptr, &Conductor::set_bpm);
    r.staticField("crochet", &Conductor::crochet);
    r.staticField("stepCrochet", &Conductor::stepCrochet);
    r.staticField("songPosition", &Conductor::songPosition);
    r.staticField("offset", &Conductor::offset);
    r.staticField("safeZoneOffset", &Conductor::safeZoneOffset);
    r.staticField("bpmChangeMap", &Conductor::bpmChangeMap);
    r.staticMethod("getStep", &Conductor::getStep);
    r.staticMethod("getStepRounded", &Conductor::getStepRounded);
    r.staticMethod("getBeat", &Conductor::getBeat);
    r.staticMethod("getBeatRounded", &Conductor::getBeatRounded);
    // Repeats the default of `diff` from the declaration, so the two must be changed together.
    r.staticMethod("judgeNote", &Conductor::judgeNote, {0.0});
    r.staticMethod("beatToSeconds", &Conductor::beatToSeconds);
    r.staticMethod("mapBPMChanges", &Conductor::mapBPMChanges);
    r.staticMethod("getBPMFromStep", &Conductor::getBPMFromStep);
    r.staticMethod("getSectionBeats", &Conductor::getSectionBeats);
    r.staticMethod("calculateCrochet", &Conductor::calculateCrochet);
    r.staticMethod("getCrotchetAtTime", &Conductor::getCrotchetAtTime);
    r.staticMethod("getBPMFromSeconds", &Conductor::getBPMFromSeconds);
}
