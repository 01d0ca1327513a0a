/*
 * Runs a play test of the chart on top of the chart editor, from the editor's current position.
 * The constructor takes the editor's note markers and vocal tracks, and create() builds the
 * receptors, texts and key listeners and has the markers turned into a queue of playable notes
 * sorted by time. After a lead-in of one beat the tracks start; each frame then moves the song
 * position, takes due notes from the queue into the on-screen group, and follows, hits or drops
 * them. Song position and tempo live in the shared Conductor, so ending the test puts the position
 * back before closing. The vocals belong to the caller and are only paused and rewound, while the
 * instrumental is this object's own and is destroyed with it.
 */
#include "states/editors/chart/EditorPlayState.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Controls.h"
#include "backend/CoolUtil.h"
#include "backend/DiscordClient.h"
#include "backend/Paths.h"
#include "backend/Rating.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/group/GroupSlots.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyList.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/math/OrbBasePoint.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/text/OrbTextBorderStyle.h"
#include "orb/util/OrbSort.h"
#include "orb/util/OrbTimerManager.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "runtime/BoundedSort.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "states/PlayState.h"

namespace {

// More sustain pieces than this for one note are not made.
constexpr int32_t kMostSustainPieces = 4096;

// Reads as null when the record is no object, so a missing chart or section needs no test at the
// places that use it.
rt::Value chartField(const rt::Value& record, rt::Name name) {
    return record.isHeap() ? rt::getField(record, name) : rt::Value();
}

bool truthy(const rt::Value& record, rt::Name name) { return chartField(record, name).toBool(); }

// The chart's tempo, or the conductor's when the chart has none it can play.
double tempoOf(const rt::Value& value, double fallback) {
    // A tempo field that holds something other than a number, such as text, counts as absent. The
    // fallback is returned as given, without being tested for playability itself.
    const double bpm = value.isNumber() ? value.toFloat() : fallback;
    return Conductor::isTempo(bpm) ? bpm : fallback;
}

// A text of the play test's look: "vcr.ttf", white, with a black outline, fixed on screen.
rt::Ref<OrbText> hudText(double x, double y, double fieldWidth, const std::string& text, int32_t size,
                         const char* alignment, double border) {
    auto made = rt::make<OrbText>(x, y, fieldWidth, text, size);
    made->setFormat(Paths::font("vcr.ttf"), size, 0xFFFFFFFF, alignment, OrbTextBorderStyle::OUTLINE, 0xFF000000);
    // A scroll factor of 0 keeps the text still when the camera moves.
    made->scrollFactor->set(0, 0);
    made->set_borderSize(border);
    return made;
}

// Moves a note sideways from its receptor row's start to its side of the screen.
void shiftSideways(Note& note) {
    // On a 1280 pixel wide screen a player note moves 640. An opponent note moves only with middle
    // scroll: 310 in lanes 0 and 1, and 310 + 665 = 975 in lanes 2 and 3, which leaves the middle
    // free. The receptors use the same opponent offsets, so the two places must change together.
    if (note.mustPress) {
        note.x += OrbG::width / 2.0;
    } else if (ClientPrefs::data->middleScroll) {
        note.x += 310;
        if (note.noteData > 1) note.x += OrbG::width / 2.0 + 25;
    }
}

// Takes the note out of the queue and destroys it.
void dropQueued(rt::Array& queue, Note* note) {
    // Erasing the entry may release the last other reference, and destroy() still needs the
    // object, so one is held until the end.
    const rt::Ref<Note> keep(note);
    auto& items = queue.items;
    items.erase(std::remove(items.begin(), items.end(), rt::Value(note)), items.end());
    note->destroy();
}

}  // namespace

EditorPlayState::EditorPlayState(rt::Ref<rt::Array> noteList, rt::Ref<rt::Array> sounds)
    : ratingsData(Rating::loadDefault()),
      keysArray(rt::make<rt::Array>(
          std::initializer_list<rt::Value>{"note_left", "note_down", "note_up", "note_right"})) {
    // Entry 0 is the player's vocals and entry 1 the opponent's. The list may be null, and the
    // play test then runs with the instrumental alone.
    if (sounds) {
        vocals = rt::Ref<OrbSound>(sounds->get(0).as<OrbSound>());
        opponentVocals = rt::Ref<OrbSound>(sounds->get(1).as<OrbSound>());
    }
    _noteList = std::move(noteList);
    // Remembered as the point where the test begins and to which endSong() returns. The playback
    // rate likewise comes from the pitch the editor's music has at this moment.
    startPos = Conductor::songPosition;
    if (OrbG::sound && OrbG::sound->music) playbackRate = OrbG::sound->music->get_pitch();
}

