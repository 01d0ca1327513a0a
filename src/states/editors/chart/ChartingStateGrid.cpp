/*
 * Builds the chart editor's note and event sprites and its three grids, and places them by time,
 * lane and zoom. Positions come from cached per-section tables of start times, beat lengths and
 * first rows, so those tables must be current before sprites are made or placed. A full rebuild
 * makes every sprite from the song's data and then loads the current section. Loading a section
 * lays out the grids first and then fills the two drawing groups, because the choice of notes
 * depends on which neighbouring grids are visible.
 */
#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

#include "backend/Conductor.h"
#include "orb/OrbG.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "states/PlayState.h"
#include "states/editors/chart/ChartSprites.h"
#include "states/editors/chart/ChartingState.h"

namespace {

// An element of a cache list; what lies past its end (or is missing) reads as 0.
double cached(const rt::Ref<rt::Array>& list, int32_t index) {
    return list && index >= 0 ? list->get(index).toFloat() : 0;
}

// Names read for every note made, looked up once.
const rt::Name kNotes("notes"), kGfSection("gfSection"), kMustHitSection("mustHitSection");

// Read from the song on each call, and null when the song has no list of sections, so callers test
// it before use.
rt::Array* chartSections() { return rt::getField(PlayState::SONG, kNotes).asArray(); }

double sectionBeats(int32_t index) {
    const rt::Array* sections = chartSections();
    return sections ? rt::getField(sections->get(index), "sectionBeats").toFloat() : 0;
}

// Whether the note has a lane of the grid to be drawn in; the others keep their sprite, so that
// they are saved as they were, but are not drawn.
bool inGridLanes(const MetaNote& note) {
    // With 4 columns per player and 2 players, lanes 0 to 7 pass, while -1 and 8 do not.
    return note.chartNoteData >= 0 &&
           note.chartNoteData < ChartingState::GRID_COLUMNS_PER_PLAYER * ChartingState::GRID_PLAYERS;
}

// Scales the sprite to one cell along its longer side, keeping its proportions.
void fitToCell(OrbSprite& sprite, int32_t size) {
    // The hitbox is refreshed again after scaling because the placing methods centre a note by its
    // width and height.
    sprite.updateHitbox();
    if (sprite.width > sprite.height) sprite.setGraphicSize(size);
    else sprite.setGraphicSize(0, size);
    sprite.updateHitbox();
}

}  // namespace

// Section 0 reaches back without limit, so a note timed before the song's first section still
// belongs to it.
double ChartingState::getMinNoteTime(int32_t sec) const {
    return sec < 1 ? -std::numeric_limits<double>::infinity() : cached(cachedSectionTimes, sec);
}

// The times list ends with the chart's end. With times 0, 2000 and 4000, section 1 ends at 4000,
// while index 2 reads past the list and gets 0, which makes an empty window from 4000 to 0.
// Indexes from the list's length up have no upper limit.
double ChartingState::getMaxNoteTime(int32_t sec) const {
    const int32_t length = cachedSectionTimes ? cachedSectionTimes->length() : 0;
    return sec < length ? cached(cachedSectionTimes, sec + 1) : std::numeric_limits<double>::infinity();
}

rt::Value ChartingState::getCurChartSection() const {
    const rt::Array* sections = chartSections();
    return sections ? sections->get(curSec) : rt::Value();
}

// Centres the note in its lane's cell, past the event column if there is one. Without a given
// lane, the one in the chart entry is used. For a grid at x 100 with 40-pixel cells and an event
// column, a 30-pixel note in lane 2 lands at 100 + 5 + 40 + 80 = 225.
void ChartingState::positionNoteXByData(MetaNote* note, const std::optional<int32_t>& data) {
    if (!note) return;
    const int32_t lane = data ? *data : (note->songData ? note->songData->get(1).toInt() : 0);
    note->x = (gridBg ? gridBg->x : 0) + (GRID_SIZE - note->width) / 2 + (SHOW_EVENT_COLUMN ? GRID_SIZE : 0) +
              GRID_SIZE * double(lane);
}

