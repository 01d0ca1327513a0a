// The chart editor's playback: the instrumental (the engine's music) and the two vocal tracks,
// loaded, started and paused together, at one rate, each with its volume and mute switch.
#include <algorithm>
#include <iostream>
#include <vector>

#include "backend/Conductor.h"
#include "backend/DiscordClient.h"
#include "backend/Paths.h"
#include "backend/SilentSound.h"
#include "backend/Song.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "backend/ui/VorpaUINumericStepper.h"
#include "objects/StrumNote.h"
#include "orb/OrbG.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "platform/assets/AssetCache.h"
#include "platform/assets/Assets.h"
#include "platform/media/Sound.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "states/PlayState.h"
#include "states/editors/chart/ChartingState.h"
#include "states/editors/chart/QWeave.h"

namespace {

// A song without a name gives an empty string, never the text of a null value.
std::string songName() {
    const rt::Value name = rt::getField(PlayState::SONG, "song");
    return name.isNull() ? std::string() : name.toString();
}

// Drops the song's sounds from the caches, so that files changed on disk are read again.
void forgetSongSounds() {
    // The slashes on both sides make the folder name match as a whole: "/songs/test/" is not found
    // in a key with "/songs/test-two/".
    const std::string marker = "/songs/" + Paths::formatToSongPath(songName()) + "/";
    std::vector<std::string> keys;
    for (const auto& [key, value] : Paths::currentTrackedSounds->entries()) {
        platform::Sound* sound = value.as<platform::Sound>();
        if (!sound || key.find(marker) == std::string::npos) continue;
        sound->close();
        // Keys are gathered first and removed in a second loop, because removing entries while
        // walking the map would disturb the walk.
        keys.push_back(key);
    }
    for (const std::string& key : keys) {
        if (platform::Assets::cache) platform::Assets::cache->clear(key);
        Paths::currentTrackedSounds->remove(key);
        auto& tracked = Paths::localTrackedAssets->items;
        for (auto it = tracked.begin(); it != tracked.end(); ++it)
            if (it->isString() && it->toString() == key) {
                // The erase invalidates the iterator, so the loop has to stop here; one occurrence
                // of the key is removed.
                tracked.erase(it);
                break;
            }
    }
}

}  // namespace

rt::Ref<platform::Sound> ChartingState::silentStandIn() {
    if (rt::Ref<OrbSound> old = OrbG::sound->music) {
        // Cleared before the sound is destroyed, so nothing reached through OrbG sees a destroyed
        // object.
        OrbG::sound->music = nullptr;
        old->destroy();
    }
    rt::Array* sections = rt::getField(PlayState::SONG, "notes").asArray();
    // An empty chart gets one section, so there is something to measure and to edit.
    if (sections && sections->items.empty()) sections->push(QWeave::emptySection());
    // Measured without music, so nothing is cut; the stand-in then ends with the chart.
    standInLength_.reset();
    _cacheSections();
    const double length = cachedSectionTimes && cachedSectionTimes->length() > 0 ? cachedSectionTimes->items.back().toFloat() : 0;
    standInLength_ = length > 0 ? length : 1;
    return silentSound(*standInLength_);
}

// Loads the instrumental first and the vocals after it, each silent, paused and moved to the
// earlier song position. A failed instrumental ends the load; failed vocals do not. Volume, rate
// and sections are applied last, once the new sounds exist.
void ChartingState::loadMusic(bool clearCache) {
    setSongPlaying(false);
    const double time = Conductor::songPosition;
    try {
        if (clearCache) forgetSongSounds();
        // Without its instrumental the song has no music: a stand-in sound (the beep) would be
        // taken for the song's length, and the section cache would cut the chart to it.
        rt::Ref<platform::Sound> inst =
            Paths::returnSound(Paths::formatToSongPath(songName()) + "/Inst", std::string("songs"), true, false);
        standInLength_.reset();
        standInStale_ = false;
        if (!inst) {
            inst = silentStandIn();
            if (const std::optional<std::string> note = silentAudioNote()) showOutput(*note, true);
        }
        // Started at volume 0 and paused at once, so nothing is heard before updateAudioVolume
        // sets the real volume.
        OrbG::sound->playMusic(rt::Value(inst), 0);
        OrbSound* music = OrbG::sound->music.get();
        music->pause();
        music->set_time(time);
        rt::Ref<ChartingState> self(this);
        // The callback only raises a flag and does no seeking or pausing from inside the sound's
        // own completion. It holds a reference to the editor, which therefore lives at least as
        // long as the callback.
        music->onComplete = rt::Value(rt::makeFunction("onSongFinished", 0, [self](std::span<const rt::Value>) {
            self->songFinished = true;
            return rt::Value();
        }));
    } catch (const std::exception& e) {
        if (OrbG::log) OrbG::log->error(rt::Value(std::string("Error loading song: ") + e.what()));
        // Without music the grid still needs its sections, and an empty chart one to edit.
        if (!OrbG::sound->music) {
            rt::Array* sections = rt::getField(PlayState::SONG, "notes").asArray();
            if (sections && sections->items.empty()) sections->push(QWeave::emptySection());
            _cacheSections();
        }
        // The vocals keep their earlier state here, since they are cleaned up only after the
        // instrumental has loaded.
        return;
    }

    // Done before needsVoices is read, so a song without voices does not keep the previous song's
    // tracks.
    vocals->cleanup(true);
    opponentVocals->cleanup(true);
    if (rt::getField(PlayState::SONG, "needsVoices").toBool()) {
        try {
            const std::string name = songName();
            auto suffix = [&](const char* key, const char* fallback) {
                const rt::Value given = characterData ? characterData->get(key) : rt::Value();
                // The character's own suffix wins; a missing or empty one gives the fallback, so a
                // player without "vocalsP1" loads the "Player" track.
                return given.isNull() || given.toString().empty() ? std::string(fallback) : given.toString();
            };
            rt::Ref<platform::Sound> player = Paths::voices(name, suffix("vocalsP1", "Player"));
            // Only the player falls back to the track without a suffix. If the opponent did too,
            // the same recording would be heard twice.
            if (!player) player = Paths::voices(name);
            vocals->loadEmbedded(rt::Value(player));
            vocals->set_volume(0);
            vocals->play();
            vocals->pause();
            vocals->set_time(time);

            rt::Ref<platform::Sound> opponent = Paths::voices(name, suffix("vocalsP2", "Opponent"));
            if (opponent && opponent->length() > 0) {
                opponentVocals->loadEmbedded(rt::Value(opponent));
                opponentVocals->set_volume(0);
                opponentVocals->play();
                opponentVocals->pause();
                opponentVocals->set_time(time);
            }
        } catch (const std::exception&) {
            // Vocals are optional: the editor goes on with what loaded.
        }
    }
    DiscordClient::changePresence("Chart Editor", "Song: " + songName());
    // The tracks were loaded at volume 0, and the rate has to be set on the new sounds as well, so
    // both calls must come after loading.
    updateAudioVolume();
    setPitch();
    // Cached again because the sections depend on the length of the music, which may have changed
    // with this load.
    _cacheSections();
}