void EditorPlayState::create() {
    const SaveVariables& prefs = *ClientPrefs::data;
    // The setting counts frames of a 60 per second clock; this turns it into milliseconds.
    // Multiplying by the playback rate keeps the window equally long in real time, since the song
    // position advances faster at a higher rate.
    Conductor::safeZoneOffset = prefs.safeFrames / 60 * 1000 * playbackRate;
    // One beat of lead-in: update() counts timerToStart down from here before the tracks start.
    startOffset = Conductor::crochet;
    timerToStart = startOffset;

    cachePopUpScore();
    guitarHeroSustains = prefs.guitarHeroSustains;
    if (prefs.hitsoundVolume > 0) Paths::sound("hitsound");

    auto backdrop = rt::make<OrbSprite>();
    backdrop->loadGraphic(rt::Value(Paths::image("menuDesat")));
    backdrop->set_antialiasing(prefs.antialiasing);
    backdrop->scrollFactor->set(0, 0);
    backdrop->set_color(0xFF101010);
    backdrop->set_alpha(0.9);
    add(backdrop.get());

    comboGroup = rt::make<OrbTypedSpriteGroup>();
    strumLineNotes = rt::make<OrbTypedGroup<StrumNote>>();
    grpNoteSplashes = rt::make<OrbTypedGroup<NoteSplash>>();
    add(comboGroup.get());
    add(strumLineNotes.get());
    add(grpNoteSplashes.get());
    // Drawn once, unseen, so that the splash skin is loaded before the first hit.
    auto warmUp = rt::make<NoteSplash>();
    warmUp->set_alpha(0.000001);
    grpNoteSplashes->add(warmUp.get());

    opponentStrums = rt::make<OrbTypedGroup<StrumNote>>();
    playerStrums = rt::make<OrbTypedGroup<StrumNote>>();
    // The three receptor groups have to exist by now, because generateStaticArrows() skips a group
    // that is null. Side 0 is the opponent and side 1 the player.
    generateStaticArrows(0);
    generateStaticArrows(1);

    scoreTxt = hudText(10, OrbG::height - 50, OrbG::width - 20, "", 20, "center", 1.25);
    scoreTxt->set_visible(!prefs.hideHud);
    add(scoreTxt.get());
    // The readout's five lines end above the hits-and-misses line.
    dataTxt = hudText(10, 580, OrbG::width - 20, "Time: 0 / 0\n\nSection: 0\nBeat: 0\nStep: 0", 20, "center", 1.25);
    // Measured while the text still has its full five lines. On a 720 pixel high screen the score
    // line is at 670, so a readout 130 pixels tall moves up from 580 to 540.
    dataTxt->set_y(std::min(dataTxt->y, scoreTxt->y - dataTxt->get_height()));
    // Must follow the measurement, as this shorter text would give too small a height.
    dataTxt->set_text("Section: 0");
    add(dataTxt.get());
    add(hudText(10, OrbG::height - 24, 0, "Press ESC to Go Back to Chart Editor", 16, "left", 2).get());

    if (OrbG::mouse) OrbG::mouse->set_visible(false);

    generateSong();
    // The markers are needed only by generateSong(), so the reference is dropped once the queue is
    // built.
    _noteList = nullptr;

    // The listeners hold a plain pointer to this object and do not keep it alive. That is why
    // destroy() has to take them off the stage; the members keep them so that the same objects can
    // be removed.
    EditorPlayState* self = this;
    keyDownListener_ = platform::EventListener::make([self](platform::Event& event) {
        self->onKeyPress(static_cast<platform::KeyboardEvent&>(event).keyCode);
    });
    keyUpListener_ = platform::EventListener::make([self](platform::Event& event) {
        self->onKeyRelease(static_cast<platform::KeyboardEvent&>(event).keyCode);
    });
    if (platform::Stage* stage = OrbG::get_stage()) {
        stage->addEventListener(platform::KeyboardEvent::KEY_DOWN, keyDownListener_);
        stage->addEventListener(platform::KeyboardEvent::KEY_UP, keyUpListener_);
    }

    const rt::Value song = chartField(PlayState::SONG, "song");
    DiscordClient::changePresence("Playtesting on Chart Editor",
                                  song.isNull() ? std::nullopt : std::optional<std::string>(song.toString()),
                                  std::nullopt, true, songLength);

    updateScore();
    cachePopUpScore();
    MusicBeatSubstate::create();

    // The play test is drawn by the last camera in the list alone.
    const rt::Array* cameras = OrbG::cameras ? OrbG::cameras->list.get() : nullptr;
    if (cameras && cameras->length() > 0)
        set_cameras(rt::make<rt::Array>(std::initializer_list<rt::Value>{cameras->get(cameras->length() - 1)}));
}

