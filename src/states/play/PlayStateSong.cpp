// The song's end and what follows it, the death check and the song's achievements.

#include <cmath>
#include <iostream>

#include "backend/Achievements.h"
#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Difficulty.h"
#include "backend/DiscordClient.h"
#include "backend/Highscore.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "backend/WeekData.h"
#include "orb/OrbG.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/tweens/OrbTweenManager.h"
#include "orb/util/OrbSave.h"
#include "orb/util/OrbTimerManager.h"
#include "runtime/Function.h"
#include "states/LoadingState.h"
#include "states/FreeplayState.h"
#include "states/PlayState.h"
#include "states/StoryMenuState.h"
#include "substates/GameOverSubstate.h"
#include "vorpalua/LuaUtils.h"

namespace {

std::string upperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void playMenuMusic() { OrbG::sound->playMusic(rt::Value(Paths::music("menuTheme"))); }

}  // namespace

// Silences the song, then ends it through `endCallback`, either at once or after the player's note
// offset. An offset of 150 waits 0.15 seconds; zero or a negative one does not wait.
void PlayState::finishSong(bool ignoreNoteOffset) {
    updateTime = false;
    if (OrbG::sound->music) OrbG::sound->music->set_volume(0);
    for (OrbSound* voice : {vocals.get(), opponentVocals.get()})
        if (voice) {
            voice->set_volume(0);
            voice->pause();
        }
    const int32_t noteOffset = ClientPrefs::data->noteOffset;
    if (noteOffset <= 0 || ignoreNoteOffset) {
        rt::callValue(endCallback);
        return;
    }
    const rt::Ref<OwnerLink<PlayState>> link = _link;
    finishTimer = rt::make<OrbTimer>();
    finishTimer->start(noteOffset / 1000.0, rt::makeFunction("finishSong", 1, [link](std::span<const rt::Value>) {
        PlayState* self = link->target;
        if (!self) return rt::Value();
        // Reads the callback when the timer fires, so a replacement made during the wait is
        // honoured.
        rt::callValue(self->endCallback);
        return rt::Value();
    }));
}

// Returns false when the player dies in the final check or the chart editor opens. It returns true
// otherwise, even when a script stops the ending.
bool PlayState::endSong() {
    if (!startingSong) {
        // Notes still unplayed cost health, except those too close to the end to have been missed
        // yet. With a length of 60000 and a safe zone of 160, notes before 59840 count, each
        // costing 0.05 times `healthLoss`.
        const double limit = songLength - Conductor::safeZoneOffset;
        const auto penalise = [&](Note* note) {
            if (note->strumTime < limit) set_health(health - 0.05 * healthLoss);
        };
        if (notes) notes->forEachAliveMember(penalise);
        if (unspawnNotes)
            for (const rt::Value& entry : unspawnNotes->items)
                if (Note* note = entry.as<Note>()) penalise(note);
        if (doDeathCheck()) return false;
    }
    if (timeBar) timeBar->set_visible(false);
    if (timeTxt) timeTxt->set_visible(false);
    canPause = false;
    endingSong = true;
    camZooming = false;
    inCutscene = false;
    updateTime = false;
    deathCounter = 0;
    seenCutscene = false;

    const std::string weekNoMiss = WeekData::getWeekFileName().value_or("") + "_nomiss";
    // A song whose audio was missing earns no achievements and, below, saves no score.
    if (!audioMissing_)
        checkForAchievement(rt::make<rt::Array>(std::initializer_list<rt::Value>{
            weekNoMiss, "ur_bad", "ur_good", "hype", "two_keys", "toastie"}));
    // Scripts are asked before anything is saved or switched, and a stop leaves the state where it
    // is. Once `transitioning` is set, a repeated call also ends here, so the score and campaign
    // totals are not counted twice.
    if (LuaUtils::isMarker(callOnScripts("onEndSong", {}, true), LuaUtils::Function_Stop) || transitioning) return true;

    // NaN is stored as 0, because it would otherwise fail every later comparison with a saved
    // rating.
    if (!audioMissing_)
        Highscore::saveScore(Song::loadedSongName, songScore, storyDifficulty, std::isnan(ratingPercent) ? 0 : ratingPercent);
    set_playbackRate(1);
    if (chartingMode) {
        openChartEditor();
        return false;
    }
    if (isStoryMode) {
        campaignScore += songScore;
        campaignMisses += songMisses;
        // Stays set for the rest of the week, so one song without audio keeps the whole week's
        // score from being saved.
        if (audioMissing_) campaignAudioMissing = true;
        // The finished song is the first entry. What remains decides between ending the week and
        // loading the next song.
        if (storyPlaylist->length() > 0) storyPlaylist->items.erase(storyPlaylist->items.begin());
        if (storyPlaylist->length() == 0) {
            Mods::loadTopMod();
            playMenuMusic();
            DiscordClient::resetClientID();
            canResync = false;
            MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rt::make<StoryMenuState>())));
            const bool practiceUsed = ClientPrefs::getGameplaySetting("practice").toBool() ||
                                      ClientPrefs::getGameplaySetting("botplay").toBool();
            if (!practiceUsed && !campaignAudioMissing) {
                const std::string week = WeekData::getWeekFileName().value_or("");
                StoryMenuState::weekCompleted->set(week, true);
                Highscore::saveWeekScore(week, campaignScore, storyDifficulty);
                if (OrbG::save && OrbG::save->get_data().isHeap()) {
                    rt::setField(OrbG::save->get_data(), "weekCompleted", rt::Value(StoryMenuState::weekCompleted));
                    ClientPrefs::flushSave(*OrbG::save);
                }
            }
            // Reset when the week is over but not between its songs, because the no-miss
            // achievement checks it on the last one.
            changedDifficulty = false;
        } else {
            const std::string difficulty = Difficulty::getFilePath(storyDifficulty);
            const std::string next = Paths::formatToSongPath(storyPlaylist->get(0).toString());
            std::cout << "LOADING NEXT SONG" << std::endl << next << difficulty << std::endl;
            OrbTransitionableState::skipNextTransIn = true;
            OrbTransitionableState::skipNextTransOut = true;
            // Handed to the next state's `create`, which takes it over as its own camera target.
            prevCamFollow = camFollow;
            Song::loadFromJson(next + difficulty, next);
            if (OrbG::sound->music) OrbG::sound->music->stop();
            canResync = false;
            LoadingState::prepareToSong();
            MusicBeatState::switchState(NextState(LoadingState::getNextState(rt::make<PlayState>(), false, false)));
        }
    } else {
        std::cout << "WENT BACK TO FREEPLAY??" << std::endl;
        Mods::loadTopMod();
        DiscordClient::resetClientID();
        canResync = false;
        MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rt::make<FreeplayState>())));
        playMenuMusic();
        changedDifficulty = false;
    }
    transitioning = true;
    return true;
}

