// The frame update: camera follow, the song clock pulled toward the music, the time display,
// note spawning and the note pass; seeking the song and re-synchronising the vocals.

#include <algorithm>
#include <cmath>
#include <iostream>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "orb/OrbG.h"
#include "orb/group/GroupSlots.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/Intact.h"
#include "orb/util/OrbStringUtil.h"
#include "runtime/Numbers.h"
#include "states/PlayState.h"
#include "vorpalua/LuaUtils.h"

namespace {

bool startsWith(const std::optional<std::string>& text, const char* prefix) {
    return text && text->rfind(prefix, 0) == 0;
}

OrbSound* music() { return OrbG::sound ? OrbG::sound->music.get() : nullptr; }

}  // namespace

void PlayState::update(double elapsed) {
    if (!inCutscene && !paused && !freezeCamera) {
        OrbG::camera->followLerp = 0.04 * cameraSpeed * playbackRate;
        const std::optional<std::string>& anim = boyfriend ? boyfriend->getAnimationName() : std::nullopt;
        if (!startingSong && !endingSong &&
            (startsWith(anim, "idle") || startsWith(anim, "danceLeft") || startsWith(anim, "danceRight"))) {
            boyfriendIdleTime += elapsed;
            if (boyfriendIdleTime >= 0.15) boyfriendIdled = true;
        } else {
            boyfriendIdleTime = 0;
        }
    } else {
        OrbG::camera->followLerp = 0;
    }
    callOnScripts("onUpdate", {elapsed});
    MusicBeatState::update(elapsed);
    setOnScripts("curDecStep", curDecStep);
    setOnScripts("curDecBeat", curDecBeat);

    if (botplayTxt && botplayTxt->visible) {
        botplaySine += 180 * elapsed;
        botplayTxt->set_alpha(1 - std::sin(M_PI * botplaySine / 180));
    }
    if (get_controls() && get_controls()->get_PAUSE() && startedCountdown && canPause &&
        !LuaUtils::isMarker(callOnScripts("onPause", {}, true), LuaUtils::Function_Stop))
        openPauseMenu();
    if (!endingSong && !inCutscene && allowDebugKeys && get_controls() && get_controls()->justPressed("debug_1"))
        openChartEditor();
    else if (!endingSong && !inCutscene && allowDebugKeys && get_controls() && get_controls()->justPressed("debug_2"))
        openCharacterEditor();
    const rt::Value maxHealth = healthBar ? healthBar->bounds->get("max") : rt::Value();
    if (!maxHealth.isNull() && health > maxHealth.toFloat()) set_health(maxHealth.toFloat());
    rt::callValue(updateIconsScale, elapsed);
    rt::callValue(updateIconsPosition);

    updateSongClock(elapsed);
    if (camZooming) {
        const double k = std::exp(-3.125 * elapsed * camZoomingDecay * playbackRate);
        OrbG::camera->set_zoom(defaultCamZoom + (OrbG::camera->zoom - defaultCamZoom) * k);
        if (camHUD) camHUD->set_zoom(1 + (camHUD->zoom - 1) * k);
    }
    if (!ClientPrefs::data->noReset && get_controls() && get_controls()->get_RESET() && canReset && !inCutscene &&
        startedCountdown && !endingSong) {
        set_health(0);
        std::cout << "RESET = True" << std::endl;
    }
    doDeathCheck();
    spawnDueNotes();

    if (generatedMusic) {
        if (!inCutscene) {
            if (!cpuControlled) keysCheck();
            else playerDance();
            if (notes && notes->length > 0) {
                if (startedCountdown) {
                    updateNotes();
                } else {
                    notes->forEachAliveMember([](Note* note) {
                        note->canBeHit = false;
                        note->wasGoodHit = false;
                    });
                }
            }
        }
        checkEventNote();
    }
    setOnScripts("botPlay", cpuControlled);
    callOnScripts("onUpdatePost", {elapsed});
}

void PlayState::updateSongClock(double elapsed) {
    if (startedCountdown && !paused) {
        Conductor::songPosition += elapsed * 1000 * playbackRate;
        if (Conductor::songPosition >= Conductor::offset && music()) {
            const double target = music()->get_time() + Conductor::offset;
            Conductor::songPosition = target + (Conductor::songPosition - target) * std::exp(-5 * elapsed);
            if (std::abs(target - Conductor::songPosition) > 1000 * playbackRate)
                Conductor::songPosition += target > Conductor::songPosition ? 1000 : -1000;
        }
    }
    if (startingSong) {
        if (!startedCountdown) Conductor::songPosition = Conductor::offset - 5 * Conductor::crochet;
        else if (Conductor::songPosition >= Conductor::offset) startSong();
        return;
    }
    if (paused || !updateTime) return;
    const double t = std::max(0.0, Conductor::songPosition - ClientPrefs::data->noteOffset);
    songPercent = songLength > 0 ? t / songLength : 0;
    const std::string barType = ClientPrefs::data->timeBarType.value_or("");
    const double shown = barType == "Time Elapsed" ? t : songLength - t;
    const double seconds = std::max(0.0, std::floor(shown / 1000));
    if (barType != "Song Name" && timeTxt) {
        // The text changes once a second; redrawing it only then keeps the frame free of work.
        const int32_t whole = static_cast<int32_t>(seconds);
        if (whole != shownSeconds_) {
            shownSeconds_ = whole;
            timeTxt->set_text(OrbStringUtil::formatTime(seconds));
        }
    }
}