// Adds four receptors for one side. Any player value other than 1 goes to the opponent's group,
// but only values below 1 get the opponent's transparency.
void EditorPlayState::generateStaticArrows(int32_t player) {
    const SaveVariables& prefs = *ClientPrefs::data;
    const double x0 = prefs.middleScroll ? PlayState::STRUM_X_MIDDLESCROLL : PlayState::STRUM_X;
    const double y0 = prefs.downScroll ? OrbG::height - 150 : 50;
    for (int32_t i = 0; i < 4; ++i) {
        double targetAlpha = 1;
        // Opponent receptors are still created when the setting hides them, with alpha 0, because
        // updateNotes() looks them up by lane to move the opponent's notes.
        if (player < 1) {
            if (!prefs.opponentStrums) targetAlpha = 0;
            else if (prefs.middleScroll) targetAlpha = 0.35;
        }
        auto receptor = rt::make<StrumNote>(x0, y0, i, player);
        receptor->downScroll = prefs.downScroll;
        receptor->set_alpha(targetAlpha);
        if (player == 1) {
            if (playerStrums) playerStrums->add(receptor.get());
        } else {
            if (prefs.middleScroll) {
                receptor->x += 310;
                if (i > 1) receptor->x += OrbG::width / 2.0 + 25;
            }
            if (opponentStrums) opponentStrums->add(receptor.get());
        }
        // Each receptor is in two groups: its side's group gives lookup by lane, and
        // strumLineNotes is the one added to the state for updating and drawing.
        if (strumLineNotes) strumLineNotes->add(receptor.get());
        receptor->playerPosition();
    }
}