// Death needs health at or below zero, or `skipHealthCheck` together with the instant-kill option.
// Practice mode, an earlier death or a pending game over timer rules it out. Returns true only if
// the death goes ahead.
bool PlayState::doDeathCheck(bool skipHealthCheck) {
    if (!((skipHealthCheck && instakillOnMiss) || health <= 0) || practiceMode || isDead || gameOverTimer) return false;
    if (LuaUtils::isMarker(callOnScripts("onGameOver", {}, true), LuaUtils::Function_Stop)) return false;
    OrbG::animationTimeScale = 1;
    if (boyfriend) boyfriend->stunned = true;
    ++deathCounter;
    paused = true;
    canResync = false;
    canPause = false;
    if (videoCutscene) {
        videoCutscene->destroy();
        videoCutscene = nullptr;
    }
    persistentUpdate = false;
    persistentDraw = false;
    // Both managers are emptied before the game over timer is made, as clearing them later could
    // remove that timer as well.
    OrbTimer::globalManager->clear();
    OrbTween::globalManager->clear();
    OrbG::camera->filters = rt::Value();
    if (GameOverSubstate::deathDelay > 0) {
        gameOverTimer = rt::make<OrbTimer>();
        const rt::Ref<OwnerLink<PlayState>> link = _link;
        gameOverTimer->start(GameOverSubstate::deathDelay, rt::Value(rt::makeFunction("gameOver", 1, [link](std::span<const rt::Value>) {
            PlayState* self = link->target;
            if (!self) return rt::Value();
            self->openGameOver();
            // Released after the screen is opened. Until then the field being set makes
            // `doDeathCheck` refuse a second death.
            self->gameOverTimer = nullptr;
            return rt::Value();
        })));
    } else {
        openGameOver();
    }
    if (autoUpdateRPC) DiscordClient::changePresence("Game Over - " + detailsText, presenceState(), presenceIcon());
    isDead = true;
    return true;
}

NextState PlayState::songMenu() {
    if (isStoryMode) return NextState(rt::Ref<OrbState>(rt::make<StoryMenuState>()));
    return NextState(rt::Ref<OrbState>(rt::make<FreeplayState>()));
}

void PlayState::openGameOver() {
    for (OrbSound* sound : {vocals.get(), opponentVocals.get(), OrbG::sound->music.get()})
        if (sound) sound->stop();
    openSubState(rt::make<GameOverSubstate>(boyfriend));
}

void PlayState::checkForAchievement(const rt::Ref<rt::Array>& names) {
    if (chartingMode || !names) return;
    const bool practiceUsed =
        ClientPrefs::getGameplaySetting("practice").toBool() || ClientPrefs::getGameplaySetting("botplay").toBool();
    if (cpuControlled) return;
    const std::string weekNoMiss = WeekData::getWeekFileName().value_or("") + "_nomiss";
    for (const rt::Value& entry : names->items) {
        const std::string name = entry.toString();
        if (!Achievements::exists(name)) continue;
        bool unlock = false;
        if (name == weekNoMiss) {
            // `endSong` calls this before adding the song's misses to the campaign and before
            // removing the song from the playlist. So both counts are summed here, and a length of
            // 1 means this is the week's last song.
            unlock = isStoryMode && songMisses + campaignMisses < 1 &&
                     upperCase(Difficulty::getString(storyDifficulty)) == "HARD" && storyPlaylist->length() <= 1 &&
                     !changedDifficulty && !practiceUsed;
        } else if (name == "ur_bad") {
            // Tests this state's practice flag rather than the settings read above. A NaN rating
            // fails both this comparison and the next one.
            unlock = ratingPercent < 0.2 && !practiceMode;
        } else if (name == "ur_good") {
            unlock = ratingPercent >= 1 && !practiceUsed;
        } else if (name == "hype") {
            unlock = !boyfriendIdled && !practiceUsed;
        } else if (name == "two_keys") {
            // Counts the entries in `keysPressed`, so a song finished with no key pressed
            // qualifies too.
            unlock = !practiceUsed && keysPressed->length() <= 2;
        } else if (name == "toastie") {
            // Depends on graphics settings alone, so practice mode does not prevent it.
            unlock = !ClientPrefs::data->cacheOnGPU && !ClientPrefs::data->shaders && ClientPrefs::data->lowQuality &&
                     !ClientPrefs::data->antialiasing;
        } else if (name == "oversinging") {
            unlock = boyfriend && boyfriend->holdTimer >= 10 && !practiceUsed;
        }
        if (unlock) Achievements::unlock(name);
    }
}