void PlayState::spawnDueNotes() {
    if (!notes || !unspawnNotes || unspawnNotes->length() == 0) return;
    Note* head = unspawnNotes->get(0).as<Note>();
    if (!head) return;
    double window = spawnTime * playbackRate;
    if (songSpeed < 1 && songSpeed > 0) window /= songSpeed;
    if (head->multSpeed < 1 && head->multSpeed > 0) window /= head->multSpeed;
    const auto isDue = [&](const Note* note) { return note && note->strumTime - Conductor::songPosition < window; };

    if (luaArray->length() == 0 && hscriptArray->length() == 0) {
        // Nothing can look at the lists between two notes: the due ones leave the waiting list
        // together, which moves its tail once.
        auto& waiting = unspawnNotes->items;
        size_t taken = 0;
        for (; taken < waiting.size() && isDue(waiting[taken].as<Note>()); ++taken) {
            Note* due = waiting[taken].as<Note>();
            notes->insert(0, due);
            due->spawned = true;
        }
        waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(taken));
        return;
    }
    // The hooks may change either list or replace it; each note leaves the waiting list from
    // wherever they left it.
    while (notes && unspawnNotes && unspawnNotes->length() > 0) {
        const rt::Ref<Note> due(unspawnNotes->get(0).as<Note>());
        if (!isDue(due.get())) break;
        notes->insert(0, due.get());
        due->spawned = true;
        if (luaArray->length() > 0)
            callOnLuas("onSpawnNote", {0, due->noteData, due->noteType ? rt::Value(*due->noteType) : rt::Value(),
                                       due->isSustainNote, due->strumTime});
        callOnHScript("onSpawnNote", {rt::Value(due)});
        if (!unspawnNotes) break;
        auto& waiting = unspawnNotes->items;
        const auto at = std::find(waiting.begin(), waiting.end(), rt::Value(due));
        if (at != waiting.end()) waiting.erase(at);
    }
}

void PlayState::updateNotes() {
    // A script may have left the chart a tempo that cannot be played: the conductor's serves then.
    const double chartBpm = rt::getField(SONG, "bpm").toFloat();
    const double fakeCrochet = Conductor::isTempo(chartBpm) ? 60 / chartBpm * 1000 : Conductor::crochet;
    // A note leaves the list when it is hit or killed, and the next one then takes its index; in
    // every other case (a dead note a script left in the list, or one it moved) the loop moves on.
    // It visits no more notes than the list held, so no hook that puts notes back can hold it.
    for (int32_t i = 0, visits = slotCount(*notes); i < slotCount(*notes) && visits-- > 0;) {
        Note* note = notes->member(i);
        if (!note) {
            ++i;
            continue;
        }
        // A note or hold piece a script destroyed leaves the list, which moves the next one here.
        if (!intact(note)) {
            invalidateNote(note);
            continue;
        }
        const int32_t count = notes->length;
        const rt::Ref<Note> keep(note);
        StrumNote* strum = laneStrum(note->mustPress, note->noteData);
        if (strum) note->followStrumNote(strum, fakeCrochet, songSpeed / playbackRate);
        if (note->mustPress) {
            if (cpuControlled && !note->blockHit && note->canBeHit &&
                (note->isSustainNote || note->strumTime <= Conductor::songPosition))
                goodNoteHit(note);
        } else if (note->wasGoodHit && !note->hitByOpponent && !note->ignoreNote) {
            opponentNoteHit(note);
        }
        if (note->isSustainNote && strum && strum->sustainReduce) note->clipToStrumNote(strum);
        if (Conductor::songPosition - note->strumTime > noteKillOffset) {
            if (note->mustPress && !cpuControlled && !note->ignoreNote && !endingSong &&
                (note->tooLate || !note->wasGoodHit))
                noteMiss(note);
            note->set_visible(false);
            note->set_active(false);
            invalidateNote(note);
        }
        if (!notes) break;
        if (notes->length >= count || notes->member(i) == note) ++i;
    }
}

void PlayState::setSongTime(double time) {
    OrbSound* track = music();
    if (track) track->pause();
    if (vocals) vocals->pause();
    if (opponentVocals) opponentVocals->pause();
    if (track) {
        track->set_time(time - Conductor::offset);
        track->set_pitch(playbackRate);
        track->play();
    }
    // The vocals play when the new time lies within them, whatever the clock said before.
    for (OrbSound* voice : {vocals.get(), opponentVocals.get()}) {
        if (!voice) continue;
        if (voice->get_length() > time - Conductor::offset) {
            voice->set_time(time - Conductor::offset);
            voice->set_pitch(playbackRate);
            voice->play();
        } else {
            voice->pause();
        }
    }
    Conductor::songPosition = time;
}

void PlayState::resyncVocals() {
    if (finishTimer) return;
    std::cout << "resynced vocals at " << rt::formatFloat(std::floor(Conductor::songPosition)) << std::endl;
    OrbSound* track = music();
    if (!track) return;
    track->play();
    track->set_pitch(playbackRate);
    Conductor::songPosition = track->get_time() + Conductor::offset;
    for (OrbSound* voice : {vocals.get(), opponentVocals.get()}) {
        if (!voice) continue;
        if (track->get_time() < voice->get_length()) {
            voice->set_time(track->get_time());
            voice->set_pitch(playbackRate);
            voice->play();
        } else {
            voice->pause();
        }
    }
}