// Sets the scroll speed and tempo, then turns the editor's markers into the sorted queue
// unspawnNotes. The order of its parts matters: section starts come first, since each marker's
// tempo is looked up from them, and sorting comes last.
void EditorPlayState::generateSong() {
    const rt::Value& chart = PlayState::SONG;
    songSpeed = chartField(chart, "speed").toFloat();
    if (!std::isfinite(songSpeed)) songSpeed = 1;
    const std::string scrollType = ClientPrefs::getGameplaySetting("scrolltype").toString();
    if (scrollType == "multiplicative") songSpeed *= ClientPrefs::getGameplaySetting("scrollspeed").toFloat();
    else if (scrollType == "constant") songSpeed = ClientPrefs::getGameplaySetting("scrollspeed").toFloat();
    // How long past its time a note stays before it is dropped. At speed 2 and normal rate this is
    // 175 ms; at speed 7 it would be 50, so one step, 100 ms at 150 beats per minute, is used
    // instead.
    noteKillOffset = std::max(Conductor::stepCrochet, 350 / songSpeed * playbackRate);

    const double baseBpm = tempoOf(chartField(chart, "bpm"), Conductor::bpm);
    Conductor::set_bpm(baseBpm);
    // The tracks stay silent through the lead-in; startSong() turns them up again.
    for (OrbSound* track : {inst.get(), vocals.get(), opponentVocals.get()})
        if (track) track->set_volume(0);

    notes = rt::make<OrbTypedGroup<Note>>();
    add(notes.get());

    // Each section's start, walking the tempo changes.
    const rt::Array* sections = chartField(chart, "notes").asArray();
    std::vector<double> sectionStarts;
    {
        // The section's own tempo change is applied before its length is added, as it already
        // holds for that section. The length is rounded to whole steps: 4 beats at 120 beats per
        // minute are 16 steps of 125 ms, so the next section starts 2000 ms later. A beat count
        // that is not finite adds no time.
        double tempo = baseBpm, start = 0;
        for (int32_t s = 0; sections && s < sections->length(); ++s) {
            const rt::Value section = sections->get(s);
            if (truthy(section, "changeBPM")) tempo = tempoOf(chartField(section, "bpm"), tempo);
            sectionStarts.push_back(start);
            const double beats = chartField(section, "sectionBeats").toFloat();
            start += std::floor(4 * (std::isfinite(beats) ? beats : 0) + 0.5) * (60000 / tempo / 4);
        }
    }
    const auto sectionChangesTempo = [&](size_t s, double& tempo) {
        const rt::Value section = sections ? sections->get(static_cast<int32_t>(s)) : rt::Value();
        if (truthy(section, "changeBPM")) tempo = tempoOf(chartField(section, "bpm"), tempo);
    };

    size_t current = 0;
    double noteTempo = baseBpm;
    // The walk below applies a tempo change only on entering a later section, so the first
    // section's change is applied here.
    if (!sectionStarts.empty()) sectionChangesTempo(0, noteTempo);
    Note* previous = nullptr;
    const bool pixel = PlayState::get_isPixelStage();
    const std::vector<rt::Value> markers = _noteList ? _noteList->items.values() : std::vector<rt::Value>();
    for (size_t index = 0; index < markers.size(); ++index) {
        // An entry that is not a note is skipped. The time test is written as a negated comparison
        // so that a time that is not a number is skipped as well.
        const Note* marker = markers[index].as<Note>();
        // A marker needs a time from the playhead on and a lane of its side.
        if (!marker || !(marker->strumTime >= startPos) || marker->noteData < 0 || marker->noteData > 3) continue;
        // The section index only moves forward, so the tempo is right only for markers that come
        // in time order. The loop is a while because several sections can lie between two markers.
        while (current + 1 < sectionStarts.size() && marker->strumTime >= sectionStarts[current + 1]) {
            ++current;
            sectionChangesTempo(current, noteTempo);
        }

        if (index > 0) {
            // When two markers share lane, side, type and time, the later one wins: the note
            // already queued is removed together with its sustain pieces. The walk runs from the
            // back because entries are erased on the way.
            for (int32_t k = unspawnNotes->length() - 1; k >= 0; --k) {
                Note* twin = unspawnNotes->get(k).as<Note>();
                // A sustain piece under a later note of its lane goes like a note would.
                if (!twin || twin->noteData != marker->noteData || twin->mustPress != marker->mustPress ||
                    twin->noteType != marker->noteType || !(std::abs(twin->strumTime - marker->strumTime) < 0.0000001))
                    continue;
                // Works on a copy of the tail, so that destroying a piece cannot disturb the list
                // being walked.
                for (const rt::Value& piece : std::vector<rt::Value>(twin->tail->items))
                    if (Note* tailNote = piece.as<Note>()) dropQueued(*unspawnNotes, tailNote);
                // A removed sustain piece must also leave its parent's tail, or the parent would
                // go on listing a destroyed note.
                if (twin->isSustainNote && twin->parent) twin->parent->tail->items.eraseAll(rt::Value(twin));
                // previous is a plain pointer, and the twin is about to be destroyed; without this
                // the next head would be linked to a dead note.
                if (twin == previous) previous = nullptr;
                dropQueued(*unspawnNotes, twin);
                // More than one entry may have gone. With five queued, a twin at index 1 and its
                // pieces at 2 to 4, the length falls to 1; k stays 1 and the loop continues at 0.
                k = std::min(k, unspawnNotes->length());
            }
        }

        // A fresh note is built from the marker, which is only read. Its previous note is the last
        // head, not that head's last sustain piece.
        auto head = rt::make<Note>(marker->strumTime, marker->noteData, rt::Ref<Note>(previous), false, false,
                                   rt::Value(this));
        head->mustPress = marker->mustPress;
        head->sustainLength = marker->sustainLength;
        head->gfNote = marker->gfNote;
        head->set_noteType(marker->noteType);
        head->scrollFactor->set(0, 0);
        // Queued before its pieces are made, because the first piece takes the last queue entry as
        // its predecessor.
        unspawnNotes->push(rt::Value(head));

        // Rounded to the nearest whole step: 430 ms with 100 ms steps gives 4 pieces. A result
        // that is not finite becomes 0, and the clamp comes before the cast because converting a
        // value outside the integer range is undefined.
        const double count = std::floor(head->sustainLength / Conductor::stepCrochet + 0.5);
        const int32_t pieces = static_cast<int32_t>(std::clamp(std::isfinite(count) ? count : 0.0, 0.0,
                                                               double(kMostSustainPieces)));
        // Pieces are spaced by the step length of the section the note is in, while their number
        // was counted with the Conductor's base step length.
        const double spacing = 60000 / noteTempo / 4;
        for (int32_t k = 0; k < pieces; ++k) {
            Note* before = unspawnNotes->get(unspawnNotes->length() - 1).as<Note>();
            auto piece = rt::make<Note>(head->strumTime + spacing * k, marker->noteData, rt::Ref<Note>(before), true,
                                        false, rt::Value(this));
            piece->mustPress = head->mustPress;
            piece->gfNote = head->gfNote;
            piece->set_noteType(head->noteType);
            piece->scrollFactor->set(0, 0);
            piece->parent = head;
            unspawnNotes->push(rt::Value(piece));
            head->tail->push(rt::Value(piece));
            piece->correctionOffset = head->height / 2;
            // A piece is stretched only once a successor follows it, so the last piece of each
            // sustain keeps its own size as the end. With 200 ms spacing and 100 ms base steps,
            // the piece is made twice as long to close the gap.
            if (before && before->isSustainNote) {
                if (!pixel && before->frameHeight > 0)
                    before->scale->y *= Note::SUSTAIN_SIZE / static_cast<double>(before->frameHeight);
                before->scale->y /= playbackRate;
                before->resizeByRatio(spacing / Conductor::stepCrochet);
            }
            // Replaces the half-head offset set above, so that value remains only for up-scroll or
            // pixel stages.
            if (!pixel && ClientPrefs::data->downScroll) piece->correctionOffset = 0;
            shiftSideways(*piece);
        }
        shiftSideways(*head);
        previous = head.get();
    }
    // Sustain pieces were queued right behind their head, though other heads may fall between them
    // in time. spawnDueNotes() stops at the first note that is not due, so it needs the queue in
    // time order. The local reference keeps the list alive during the sort.
    const rt::Ref<rt::Array> unspawned = unspawnNotes;
    rt::boundedSort(unspawned->items, [](const rt::Value& a, const rt::Value& b) { return PlayState::sortByTime(a, b) < 0; });
}