// Turns time into height: beats since the section's start, four cells to a beat, added to the
// section's first row. With 40-pixel cells, zoom 1 and a 500 ms beat, a note at 2250 in a section
// starting at 2000 on row 16 gets 80 + 640 = 720. The section must have an entry in the beat
// lengths, since that value is the divisor.
void ChartingState::positionNoteYOnTime(MetaNote* note, int32_t section) {
    if (!note) return;
    const double offset = note->strumTime - cached(cachedSectionTimes, section);
    double y = offset / cached(cachedSectionCrochets, section) * GRID_SIZE * 4 * curZoom +
               curZoom * (GRID_SIZE * cached(cachedSectionRow, section));
    y = std::max(y, -150.0);
    note->y = y + GRID_SIZE / 2.0 - note->height / 2;
    // Holds the top of the cell, before the note is centred in it.
    note->chartY = y;
}

// Places every sprite again, not just those on screen. The notes must be sorted first, because the
// section index below only moves forward as it goes through them.
void ChartingState::placeAllSprites() {
    chartsprites::sortByTime(rt::deref(notes));
    chartsprites::sortByTime(rt::deref(events));
    // The times list has an entry for the chart's end, which is no section. Capping the index by
    // the beat lengths keeps it off that entry, where the beat length would read 0.
    const int32_t lastSection = std::max(0, (cachedSectionCrochets ? cachedSectionCrochets->length() : 0) - 1);
    int32_t k = 0;
    for (const rt::Value& v : std::vector<rt::Value>(notes->items)) {
        MetaNote* note = chartsprites::sprite(v);
        if (!note) continue;
        while (k < lastSection && chartsprites::tableAt(cachedSectionTimes, k + 1) <= note->strumTime) ++k;
        positionNoteYOnTime(note, k);
        // A quarter of a beat is one step, 125 ms for a 500 ms beat. The sustain is redrawn here
        // because its length on screen depends on both step and zoom.
        note->updateSustainToZoom(0.25 * chartsprites::tableAt(cachedSectionCrochets, k), curZoom);
    }
    for (const rt::Value& v : std::vector<rt::Value>(events->items))
        if (MetaNote* marker = chartsprites::sprite(v))
            positionNoteYOnTime(marker, std::min(chartsprites::sectionOfTime(cachedSectionTimes, marker->strumTime), lastSection));
}

// Holds a counted reference to each sprite made, as the drawing groups are handed plain pointers.
// Sprites that no longer exist are dropped only when the vector is full, so the sweep does not run
// on each call. If 10 of 64 are gone, there is room for this sprite and nine more before the next
// sweep.
void ChartingState::keepMade(const rt::Ref<MetaNote>& sprite) {
    if (madeSprites_.size() == madeSprites_.capacity())
        std::erase_if(madeSprites_, [](const rt::Ref<MetaNote>& made) { return !made->exists; });
    madeSprites_.push_back(sprite);
}

