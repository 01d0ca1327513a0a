// Turning the chart into notes, events and sound tracks; the receptor lines; removing notes;
// receptor flashes and hit splashes.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <memory>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/DataCheck.h"
#include "backend/Paths.h"
#include "backend/SilentSound.h"
#include "backend/Song.h"
#include "orb/OrbG.h"
#include "orb/group/GroupSlots.h"
#include "orb/math/OrbBasePoint.h"
#include "orb/math/OrbRect.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/tweens/misc/VarTween.h"
#include "orb/util/Intact.h"
#include "runtime/BoundedSort.h"
#include "runtime/Error.h"
#include "states/PlayState.h"
#include "states/play/PlayStateTweening.h"
#include "states/play/StackedNotes.h"

namespace {

// Sustain pieces of one note at most: a hold of hours in a damaged chart would otherwise make
// millions of sprites.
constexpr int32_t kMaxSustainPieces = 4096;

std::string upper(std::string text) {
    // The characters are taken as unsigned because toupper is undefined for negative values, which
    // bytes above 127 can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool truthy(const rt::Value& section, const char* name) { return rt::getField(section, name).toBool(); }

// The chart file named in reports, as it was found.
std::string chartFile() {
    // Falls back to a general wording when no path is known, and turns backslashes into slashes so
    // that reports look alike on each platform.
    std::string path = Song::chartPath.value_or("the chart");
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Where a note or event entry lies, for reports.
std::string entryPlace(const char* kind, int32_t index, int32_t section = -1) {
    // Indexes count from 0: kind "note", index 3 and section 2 give "note 3 of section 2", and
    // without a section just "event 5".
    return kind + std::string(" ") + std::to_string(index) + (section >= 0 ? " of section " + std::to_string(section) : "");
}

// A finite number from the entry's field, for the time, the lane and the hold of a note.
bool finiteNumber(const rt::Value& value) { return value.isNumber() && std::isfinite(value.toFloat()); }

// The side's horizontal place on the field.
void shiftSideways(Note* note, bool playerSide) {
    // With a field 1280 wide the player's notes move 640 to the right. In middle scroll the
    // opponent's columns 0 and 1 move 310 and columns 2 and 3 move 975, leaving the middle free.
    // generateStaticArrows shifts the opponent's receptors by the same amounts, so the two must
    // change together.
    if (playerSide) {
        note->x += OrbG::width / 2.0;
    } else if (ClientPrefs::data->middleScroll) {
        note->x += 310;
        if (note->noteData > 1) note->x += OrbG::width / 2.0 + 25;
    }
}

// Counts what the point and rectangle pools hand out from its making until `reserveReturns`,
// which makes room in each pool for all of it to come back.
class PoolTally {
public:
    PoolTally() : points_(handedOut(OrbBasePoint::pool())), rects_(handedOut(OrbRect::_pool())) {}
    void reserveReturns() const {
        reserve(OrbBasePoint::pool(), points_);
        reserve(OrbRect::_pool(), rects_);
    }

private:
    static int64_t handedOut(const rt::Ref<OrbPool>& pool) { return pool ? pool->handedOut() : 0; }
    static void reserve(const rt::Ref<OrbPool>& pool, int64_t since) {
        // The difference is negative when more objects came back than went out, hence the lower
        // bound of 0; the upper bound keeps the narrowing to 32 bits in range.
        if (pool) pool->reserve(static_cast<int32_t>(std::clamp<int64_t>(pool->handedOut() - since, 0, INT32_MAX)));
    }

    // The pools' counts at construction, which reserveReturns subtracts from the counts at its
    // call.
    int64_t points_, rects_;
};

}  // namespace

// The order matters: the tempo is set before notes are made, because step lengths and sustain
// sizes depend on it; ghost notes leave before the sort; and generatedMusic is set last, because
// keyPressed and keysCheck do nothing with notes until it is true.
void PlayState::generateSong() {
    // The notes made here give their points and rectangles back as they are destroyed mid-song:
    // room for them in the pools now keeps those frames from growing the pools' arrays.
    const PoolTally tally;
    const rt::Value& chart = SONG;
    // A speed that is not a number from 0 to 100 is reported and replaced in the chart by 1, for
    // the events that scale it later.
    const rt::Value givenSpeed = rt::getField(chart, "speed");
    const double chartSpeed = DataCheck::number(givenSpeed, 1, 0, 100, chartFile(), "speed");
    if (!givenSpeed.isNull() && rt::Value(chartSpeed) != givenSpeed) rt::setField(chart, "speed", chartSpeed);
    set_songSpeed(chartSpeed);
    songSpeedType = ClientPrefs::getGameplaySetting("scrolltype").toString();
    // A chart speed of 2.5 with a setting of 1.2 gives 3.0 here, while "constant" takes the
    // setting and ignores the chart. With another type the chart's speed set above stands.
    if (songSpeedType == "multiplicative")
        set_songSpeed(chartSpeed * ClientPrefs::getGameplaySetting("scrollspeed").toFloat());
    else if (songSpeedType == "constant")
        set_songSpeed(ClientPrefs::getGameplaySetting("scrollspeed").toFloat());

    Conductor::set_bpm(chartTempo());
    const std::string song = rt::getField(chart, "song").toString();
    curSong = song;
    audioMissing_ = Song::missingAudio(chart);
    if (audioMissing_) showFailure(*audioMissing_ + "\nThe song does not count as played.");

    // Both tracks exist even when the song has no voices or loading fails, so the loop below can
    // use them without a null check.
    vocals = rt::make<OrbSound>();
    opponentVocals = rt::make<OrbSound>();
    if (truthy(chart, "needsVoices")) {
        try {
            const std::string playerPostfix = boyfriend && !boyfriend->vocalsFile.empty() ? boyfriend->vocalsFile : "Player";
            rt::Ref<platform::Sound> playerTrack = Paths::voices(song, playerPostfix);
            // The player's track falls back to the voices file without a postfix. The opponent's
            // does not, as that same file would then play on both tracks.
            if (!playerTrack) playerTrack = Paths::voices(song);
            if (playerTrack) vocals->loadEmbedded(rt::Value(playerTrack));
            const std::string opponentPostfix = dad && !dad->vocalsFile.empty() ? dad->vocalsFile : "Opponent";
            const rt::Ref<platform::Sound> opponentTrack = Paths::voices(song, opponentPostfix);
            if (opponentTrack) {
                opponentVocals->loadEmbedded(rt::Value(opponentTrack));
                if (opponentVocals->get_length() <= 0) opponentVocals = rt::make<OrbSound>();
            }
        } catch (const rt::Error&) {
        }
    }
    for (OrbSound* track : {vocals.get(), opponentVocals.get()}) {
        track->set_pitch(playbackRate);
        OrbG::sound->list->add(track);
    }
    inst = rt::make<OrbSound>();
    try {
        // Without its audio the song plays on a silent stand-in as long as its chart, so that its
        // clock runs to the end (the beep in its place would stand it still).
        inst->loadEmbedded(rt::Value(audioMissing_ ? silentSound(chartLength()) : Paths::inst(song)));
    } catch (const rt::Error&) {
    }
    OrbG::sound->list->add(inst.get());

    // Starts empty: the notes made below wait in unspawnNotes, not in this group.
    notes = rt::make<OrbTypedGroup<Note>>();
    if (noteGroup) noteGroup->add(notes.get());

    // The song's own events file; one that cannot be read is reported and left out.
    rt::Value eventsChart;
    try {
        eventsChart = Song::getChart("events", songName);
    } catch (const rt::Error& error) {
        DataCheck::report(Song::_lastPath.value_or("events"), error.value().toString() + "; its events are left out");
    }
    if (eventsChart.isHeap()) {
        const std::string eventsFile = Song::_lastPath.value_or("events");
        makeEvents(rt::getField(eventsChart, "events"), eventsFile);
    }

    // Follows the tempo changes from section to section for the step lengths only; the conductor
    // itself keeps the starting tempo during this loop.
    double runningBpm = Conductor::bpm;
    int32_t ghostNotesCleared = 0;
    // The last head made, handed to the next one as its predecessor.
    Note* previous = nullptr;
    const rt::Array* sections = rt::getField(chart, "notes").asArray();
    // Ghost notes (one on an earlier one of its lane, side and type at its time) leave the
    // waiting list as this ends.
    auto stacked = std::make_unique<StackedNotes>(unspawnNotes);
    for (int32_t s = 0; sections && s < sections->length(); ++s) {
        const rt::Value section = sections->get(s);
        if (section.isNull()) continue;
        const rt::Value sectionBpm = rt::getField(section, "bpm");
        // Only a tempo the conductor takes (a positive, finite one) changes the step length.
        if (truthy(section, "changeBPM") && sectionBpm.isNumber() && sectionBpm.toFloat() != runningBpm) {
            if (Conductor::isTempo(sectionBpm.toFloat())) runningBpm = sectionBpm.toFloat();
            else DataCheck::report(chartFile(), "section " + std::to_string(s) + " changes to the tempo " +
                                                    sectionBpm.toString() + ", which is kept out");
        }
        // A step is a quarter of a beat, in milliseconds: 120 beats a minute give 60 / 120 * 1000
        // / 4 = 125.
        const double stepLength = 60 / runningBpm * 1000 / 4;
        const rt::Array* entries = rt::getField(section, "sectionNotes").asArray();
        for (int32_t i = 0; entries && i < entries->length(); ++i) {
            const rt::Array* entry = entries->get(i).asArray();
            // A note needs a time and a lane: a number of 0 or more, whose remainder by the
            // columns is its column.
            if (!entry || !finiteNumber(entry->get(0)) || !finiteNumber(entry->get(1)) || entry->get(1).toFloat() < 0) {
                DataCheck::report(chartFile(), entryPlace("note", i, s) + " is " + entries->get(i).toString() +
                                                   ", not [time, lane, ...]; skipped");
                continue;
            }
            const double time = entry->get(0).toFloat();
            const double lane = entry->get(1).toFloat();
            // With 4 columns, lane 6 becomes column 2 on the opponent's side and lane 2 becomes
            // column 2 on the player's, since lanes below the column count belong to the player.
            const int32_t data = static_cast<int32_t>(std::fmod(lane, totalColumns));
            const double hold = finiteNumber(entry->get(2)) ? entry->get(2).toFloat() : 0;
            std::optional<std::string> type;
            const rt::Value typeEntry = entry->get(3);
            // A type is given by name, or by number as an index into the default types; anything
            // else leaves the note without a type.
            if (typeEntry.isString()) type = typeEntry.toString();
            else if (typeEntry.isNumber() && Note::defaultNoteTypes->get(typeEntry.toInt()).isString())
                type = Note::defaultNoteTypes->get(typeEntry.toInt()).toString();
            const bool playerSide = lane < totalColumns;

            if (i != 0) {
                for (const Note* twin : stacked->dropUnder(data, playerSide, type, time)) {
                    // A dropped note must not become the predecessor of the note made next, so the
                    // link is cut here.
                    if (twin == previous) previous = nullptr;
                    ++ghostNotesCleared;
                }
            }

            auto head = rt::make<Note>(time, data, rt::Ref<Note>(previous));
            // In a gfSection this marks the notes of the side the section belongs to: the player's
            // when mustHitSection is set, the opponent's otherwise.
            head->gfNote = truthy(section, "gfSection") && playerSide == truthy(section, "mustHitSection");
            head->animSuffix = truthy(section, "altAnim") && !playerSide ? "-alt" : "";
            head->mustPress = playerSide;
            head->sustainLength = hold;
            head->set_noteType(type);
            head->scrollFactor->set(0, 0);
            unspawnNotes->push(rt::Value(head));
            songNotes_.push_back(head);
            // Has to follow the push above and the fields set before it: the first piece takes the
            // last waiting note as its predecessor, and the pieces copy the head's side, type and
            // suffix.
            addSustainPieces(head.get(), stepLength, playerSide);
            shiftSideways(head.get(), playerSide);
            // noteTypes lists each type once; notes without a type share a single null entry.
            const rt::Value typeName = head->noteType ? rt::Value(*head->noteType) : rt::Value();
            if (std::find(noteTypes->items.begin(), noteTypes->items.end(), typeName) == noteTypes->items.end())
                noteTypes->push(typeName);
            // The head, not its last sustain piece, is what the next head links to.
            previous = head.get();
        }
    }
    // Destroyed before the sort, because the ghost notes are still in unspawnNotes until then.
    stacked.reset();
    std::cout << "[\"" << upper(song) << "\" CHART INFO]: Ghost Notes Cleared: " << ghostNotesCleared << std::endl;

    makeEvents(rt::getField(chart, "events"), chartFile());

    const rt::Ref<rt::Array> unspawned = unspawnNotes;
    // Chart order is not time order: a head at 1000 is followed in the list by its pieces at 1000,
    // 1125 and 1250, while the next head may lie at 1060 and belongs between them.
    rt::boundedSort(unspawned->items, [](const rt::Value& a, const rt::Value& b) { return sortByTime(a, b) < 0; });
    tally.reserveReturns();
    generatedMusic = true;
}

// Adds up the beats of the sections, so ten sections of 4 beats count as 40, and lets the
// conductor convert the sum. Without a chart or a section list the sum is 0.
double PlayState::chartLength() const {
    const rt::Array* sections = SONG.isHeap() ? rt::getField(SONG, "notes").asArray() : nullptr;
    double beats = 0;
    for (int32_t i = 0; sections && i < sections->length(); ++i) beats += Conductor::getSectionBeats(SONG, i);
    return Conductor::beatToSeconds(beats);
}

// Leaves a usable tempo in the chart as well as returning it. A missing one becomes 100 without a
// report, since the fallback is put in before the check; one outside 1 to 10000, such as 0, is
// reported and replaced by 100.
double PlayState::chartTempo() {
    constexpr double kFallback = 100;
    if (!SONG.isHeap()) return kFallback;
    const rt::Value given = rt::getField(SONG, "bpm");
    const double tempo = DataCheck::number(given.isNull() ? rt::Value(kFallback) : given, kFallback, 1, 10000,
                                           chartFile(), "bpm");
    if (rt::Value(tempo) != given) rt::setField(SONG, "bpm", tempo);
    return tempo;
}

// Milliseconds, at most an hour either way. Unlike the tempo, a missing offset is not written into
// the chart; it just counts as 0.
double PlayState::chartOffset() {
    constexpr double kHour = 3600000;
    const rt::Value given = SONG.isHeap() ? rt::getField(SONG, "offset") : rt::Value();
    const double offset = DataCheck::number(given, 0, -kHour, kHour, chartFile(), "offset");
    if (!given.isNull() && rt::Value(offset) != given) rt::setField(SONG, "offset", offset);
    return offset;
}

// A missing list is normal and passes silently, while a value of another kind is reported. A
// malformed entry costs only itself, as the loop goes on with the next one.
void PlayState::makeEvents(const rt::Value& entries, const std::string& file) {
    if (entries.isNull()) return;
    const rt::Array* list = entries.asArray();
    if (!list) {
        DataCheck::report(file, "\"events\" is " + entries.toString() + ", not a list; no events");
        return;
    }
    // Copied: an event's scripts may change the chart's list.
    const std::vector<rt::Value> items = list->items;
    for (size_t e = 0; e < items.size(); ++e) {
        const rt::Array* entry = items[e].asArray();
        const rt::Array* events = entry ? entry->get(1).asArray() : nullptr;
        if (!events || !finiteNumber(entry->get(0))) {
            DataCheck::report(file, entryPlace("event", static_cast<int32_t>(e)) + " is " + items[e].toString() +
                                        ", not [time, [[name, value 1, value 2], ...]]; skipped");
            continue;
        }
        // One entry can hold several events for the same time; with two of them makeEvent runs for
        // index 0 and 1 of that entry.
        for (int32_t i = 0; i < events->length(); ++i) makeEvent(items[e], i);
    }
}

// Expects the head to be the last entry of unspawnNotes, with its side, type, suffix and hold
// already set.
void PlayState::addSustainPieces(Note* head, double stepLength, bool playerSide) {
    // Guards the division below, which has no meaning for a step of zero length.
    if (stepLength <= 0) return;
    // Rounds to the nearest whole step: with steps of 125, a hold of 430 gives 3 pieces and one of
    // 450 gives 4. A hold under half a step gets none.
    const double count = std::floor(head->sustainLength / stepLength + 0.5);
    // Clamped while still a double, since converting an out-of-range value to an integer is
    // undefined; a negative hold ends up as 0 pieces.
    const int32_t pieces = static_cast<int32_t>(std::clamp(count, 0.0, static_cast<double>(kMaxSustainPieces)));
    for (int32_t k = 0; k < pieces; ++k) {
        // The head for the first piece, and after that the piece made one turn earlier.
        Note* before = unspawnNotes->get(unspawnNotes->length() - 1).as<Note>();
        // The first piece lies at the head's own time: a head at 1000 with steps of 125 has pieces
        // at 1000, 1125, 1250 and so on.
        auto piece = rt::make<Note>(head->strumTime + stepLength * k, head->noteData, rt::Ref<Note>(before), true);
        piece->animSuffix = head->animSuffix;
        piece->mustPress = head->mustPress;
        piece->gfNote = head->gfNote;
        piece->set_noteType(head->noteType);
        piece->scrollFactor->set(0, 0);
        // keysCheck reads this link to learn whether the head was hit. Together with the head's
        // tail it makes a circle of references, which destroying the notes has to break.
        piece->parent = rt::Ref<Note>(head);
        unspawnNotes->push(rt::Value(piece));
        songNotes_.push_back(piece);
        head->tail->push(rt::Value(piece));
        piece->correctionOffset = head->height / 2;
        // A piece is stretched only when its successor is made. The head is skipped because it is
        // no sustain piece, and the last piece keeps its own size as the end of the hold.
        if (before && before->isSustainNote) {
            if (!get_isPixelStage() && before->frameHeight > 0) before->scale->y *= Note::SUSTAIN_SIZE / static_cast<double>(before->frameHeight);
            before->scale->y /= playbackRate;
            // Fits the piece to its section's tempo: with the conductor at 125 ms a step and the
            // section at 250, the ratio is 2.
            before->resizeByRatio(stepLength / Conductor::stepCrochet);
        }
        // Overrides the half head height set above, which must therefore come first.
        if (!get_isPixelStage() && ClientPrefs::data->downScroll) piece->correctionOffset = 0;
        shiftSideways(piece.get(), playerSide);
    }
}

// Player 1 is the player's line and a number below 1 the opponent's. Each receptor joins its
// side's group and strumLineNotes, which holds both sides.
void PlayState::generateStaticArrows(int32_t player) {
    const bool middle = ClientPrefs::data->middleScroll;
    const double x0 = middle ? STRUM_X_MIDDLESCROLL : STRUM_X;
    const double y0 = ClientPrefs::data->downScroll ? OrbG::height - 150 : 50;
    for (int32_t i = 0; i < 4; ++i) {
        double targetAlpha = 1;
        if (player < 1) {
            // Hidden opponent receptors are still created with alpha 0, so code that looks them up
            // by lane finds them; in middle scroll they are dimmed to 0.35.
            if (!ClientPrefs::data->opponentStrums) targetAlpha = 0;
            else if (middle) targetAlpha = 0.35;
        }
        auto babyArrow = rt::make<StrumNote>(x0, y0, i, player);
        babyArrow->downScroll = ClientPrefs::data->downScroll;
        // Outside story mode the receptors fade in from 0 to their target alpha, staggered by lane
        // with 0.5, 0.7, 0.9 and 1.1.
        if (!isStoryMode && !skipArrowStartTween) {
            babyArrow->set_alpha(0);
            OrbTween::tween(rt::Value(babyArrow), PlayStateTweening::record({{"alpha", targetAlpha}}), 1,
                            PlayStateTweening::options(PlayStateTweening::ease("circOut"), 0.5 + 0.2 * i));
        } else {
            babyArrow->set_alpha(targetAlpha);
        }
        if (player == 1) {
            playerStrums->add(babyArrow.get());
        } else {
            // The same shift that shiftSideways gives the opponent's notes, so that they meet
            // their receptors.
            if (middle) {
                babyArrow->x += 310;
                if (i > 1) babyArrow->x += OrbG::width / 2.0 + 25;
            }
            opponentStrums->add(babyArrow.get());
        }
        strumLineNotes->add(babyArrow.get());
        babyArrow->playerPosition();
    }
}

int32_t PlayState::sortByTime(const rt::Value& a, const rt::Value& b) {
    const double timeA = rt::getField(a, "strumTime").toFloat();
    const double timeB = rt::getField(b, "strumTime").toFloat();
    // Times that are not numbers come last, so that the order stays one the sorts can follow.
    if (std::isnan(timeA) || std::isnan(timeB)) return std::isnan(timeA) == std::isnan(timeB) ? 0 : std::isnan(timeA) ? 1 : -1;
    return timeA < timeB ? -1 : timeA > timeB ? 1 : 0;
}

// Drops waiting and live notes earlier than `time` plus 350 ms: for 10000 a note at 10349 goes and
// one at 10350 stays. Both loops run backwards, so that a removal does not shift the indexes still
// to be visited.
void PlayState::clearNotesBefore(double time) {
    for (int32_t i = unspawnNotes ? unspawnNotes->length() - 1 : -1; i >= 0; --i) {
        Note* note = unspawnNotes->get(i).as<Note>();
        if (!note || note->strumTime - 350 >= time) continue;
        note->set_active(false);
        note->set_visible(false);
        note->ignoreNote = true;
        note->kill();
        // The list may hold the last reference, so the note is kept alive across the erase until
        // destroy has run.
        const rt::Ref<Note> keep(note);
        unspawnNotes->items.erase(unspawnNotes->items.begin() + i);
        keep->destroy();
    }
    if (!notes) return;
    for (int32_t i = slotCount(*notes) - 1; i >= 0; --i) {
        Note* note = notes->member(i);
        if (!note || note->strumTime - 350 >= time) continue;
        note->set_active(false);
        note->set_visible(false);
        note->ignoreNote = true;
        invalidateNote(note);
    }
}

void PlayState::KillNotes() {
    // Each turn takes away one slot, either an empty one here or a note through invalidateNote, so
    // the loop comes to an end.
    while (notes && slotCount(*notes) > 0) {
        Note* first = notes->member(0);
        if (!first) {
            notes->members->items.erase(notes->members->items.begin());
            // The slot was erased directly from the array, past the group's own methods, so its
            // count has to be brought in line by hand.
            notes->length = notes->members->length();
            continue;
        }
        first->set_active(false);
        first->set_visible(false);
        invalidateNote(first);
    }
    // The waiting notes are destroyed too: dropped alone they would keep their links to each
    // other alive.
    if (unspawnNotes)
        for (const rt::Value& entry : unspawnNotes->items)
            if (Note* note = entry.as<Note>()) note->destroy();
    unspawnNotes = rt::make<rt::Array>();
    eventNotes = rt::make<rt::Array>();
}

// Takes a note out of play without scoring it as a hit or a miss. The local reference keeps it
// alive once the group lets go, as destroy still has to run on it; callers must not use their
// pointer afterwards as a live note.
void PlayState::invalidateNote(Note* note) {
    if (!note) return;
    const rt::Ref<Note> keep(note);
    note->kill();
    if (notes) notes->remove(note, true);
    note->destroy();
}

// Gives null when the line does not exist or the receptor is no longer intact, so callers have to
// test the result.
StrumNote* PlayState::laneStrum(bool player, int32_t lane) const {
    const rt::Ref<OrbTypedGroup<StrumNote>>& lanes = player ? playerStrums : opponentStrums;
    StrumNote* strum = lanes ? lanes->member(lane) : nullptr;
    return intact(strum) ? strum : nullptr;
}

void PlayState::strumPlayAnim(bool isDad, int32_t id, double time) {
    // laneStrum asks for the player's side, hence the negation.
    StrumNote* spr = laneStrum(!isDad, id);
    if (!spr) return;
    // Forced, so that a quick second hit starts the flash over instead of leaving the running one.
    spr->playAnim(std::string("confirm"), true);
    spr->resetAnim = time;
}

void PlayState::spawnNoteSplashOnNote(Note* note) {
    if (!note) return;
    // Looks only in the player's line, so a note's column picks the player's receptor whichever
    // side the note is on.
    if (StrumNote* strum = laneStrum(true, note->noteData))
        spawnNoteSplash(strum->x, strum->y, note->noteData, note, strum);
}

void PlayState::spawnNoteSplash(double x, double y, int32_t data, Note* note, StrumNote* strum) {
    if (!intact(grpNoteSplashes.get())) return;
    NoteSplash* splash = grpNoteSplashes->recycle([] { return rt::make<NoteSplash>(); });
    if (!splash) return;
    // Set on each use, because a recycled splash may still point to the receptor of its previous
    // one.
    splash->babyArrow = rt::Ref<StrumNote>(strum);
    splash->spawnSplashNote(x, y, data, rt::Ref<Note>(note));
    grpNoteSplashes->add(splash);
}