// Called by update() when the lead-in has run out. The instrumental is set up from the sound the
// editor's music already holds, and that music is paused so the song is not heard twice.
void EditorPlayState::startSong() {
    startingSong = false;
    OrbSound* music = OrbG::sound ? OrbG::sound->music.get() : nullptr;
    EditorPlayState* self = this;
    if (music && music->_sound) inst->loadEmbedded(rt::Value(music->_sound));
    inst->looped = false;
    // The callback holds a plain pointer to this object; destroy() gets rid of the instrumental
    // and with it the sound that could call it.
    inst->onComplete = rt::makeFunction("finishSong", 0, [self](std::span<const rt::Value>) {
        self->finishSong();
        return rt::Value();
    });
    inst->set_pitch(playbackRate);
    for (OrbSound* track : {inst.get(), vocals.get(), opponentVocals.get()})
        if (track) track->set_volume(1);
    if (OrbG::sound) OrbG::sound->list->add(inst.get());
    if (music) music->pause();
    // Track time and song position differ by Conductor::offset: it is subtracted here when seeking
    // and added again in update() when the track's time is read.
    const double from = startPos - Conductor::offset;
    // The three tracks are started and placed at the same time in one pass, so they begin
    // together.
    for (OrbSound* track : {inst.get(), vocals.get(), opponentVocals.get()}) {
        if (!track) continue;
        track->play();
        track->set_time(from);
    }
    songLength = inst->get_length();
}

void EditorPlayState::update(double elapsed) {
    // Leaving the test can release the last outside reference to this object, so one is held until
    // the method returns.
    const rt::Ref<EditorPlayState> keep(this);
    const OrbBaseKeyList* pressed = OrbG::keys ? OrbG::keys->justPressed.get() : nullptr;
    const bool back = Controls::instance && Controls::instance->get_BACK();
    if (back || (pressed && (pressed->check(OrbKey::ESCAPE) || pressed->check(OrbKey::F12)))) {
        endSong();
        MusicBeatSubstate::update(elapsed);
        return;
    }

    if (startingSong) {
        // The lead-in runs in real time, without the playback rate. From a start at 8000 ms with a
        // 500 ms beat, the position climbs from 7500 to 8000, and the first frame below zero
        // starts the tracks.
        timerToStart -= elapsed * 1000;
        Conductor::songPosition = startPos - timerToStart;
        if (timerToStart < 0) startSong();
    } else {
        Conductor::songPosition += elapsed * 1000 * playbackRate;
        if (Conductor::songPosition >= 0) {
            // The instrumental is the clock. The position first moves by the frame time and is
            // then drawn toward the track, since sound time alone can advance unevenly.
            const double target = inst->get_time() + Conductor::offset;
            const double gap = std::abs(target - Conductor::songPosition);
            // Closes part of the gap, depending on the frame time and not the frame count. At 60
            // frames a second the factor is about 0.96, so a 40 ms difference shrinks to roughly
            // 38 ms in one frame.
            Conductor::songPosition = target + (Conductor::songPosition - target) * std::exp(-2.5 * elapsed);
            if (gap > 1000 * playbackRate) Conductor::songPosition += 1000;
        }
    }

    // Due notes join the group first, so that key handling and note movement in this same frame
    // already find them.
    spawnDueNotes();
    keysCheck();
    if (notes && notes->length > 0) updateNotes();

    const double offset = ClientPrefs::data->noteOffset;
    if (dataTxt)
        dataTxt->set_text("Time: " + rt::Value(CoolUtil::floorDecimal((Conductor::songPosition - offset) / 1000, 1)).toString() +
                          " / " + rt::Value(CoolUtil::floorDecimal(songLength / 1000, 1)).toString() +
                          "\n\nSection: " + std::to_string(curSection) + "\nBeat: " + std::to_string(curBeat) +
                          "\nStep: " + std::to_string(curStep));
    MusicBeatSubstate::update(elapsed);
}

