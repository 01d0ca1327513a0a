#include <cmath>
#include <iostream>

#include "orb/OrbG.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/ClassInfo.h"
#include "states/PlayState.h"
#include "states/editors/chart/ChartingState.h"

namespace {

// Rows of a section: its beats in steps, halves rounded up.
int32_t rowsOf(double beats) { return static_cast<int32_t>(std::floor(beats * 4 + 0.5)); }

rt::Ref<rt::Record> emptySection(double beats, double bpm, bool mustHit, bool changeBPM, bool altAnim, bool gf) {
    const auto section = rt::make<rt::Record>();
    section->set("sectionNotes", rt::make<rt::Array>());
    section->set("sectionBeats", beats);
    section->set("bpm", bpm);
    section->set("mustHitSection", mustHit);
    section->set("changeBPM", changeBPM);
    section->set("altAnim", altAnim);
    section->set("gfSection", gf);
    return section;
}

}  // namespace

// Walks the chart's sections once, measuring each and repairing what would break the grid: a
// section without a usable length gets 4 beats, notes outside their section's span are pulled
// in, and with the instrumental loaded (not a silent stand-in) the chart is cut or extended to
// end with it.
void ChartingState::_cacheSections() {
    cachedSectionRow = rt::make<rt::Array>();
    cachedSectionTimes = rt::make<rt::Array>();
    cachedSectionCrochets = rt::make<rt::Array>();
    cachedSectionBPMs = rt::make<rt::Array>();
    const rt::Value song = PlayState::SONG;
    if (song.isNull()) {
        for (const auto& list : {cachedSectionRow, cachedSectionTimes, cachedSectionCrochets, cachedSectionBPMs})
            list->push(0);
        return;
    }
    rt::Array* sections = rt::getField(song, "notes").asArray();
    if (!sections) {
        rt::setField(song, "notes", rt::make<rt::Array>());
        sections = rt::getField(song, "notes").asArray();
    }
    // A silent stand-in for a missing instrumental is no song to fit the chart to.
    const rt::Ref<OrbSound> music = OrbG::sound && !standInLength_ ? OrbG::sound->music : nullptr;
    double tempo = rt::getField(song, "bpm").toFloat();
    if (std::isnan(tempo)) tempo = 0;
    int32_t row = 0;
    double time = 0;
    bool limitReached = false;
    for (int32_t i = 0; i < sections->length(); ++i) {
        rt::Value section = sections->get(i);
        if (section.isNull()) {
            // A hole in the list becomes an empty section, so that section i stays cache entry i.
            section = emptySection(4, tempo, true, false, false, false);
            sections->set(i, section);
        }
        const rt::Value beatsValue = rt::getField(section, "sectionBeats");
        if (!beatsValue.isNumber() || !(beatsValue.toFloat() > 0)) rt::setField(section, "sectionBeats", 4);
        if (rt::getField(section, "changeBPM").toBool()) tempo = rt::getField(section, "bpm").toFloat();
        const double crochet = 60 / tempo * 1000;
        cachedSectionRow->push(row);
        cachedSectionTimes->push(time);
        cachedSectionCrochets->push(crochet);
        cachedSectionBPMs->push(tempo);
        const int32_t rows = rowsOf(rt::getField(section, "sectionBeats").toFloat());
        row += rows;
        const double end = time + rows * 0.25 * crochet;
        if (rt::Array* entries = rt::getField(section, "sectionNotes").asArray()) {
            for (const rt::Value& entry : entries->items) {
                rt::Array* note = entry.asArray();
                if (!note) continue;
                const double at = note->get(0).toFloat();
                if (i > 0 && at < time) note->set(0, time);
                else if (at >= end - 0.000001) note->set(0, end - 0.000001);
            }
        }
        if (music && end >= music->get_length()) {
            if (i < sections->length() - 1) {
                sections->items.resize(static_cast<size_t>(i) + 1);
                std::cout << "breaking at section " << i << std::endl;
                limitReached = true;
                time = end;
                break;
            }
            std::cout << "reached limit at section " << i << std::endl;
            limitReached = true;
        }
        time = end;
    }
    if (music && !limitReached) {
        const rt::Value last = sections->length() > 0 ? sections->get(sections->length() - 1) : rt::Value();
        const double crochet = 60 / tempo * 1000;
        const double beats = last.isNull() ? 4 : rt::getField(last, "sectionBeats").toFloat();
        const int32_t rows = rowsOf(beats);
        const double duration = rows * 0.25 * crochet;
        const bool mustHit = last.isNull() || rt::getField(last, "mustHitSection").toBool();
        const bool changeBPM = !last.isNull() && rt::getField(last, "changeBPM").toBool();
        const bool altAnim = !last.isNull() && rt::getField(last, "altAnim").toBool();
        const bool gf = !last.isNull() && rt::getField(last, "gfSection").toBool();
        // A section that takes no time could never reach the end: one is still made, no more.
        do {
            sections->push(emptySection(beats, tempo, mustHit, changeBPM, altAnim, gf));
            cachedSectionRow->push(row);
            cachedSectionTimes->push(time);
            cachedSectionCrochets->push(crochet);
            cachedSectionBPMs->push(tempo);
            row += rows;
            time += duration;
        } while (time < music->get_length() && duration > 0);
        std::cout << "created sections until " << sections->length() - 1 << std::endl;
    }
    cachedSectionRow->push(row);
    cachedSectionTimes->push(time);
    // A chart grown past its silent stand-in gets a longer one at the next frame.
    if (standInLength_ && time > *standInLength_ + 1) standInStale_ = true;
}