std::optional<std::string> ChartingState::silentAudioNote() const {
    if (!standInLength_) return std::nullopt;
    const std::optional<std::string> missing = Song::missingAudio(PlayState::SONG);
    return missing ? std::optional<std::string>(*missing + " The chart plays silent.") : std::nullopt;
}

void ChartingState::setSongPlaying(bool play) {
    OrbSound* music = OrbG::sound ? OrbG::sound->music.get() : nullptr;
    if (!music) return;
    // Both vocal tracks are set to the music's time before playing or pausing, so drift from
    // earlier playback does not carry over.
    vocals->set_time(music->get_time());
    opponentVocals->set_time(music->get_time());
    if (play) {
        music->play();
        for (OrbSound* track : {vocals.get(), opponentVocals.get()})
            if (track->get_length() > music->get_time()) track->play(true, music->get_time());
        updateAudioVolume();
    } else {
        music->pause();
        vocals->pause();
        opponentVocals->pause();
    }
    // loadMusic also calls in here, possibly before the strum line exists, so the sounds are
    // handled first and the notes only if present.
    if (!strumLineNotes) return;
    for (const rt::Value& member : strumLineNotes->members->items) {
        StrumNote* strum = member.as<StrumNote>();
        if (!strum) continue;
        strum->set_alpha(play ? 1 : 0.4);
        if (!play) {
            strum->playAnim("static");
            strum->resetAnim = 0;
        }
    }
}

// A given rate is applied but not stored; without one, playbackRate is used. The three sounds must
// share one rate or they would drift apart.
void ChartingState::setPitch(std::optional<double> rate) {
    const double value = rate.value_or(playbackRate);
    if (OrbG::sound && OrbG::sound->music) OrbG::sound->music->set_pitch(value);
    vocals->set_pitch(value);
    opponentVocals->set_pitch(value);
}

void ChartingState::updateAudioVolume() {
    OrbSound* music = OrbG::sound ? OrbG::sound->music.get() : nullptr;
    // A missing stepper counts as full volume and a missing check box as not muted, so this works
    // without the controls.
    auto volumeOf = [](const rt::Ref<VorpaUINumericStepper>& stepper) { return stepper ? stepper->value : 1.0; };
    auto muted = [](const rt::Ref<VorpaUICheckBox>& box) { return box && box->checked; };
    if (music) music->set_volume(volumeOf(instVolumeStepper));
    vocals->set_volume(volumeOf(playerVolumeStepper));
    opponentVocals->set_volume(volumeOf(opponentVolumeStepper));
    // Muting comes after the volumes so that it wins, while the steppers keep their values for
    // when it is switched off.
    if (music && muted(instMuteCheckBox)) music->set_volume(0);
    if (muted(playerMuteCheckBox)) vocals->set_volume(0);
    if (muted(opponentMuteCheckBox)) opponentVocals->set_volume(0);
}

void ChartingState::onSongComplete() {
    std::cout << "song completed" << std::endl;
    // Paused before seeking, so the tracks do not run past the end again while their times are
    // being set.
    setSongPlaying(false);
    OrbSound* music = OrbG::sound ? OrbG::sound->music.get() : nullptr;
    // Stops 1 short of the end, so the position still lies within the song: a length of 90000
    // gives 89999.
    const double end = (music ? music->get_length() : 0) - 1;
    opponentVocals->set_time(end);
    vocals->set_time(end);
    if (music) music->set_time(end);
    Conductor::songPosition = end;
    const rt::Array* sections = rt::getField(PlayState::SONG, "notes").asArray();
    // The last section's index, kept at 0 when the chart has no sections, as -1 would not be a
    // usable index.
    curSec = std::max(0, (sections ? sections->length() : 0) - 1);
    forceDataUpdate = true;
}