void EditorPlayState::spawnDueNotes() {
    if (!notes || !unspawnNotes || unspawnNotes->length() == 0) return;
    const Note* first = unspawnNotes->get(0).as<Note>();
    if (!first) return;
    // How far ahead of the song position a note appears. Slow scrolling needs more time to cross
    // the screen, so a speed of 0.5 doubles the window. The first waiting note's own speed factor
    // applies to the whole batch of this frame.
    double window = spawnTime * playbackRate;
    if (songSpeed < 1 && songSpeed > 0) window /= songSpeed;
    if (first->multSpeed < 1 && first->multSpeed > 0) window /= first->multSpeed;
    auto& waiting = unspawnNotes->items;
    size_t taken = 0;
    for (; taken < waiting.size(); ++taken) {
        Note* due = waiting[taken].as<Note>();
        // Relies on the time order made by generateSong(): everything behind the first note that
        // is not due is taken to be later. An entry that is not a note also ends the loop.
        if (!due || !(due->strumTime - Conductor::songPosition < window)) break;
        // Put at the front, so that later notes lie beneath earlier ones when drawn.
        notes->insert(0, due);
        due->spawned = true;
    }
    // Erased in one go after the loop, so the indexes used in it stay valid and the remaining
    // notes are moved only once.
    waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(taken));
}

void EditorPlayState::updateNotes() {
    const double chartBpm = chartField(PlayState::SONG, "bpm").toFloat();
    // The beat length comes from the chart's base tempo and not from the current one: 150 beats
    // per minute gives 400 ms. Tempo changes during the song therefore do not alter it.
    const double fakeCrochet = Conductor::isTempo(chartBpm) ? 60 / chartBpm * 1000 : Conductor::crochet;
    for (int32_t i = 0; notes && i < slotCount(*notes);) {
        Note* note = notes->member(i);
        if (!note || !note->alive) {
            ++i;
            continue;
        }
        // A hit or an expiry below may remove the note from the group, so a reference is held for
        // the rest of this turn.
        const rt::Ref<Note> keep(note);
        const OrbTypedGroup<StrumNote>* side = (note->mustPress ? playerStrums : opponentStrums).get();
        StrumNote* strum = side ? side->member(note->noteData) : nullptr;
        if (strum) note->followStrumNote(strum, fakeCrochet, songSpeed / playbackRate);
        if (!note->mustPress && note->wasGoodHit && !note->hitByOpponent && !note->ignoreNote) opponentNoteHit(note);
        if (note->exists && note->isSustainNote && strum && strum->sustainReduce) note->clipToStrumNote(strum);
        // With a limit of 350 ms, a note due at 10000 is dropped once the position passes 10350.
        // It counts as a miss only for the player, only if it is not an ignored note, and only if
        // it was too late or not hit.
        if (note->exists && Conductor::songPosition - note->strumTime > noteKillOffset) {
            if (note->mustPress && !note->ignoreNote && (note->tooLate || !note->wasGoodHit)) noteMiss(note);
            note->set_active(false);
            note->set_visible(false);
            invalidateNote(note);
        }
        // The index advances only if this slot still holds the same note. After a removal the next
        // note may have moved into the slot, and stepping on would skip it for a frame.
        if (notes && i < notes->length && notes->member(i) == note) ++i;
    }
}