// Makes a sprite on the given chart entry (time, lane, sustain length, type) but does not put it
// in the notes list, which is left to the caller. The section, the current one by default,
// supplies the beat length and row, so it should be the one that holds the note's time.
rt::Ref<MetaNote> ChartingState::createNote(const rt::Ref<rt::Array>& entry, const std::optional<int32_t>& sectionIndex) {
    if (!entry) throw rt::Error("createNote: the note entry is null");
    const int32_t s = sectionIndex.value_or(curSec);
    const rt::Array* sections = chartSections();
    const rt::Value section = sections ? sections->get(s) : rt::Value();
    const double time = entry->get(0).toFloat();
    // The colour lane counts 0 to 3 whatever the entry holds (negative, fractional, not a number).
    const int32_t perPlayer = std::max(1, GRID_COLUMNS_PER_PLAYER);
    const int32_t lane = entry->get(1).toInt();
    // With 4 columns, lane 6 gives 6 % 4 = 2. Lane -1 leaves a remainder of -1, and adding 4
    // before the second remainder turns it into 3.
    const int32_t colour = (lane % perPlayer + perPlayer) % perPlayer;
    const bool isPlayer = entry->get(1).toFloat() < GRID_COLUMNS_PER_PLAYER;
    const auto note = rt::make<MetaNote>(time, colour, entry);
    keepMade(note);
    // The full lane is kept beside the reduced colour, since inGridLanes needs it to tell which
    // notes have a place on the grid.
    note->chartNoteData = entry->get(1).toInt();
    note->mustPress = isPlayer;
    note->setSustainLength(entry->get(2).toFloat(), cached(cachedSectionCrochets, s) / 4, curZoom);
    // Set only in a section marked gfSection, and there only on the side mustHitSection picks: the
    // first player's lanes when it is true, the others when it is false.
    note->gfNote = rt::getField(section, kGfSection).toBool() &&
                   rt::getField(section, kMustHitSection).toBool() == isPlayer;
    const rt::Value type = entry->get(3);
    note->set_noteType(type.isNull() ? std::optional<std::string>() : type.toString());
    note->scrollFactor->x = 0;
    // The plain note's name is the empty one; any other is found in the list, or shows "?".
    int32_t typeNumber = 0;
    if (note->noteType && !note->noteType->empty()) {
        // Stays -1 when the type is not in the list or there is no list.
        typeNumber = -1;
        if (noteTypes)
            for (int32_t i = 0; i < noteTypes->length(); ++i)
                if (noteTypes->get(i).isString() && noteTypes->get(i).toString() == *note->noteType) {
                    typeNumber = i;
                    break;
                }
    }
    if (const rt::Ref<OrbText> label = note->findNoteTypeText(typeNumber)) label->set_visible(showNoteTypeLabels);
    // Scaling has to come before the two placing calls, which centre the note by its final size.
    fitToCell(*note, GRID_SIZE);
    note->active = false;
    positionNoteXByData(note.get());
    positionNoteYOnTime(note.get(), s);
    return note;
}

// Makes a marker in the grid's leftmost column, with its text ending 10 pixels to the left. It
// finds the section itself from the event's time, and like createNote it leaves adding to the list
// to the caller.
rt::Ref<EventMetaNote> ChartingState::createEvent(const rt::Ref<rt::Array>& entry) {
    if (!entry) throw rt::Error("createEvent: the event entry is null");
    const double time = entry->get(0).toFloat();
    const auto marker = rt::make<EventMetaNote>(time, entry);
    keepMade(marker);
    marker->x = gridBg ? gridBg->x : 0;
    if (marker->eventText) marker->eventText->x = marker->x - marker->eventText->width - 10;
    marker->scrollFactor->x = 0;
    marker->active = false;
    // Counts the section starts at or before the time. With times 0, 2000 and 4000, an event at
    // 2500 passes 2000 and stops at 4000, giving section 1. An event exactly at 2000 also belongs
    // to section 1.
    int32_t s = 0;
    for (int32_t i = 1; cachedSectionTimes && i < cachedSectionTimes->length(); ++i) {
        if (time < cached(cachedSectionTimes, i)) break;
        ++s;
    }
    positionNoteYOnTime(marker.get(), s);
    return marker;
}

// Builds the three grids, or replaces them when the columns or colours have changed. With 4
// columns, 2 players and the event column, each is 9 cells wide.
void ChartingState::createGrids() {
    const int32_t columns =
        std::clamp(GRID_COLUMNS_PER_PLAYER, 1, 16) * std::clamp(GRID_PLAYERS, 0, 16) + (SHOW_EVENT_COLUMN ? 1 : 0);
    const bool existed = gridBg || prevGridBg || nextGridBg;
    rt::Ref<rt::Array> stripes;
    if (existed) {
        // The stripes are taken over before the old grid is destroyed, and all three new grids
        // then share that one list.
        if (prevGridBg) stripes = prevGridBg->stripes;
        for (const rt::Ref<ChartingGridSprite>& grid : {prevGridBg, gridBg, nextGridBg}) {
            if (!grid) continue;
            remove(grid.get());
            grid->destroy();
        }
    }
    const auto colour = [](const rt::Ref<rt::Array>& colors, int32_t i) {
        return colors ? static_cast<uint32_t>(colors->get(i).toInt()) : 0u;
    };
    gridBg = rt::make<ChartingGridSprite>(columns, colour(gridColors, 0), colour(gridColors, 1));
    gridBg->x = (OrbG::width - gridBg->width) / 2;
    prevGridBg = rt::make<ChartingGridSprite>(columns, colour(gridColorsOther, 0), colour(gridColorsOther, 1));
    nextGridBg = rt::make<ChartingGridSprite>(columns, colour(gridColorsOther, 0), colour(gridColorsOther, 1));
    prevGridBg->x = nextGridBg->x = gridBg->x;
    for (const rt::Ref<ChartingGridSprite>& grid : {prevGridBg, nextGridBg, gridBg}) grid->stripes = stripes;
    if (existed) {
        // The new grids take the old ones' places in the draw order.
        for (const rt::Ref<ChartingGridSprite>& grid : {prevGridBg, nextGridBg, gridBg}) {
            const int32_t slot = getFirstNull();
            if (slot >= 0) insert(slot, grid.get());
            else add(grid.get());
        }
        // New grids have no rows or height for the section yet, so a rebuild loads it again. The
        // first build only adds the grids.
        loadSection();
    } else {
        for (const rt::Ref<ChartingGridSprite>& grid : {prevGridBg, nextGridBg, gridBg}) add(grid.get());
    }
}