void EditorPlayState::beatHit() {
    // Makes repeated calls for the same or an earlier beat harmless, as each beat is handled once.
    if (lastBeatHit >= curBeat) return;
    if (notes) {
        // The y order of the notes turns around with the scroll direction. Sorting once per beat
        // is enough to keep the drawing order tidy, and empty slots sort as if at y 0.
        const int32_t order = ClientPrefs::data->downScroll ? OrbSort::ASCENDING : OrbSort::DESCENDING;
        const rt::Ref<rt::Array> members = notes->members;
        rt::boundedSort(members->items, [order](const rt::Value& a, const rt::Value& b) {
            const Note* first = a.as<Note>();
            const Note* second = b.as<Note>();
            const double ya = first ? first->y : 0, yb = second ? second->y : 0;
            return (ya < yb ? order : ya > yb ? -order : 0) < 0;
        });
    }
    MusicBeatSubstate::beatHit();
    lastBeatHit = curBeat;
}

void EditorPlayState::sectionHit() {
    const rt::Array* sections = chartField(PlayState::SONG, "notes").asArray();
    const rt::Value section = sections ? sections->get(curSection) : rt::Value();
    // Here the Conductor itself changes tempo as the song plays; generateSong() had only worked
    // the changes out in advance for placing notes. An unplayable value keeps the current tempo.
    if (truthy(section, "changeBPM")) Conductor::set_bpm(tempoOf(chartField(section, "bpm"), Conductor::bpm));
    MusicBeatSubstate::sectionHit();
}

void EditorPlayState::finishSong() {
    const int32_t offset = ClientPrefs::data->noteOffset;
    if (offset <= 0) {
        endSong();
        return;
    }
    // The timer's callback holds a counted reference, so the play test stays alive until the timer
    // fires or is destroyed.
    const rt::Ref<EditorPlayState> self(this);
    finishTimer = rt::make<OrbTimer>();
    finishTimer->start(offset / 1000.0, rt::makeFunction("endSong", 1, [self](std::span<const rt::Value>) {
        self->endSong();
        return rt::Value();
    }));
}

void EditorPlayState::endSong() {
    // A member list a script took away holds no note to end.
    if (notes && notes->members) {
        // invalidateNote() may change the group's list, so the walk uses a copy.
        const std::vector<rt::Value> living = notes->members->items;
        for (const rt::Value& entry : living)
            if (Note* note = entry.as<Note>(); note && note->alive) invalidateNote(note);
    }
    if (unspawnNotes) {
        const std::vector<rt::Value> queued = unspawnNotes->items;
        // The queue is emptied before its notes are invalidated, with the copy keeping them alive
        // until the loop is done.
        unspawnNotes->items.clear();
        for (const rt::Value& entry : queued)
            if (Note* note = entry.as<Note>()) invalidateNote(note);
    }
    for (OrbSound* track : {inst.get(), vocals.get(), opponentVocals.get()})
        if (track) track->pause();
    // Leaving by key while the end delay is running would otherwise let the timer call endSong() a
    // second time.
    if (finishTimer) {
        finishTimer->destroy();
        finishTimer = nullptr;
    }
    // The shared position, the editor's music and both vocal tracks all go back to where the test
    // began, so the editor resumes at the same place. Closing comes last, when that state is
    // restored.
    const double back = startPos - Conductor::offset;
    Conductor::songPosition = back;
    if (OrbG::sound && OrbG::sound->music) OrbG::sound->music->set_time(back);
    for (OrbSound* track : {vocals.get(), opponentVocals.get()})
        if (track) track->set_time(back);
    close();
}

void EditorPlayState::destroy() {
    // First of all, so that no key event can reach the object while its parts are being taken
    // down.
    if (platform::Stage* stage = OrbG::get_stage()) {
        if (keyDownListener_) stage->removeEventListener(platform::KeyboardEvent::KEY_DOWN, keyDownListener_);
        if (keyUpListener_) stage->removeEventListener(platform::KeyboardEvent::KEY_UP, keyUpListener_);
    }
    keyDownListener_ = nullptr;
    keyUpListener_ = nullptr;
    if (OrbG::mouse) OrbG::mouse->set_visible(true);
    // The splash settings are shared by the NoteSplash class and not held by this object, so they
    // are emptied here explicitly.
    if (NoteSplash::configs) NoteSplash::configs->clear();
    if (inst) {
        // Taken out of the global sound list before it is destroyed, so that the list does not go
        // on updating a dead sound.
        if (OrbG::sound && OrbG::sound->list) OrbG::sound->list->remove(inst.get(), true);
        inst->destroy();
        inst = nullptr;
    }
    // A note names itself as its own previous note, so it is freed only once destroyed: those
    // still waiting to spawn and those on screen go here.
    if (unspawnNotes) {
        // The list is copied and cleared first, so that a note being destroyed is no longer
        // reachable through the queue.
        const std::vector<rt::Value> queued = unspawnNotes->items;
        unspawnNotes->items.clear();
        for (const rt::Value& entry : queued)
            if (Note* note = entry.as<Note>()) note->destroy();
    }
    // A member list a script took away holds nothing to destroy.
    if (notes && notes->members) {
        const std::vector<rt::Value> living = notes->members->items;
        for (const rt::Value& entry : living)
            if (Note* note = entry.as<Note>()) note->destroy();
    }
    // The base class comes last, because the steps above still use the note group it may tear
    // down.
    MusicBeatSubstate::destroy();
}

// Registers the class, its fields and its methods under text names for lookup at run time. The
// strings are an outward interface: renaming a C++ member must leave them as they are, and the
// registered class path differs from the folder of the source.
RT_REFLECT(EditorPlayState, "states.editors.content.EditorPlayState", MusicBeatSubstate) {
    using C = EditorPlayState;
    r.construct([](rt::Args a) {
        // The two arguments are taken by position, the note markers first and the sound list
        // second, matching the constructor.
        return rt::make<C>(rt::Ref<rt::Array>(a.object<rt::Array>(0)), rt::Ref<rt::Array>(a.object<rt::Array>(1)));
    });
    r.field("finishTimer", &C::finishTimer);
    r.field("noteKillOffset", &C::noteKillOffset);
    r.field("spawnTime", &C::spawnTime);
    r.field("startingSong", &C::startingSong);
    r.field("playbackRate", &C::playbackRate);
    r.field("inst", &C::inst);
    r.field("vocals", &C::vocals);
    r.field("opponentVocals", &C::opponentVocals);
    r.field("notes", &C::notes);
    r.field("unspawnNotes", &C::unspawnNotes);
    r.field("ratingsData", &C::ratingsData);
    r.field("comboGroup", &C::comboGroup);
    r.field("strumLineNotes", &C::strumLineNotes);
    r.field("opponentStrums", &C::opponentStrums);
    r.field("playerStrums", &C::playerStrums);
    r.field("grpNoteSplashes", &C::grpNoteSplashes);
    r.field("combo", &C::combo);
    r.field("keysArray", &C::keysArray);
    r.field("songHits", &C::songHits);
    r.field("songMisses", &C::songMisses);
    r.field("songLength", &C::songLength);
    r.field("songSpeed", &C::songSpeed);
    r.field("showCombo", &C::showCombo);
    r.field("showComboNum", &C::showComboNum);
    r.field("showRating", &C::showRating);
    r.field("startOffset", &C::startOffset);
    r.field("startPos", &C::startPos);
    r.field("timerToStart", &C::timerToStart);
    r.field("scoreTxt", &C::scoreTxt);
    r.field("dataTxt", &C::dataTxt);
    r.field("guitarHeroSustains", &C::guitarHeroSustains);
    r.field("_noteList", &C::_noteList);
    r.field("lastBeatHit", &C::lastBeatHit);
    r.method("destroy", &C::destroy);
    r.method("update", &C::update);
    r.method("create", &C::create);
    r.method("beatHit", &C::beatHit);
    r.method("sectionHit", &C::sectionHit);
    r.method("generateStaticArrows", &C::generateStaticArrows);
    r.method("generateSong", &C::generateSong);
    r.method("startSong", &C::startSong);
    r.method("finishSong", &C::finishSong);
    r.method("endSong", &C::endSong);
    r.method("onKeyPress", &C::onKeyPress);
    r.method("onKeyRelease", &C::onKeyRelease);
    r.method("keyPressed", &C::keyPressed);
    r.method("keyReleased", &C::keyReleased);
    r.method("keysCheck", &C::keysCheck);
    r.method("goodNoteHit", &C::goodNoteHit);
    r.method("opponentNoteHit", &C::opponentNoteHit);
    r.method("noteMiss", &C::noteMiss);
    r.method("invalidateNote", &C::invalidateNote);
    r.method("popUpScore", &C::popUpScore);
    r.method("cachePopUpScore", &C::cachePopUpScore);
    r.method("spawnNoteSplashOnNote", &C::spawnNoteSplashOnNote);
    // The list supplies one default for each of the five parameters, so that a caller by name may
    // leave out trailing arguments.
    r.method("spawnNoteSplash", &C::spawnNoteSplash, {0.0, 0.0, 0, rt::Value(), rt::Value()});
    r.method("updateScore", &C::updateScore);
}