void ChartingState::loadSection(const std::optional<int32_t>& sec) {
    if (sec) curSec = *sec;
    // With no sections the upper bound is -1, and the outer max brings the index back to 0.
    curSec = std::max(0, std::min(curSec, sectionCount() - 1));
    // The tempo is set before the steppers below read the bpm and step length from Conductor.
    Conductor::set_bpm(cached(cachedSectionBPMs, curSec));

    const auto rowY = [this](int32_t s) { return curZoom * (cached(cachedSectionRow, s) * GRID_SIZE); };
    double total = 0;
    if (prevGridBg) {
        if (curSec < 1) {
            prevGridBg->set_visible(false);
        } else {
            prevGridBg->y = rowY(curSec - 1);
            // A section of 4 beats at zoom 2 gets 4 * 2 * 4 = 32 rows.
            prevGridBg->set_rows(4 * curZoom * sectionBeats(curSec - 1));
            prevGridBg->set_visible(showPreviousSection);
            total = prevGridBg->height;
            if (eventLockOverlay) eventLockOverlay->y = prevGridBg->y;
        }
    }
    if (nextGridBg) {
        if (curSec >= sectionCount() - 1) {
            nextGridBg->set_visible(false);
        } else {
            nextGridBg->y = rowY(curSec + 1);
            nextGridBg->set_rows(4 * curZoom * sectionBeats(curSec + 1));
            nextGridBg->set_visible(showNextSection);
            total += nextGridBg->height;
        }
    }
    if (gridBg) {
        gridBg->y = rowY(curSec);
        gridBg->set_rows(4 * curZoom * sectionBeats(curSec));
        total += gridBg->height;
    }
    if (eventLockOverlay) {
        // The overlay starts at the previous section's grid when that is visible, otherwise at the
        // current one.
        if (!(prevGridBg && prevGridBg->visible) && gridBg) eventLockOverlay->y = gridBg->y;
        eventLockOverlay->scale->y = total;
        eventLockOverlay->updateHitbox();
    }

    // Must follow the grid layout above, because it reads the visibility just set on the
    // neighbouring grids.
    softReloadNotes();
    updateHeads();

    const rt::Value section = getCurChartSection();
    if (!section.isNull()) {
        const auto flag = [&section](const char* key) { return rt::getField(section, key).toBool(); };
        if (mustHitCheckBox) mustHitCheckBox->set_checked(flag("mustHitSection"));
        if (gfSectionCheckBox) gfSectionCheckBox->set_checked(flag("gfSection"));
        if (altAnimSectionCheckBox) altAnimSectionCheckBox->set_checked(flag("altAnim"));
        if (changeBpmCheckBox) changeBpmCheckBox->set_checked(flag("changeBPM"));
        if (changeBpmStepper) changeBpmStepper->set_value(Conductor::bpm);
        if (beatsPerSecStepper) beatsPerSecStepper->set_value(rt::getField(section, "sectionBeats").toFloat());
        if (strumTimeStepper) strumTimeStepper->step = Conductor::stepCrochet;
        if (susLengthStepper) {
            // Half a step: 62.5 ms for a 500 ms beat, which makes the maximum 8000 ms, or 16
            // beats. The maximum is worked out from the step and the minimum from the maximum, so
            // the order matters.
            susLengthStepper->step = cached(cachedSectionCrochets, curSec) / 8;
            susLengthStepper->set_max(susLengthStepper->step * 128);
            // With two or more notes selected the value may go below zero, down to the negative of
            // the maximum.
            susLengthStepper->set_min(rt::deref(selectedNotes).length() < 2 ? 0 : -susLengthStepper->max);
        }
    }
    for (const rt::Ref<ChartingGridSprite>& grid : {prevGridBg, gridBg, nextGridBg}) {
        if (!grid) continue;
        grid->vortexLineEnabled = vortexEnabled;
        grid->vortexLineSpace = curZoom * GRID_SIZE * 4;
    }
    updateWaveform();
}

// Discards all sprites and makes them anew from the song's data. The selection and the undo steps
// go too, since they refer to the sprites being destroyed.
void ChartingState::reloadNotes() {
    selectedNotes = rt::make<rt::Array>();
    for (const rt::Ref<rt::Array>& list : {notes, events})
        for (const rt::Value& item : list->items)
            if (MetaNote* sprite = item.as<MetaNote>()) sprite->destroy();
    notes = rt::make<rt::Array>();
    events = rt::make<rt::Array>();
    undoActions = rt::make<rt::Array>();
    rt::deref(curRenderedNotes).clear();
    rt::deref(behindRenderedNotes).clear();

    int32_t unshown = 0;
    if (const rt::Array* sections = chartSections()) {
        for (int32_t s = 0; s < sections->length(); ++s) {
            const rt::Array* entries = rt::getField(sections->get(s), "sectionNotes").asArray();
            if (!entries) continue;
            for (const rt::Value& entry : entries->items)
                if (const rt::Ref<rt::Array> note{entry.asArray()}) {
                    const rt::Ref<MetaNote> sprite = createNote(note, s);
                    if (!inGridLanes(*sprite) || !std::isfinite(sprite->strumTime)) ++unshown;
                    rt::deref(notes).push(sprite);
                }
        }
    }
    if (const rt::Array* chartEvents = rt::getField(PlayState::SONG, "events").asArray()) {
        const int32_t length = cachedSectionTimes ? cachedSectionTimes->length() : 0;
        // The last cached time is the chart's end. Without cached times this reads 0, and the
        // length test below lets the events through. The comparison there is negated so that a
        // time that is not a number is also skipped.
        const double end = cached(cachedSectionTimes, length - 1);
        for (const rt::Value& entry : chartEvents->items) {
            const rt::Ref<rt::Array> event{entry.asArray()};
            if (!event) continue;
            // The chart's end has no section to hold a marker.
            if (length > 0 && !(event->get(0).toFloat() < end)) continue;
            rt::deref(events).push(createEvent(event));
        }
    }
    // Entries are read section by section and need not be in time order, but softReloadNotes takes
    // the first match in the list as the section's first note.
    chartsprites::sortByTime(rt::deref(notes));
    chartsprites::sortByTime(rt::deref(events));
    std::cout << "Note count: " << rt::deref(notes).length() << std::endl;
    std::cout << "Events count: " << rt::deref(events).length() << std::endl;
    if (unshown > 0)
        showOutput("Notes not shown (no lane or time on the grid): " + std::to_string(unshown) +
                       "; they stay in the chart.",
                   true);
    loadSection();
}

// Refills the drawing groups from the full lists without making or destroying sprites. With
// onlyCurrent, the group for the neighbouring sections is left as it is.
void ChartingState::softReloadNotes(bool onlyCurrent) {
    const rt::Array& allNotes = rt::deref(notes);
    const rt::Array& allEvents = rt::deref(events);
    OrbTypedGroup<MetaNote>& current = rt::deref(curRenderedNotes);
    OrbTypedGroup<MetaNote>& behindGroup = rt::deref(behindRenderedNotes);
    if (!onlyCurrent) behindGroup.clear();
    current.clear();
    const double minTime = getMinNoteTime(curSec);
    const double maxTime = getMaxNoteTime(curSec);
    // The start is included and the end is not, so a note exactly on a boundary appears only in
    // the later section.
    const auto inWindow = [](double t, double from, double to) { return from <= t && t < to; };
    sectionFirstNoteID = 0;
    sectionFirstEventID = 0;

    bool first = true;
    for (int32_t i = 0; i < allNotes.length(); ++i) {
        MetaNote* note = allNotes.get(i).as<MetaNote>();
        if (!note || !inWindow(note->strumTime, minTime, maxTime)) continue;
        // An index into the whole notes list, recorded before the lane test, so a note that is not
        // drawn can still be the section's first.
        if (first) sectionFirstNoteID = i;
        first = false;
        if (!inGridLanes(*note)) continue;
        current.add(note);
        note->set_alpha(note->strumTime >= Conductor::songPosition ? 1 : 0.6);
        if (note->get_hasSustain()) note->updateSustainToZoom(cached(cachedSectionCrochets, curSec) / 4, curZoom);
    }
    if (SHOW_EVENT_COLUMN) {
        first = true;
        for (int32_t j = 0; j < allEvents.length(); ++j) {
            EventMetaNote* marker = allEvents.get(j).as<EventMetaNote>();
            if (!marker || !inWindow(marker->strumTime, minTime, maxTime)) continue;
            if (first) sectionFirstEventID = j;
            first = false;
            current.add(marker);
            marker->set_alpha(marker->strumTime >= Conductor::songPosition ? 1 : 0.6);
            // Shown again here because the text is hidden while its marker belongs to a
            // neighbouring section.
            if (marker->eventText) marker->eventText->set_visible(true);
        }
    }
    if (onlyCurrent || !(showPreviousSection || showNextSection)) return;

    // These follow the grids as loadSection left them, so notes are not drawn where no
    // neighbouring grid is visible.
    const bool prevShown = prevGridBg && prevGridBg->visible;
    const bool nextShown = nextGridBg && nextGridBg->visible;
    const double prevMin = getMinNoteTime(curSec - 1), prevMax = getMaxNoteTime(curSec - 1);
    const double nextMin = getMinNoteTime(curSec + 1), nextMax = getMaxNoteTime(curSec + 1);
    const auto behind = [&](double t) {
        return (prevShown && inWindow(t, prevMin, prevMax)) || (nextShown && inWindow(t, nextMin, nextMax));
    };
    for (const rt::Value& item : allNotes.items) {
        MetaNote* note = item.as<MetaNote>();
        if (!note || !behind(note->strumTime) || !inGridLanes(*note)) continue;
        behindGroup.add(note);
        note->set_alpha(0.4);
        if (!note->get_hasSustain()) continue;
        // The step of the section that holds the note.
        const int32_t holder = inWindow(note->strumTime, prevMin, prevMax) && prevShown ? curSec - 1 : curSec + 1;
        note->updateSustainToZoom(cached(cachedSectionCrochets, holder) / 4, curZoom);
    }
    if (!SHOW_EVENT_COLUMN) return;
    for (const rt::Value& item : allEvents.items) {
        EventMetaNote* marker = item.as<EventMetaNote>();
        if (!marker || !behind(marker->strumTime)) continue;
        behindGroup.add(marker);
        marker->set_alpha(0.4);
        if (marker->eventText) marker->eventText->set_visible(false);
    }
}

// Centres the view on the song position, using the same formula as positionNoteYOnTime. If a
// cached list has no entry for the current section, scrollY keeps its old value.
void ChartingState::updateScrollY() {
    for (const rt::Ref<rt::Array>& list : {cachedSectionTimes, cachedSectionCrochets, cachedSectionRow})
        if (!list || curSec < 0 || curSec >= list->length()) return;
    const double t = cached(cachedSectionTimes, curSec);
    const double c = cached(cachedSectionCrochets, curSec);
    const double r = cached(cachedSectionRow, curSec);
    // With 40-pixel cells, zoom 1, a 500 ms beat and a screen 720 high, position 2250 in a section
    // starting at 2000 on row 16 gives 80 + 640 - 360 = 360.
    scrollY = (GRID_SIZE * ((Conductor::songPosition - t) / c) * 4 + GRID_SIZE * r) * curZoom - OrbG::height * 0.5;
}
