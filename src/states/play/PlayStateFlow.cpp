// Sub-states over the song (music, timers and tweens held while paused), focus, the rich
// presence, and the state's destruction.

#include <initializer_list>
#include <utility>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/DiscordClient.h"
#include "backend/NoteTypesConfig.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbSubState.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/tweens/OrbTweenManager.h"
#include "orb/util/OrbTimerManager.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "states/PlayState.h"
#include "states/editors/chart/ChartingState.h"
#include "states/editors/character/CharacterEditorState.h"
#include "substates/PauseSubState.h"
#include "vorpalua/CustomSubstate.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/HScript.h"

namespace {

void pauseSounds(std::initializer_list<OrbSound*> sounds) {
    for (OrbSound* sound : sounds)
        if (sound) sound->pause();
}

// Every unfinished timer and tween of the global managers made active or inactive.
void holdTimersAndTweens(bool active) {
    for (const rt::Value& entry : OrbTimer::globalManager->_timers->items)
        if (OrbTimer* timer = entry.as<OrbTimer>(); timer && !timer->finished) timer->active = active;
    for (const rt::Value& entry : OrbTween::globalManager->_tweens->items)
        if (OrbTween* tween = entry.as<OrbTween>(); tween && !tween->finished) tween->set_active(active);
}

}  // namespace

std::string PlayState::presenceState() const {
    return rt::getField(SONG, "song").toString() + " (" + storyDifficultyText + ")";
}

std::string PlayState::presenceIcon() const { return iconP2 ? iconP2->getCharacter() : std::string(); }

void PlayState::openPauseMenu() {
    OrbG::camera->followLerp = 0;
    persistentUpdate = false;
    persistentDraw = true;
    paused = true;
    if (OrbG::sound->music) pauseSounds({OrbG::sound->music.get(), vocals.get(), opponentVocals.get()});
    if (!cpuControlled)
        playerStrums->forEachMember([](StrumNote* strum) {
            const rt::Ref<OrbAnimation> anim = strum->animation->get_curAnim();
            if (!anim || anim->name == "static") return;
            strum->playAnim("static");
            strum->resetAnim = 0;
        });
    openSubState(rt::make<PauseSubState>());
    if (autoUpdateRPC) DiscordClient::changePresence(detailsPausedText, presenceState(), presenceIcon());
}

void PlayState::stopForEditor() {
    canResync = false;
    OrbG::camera->followLerp = 0;
    persistentUpdate = false;
    paused = true;
    if (OrbG::sound->music) OrbG::sound->music->stop();
    if (vocals) vocals->pause();
    if (opponentVocals) opponentVocals->pause();
}

void PlayState::openChartEditor() {
    if (!backToChartEditor()) switchToChartEditor(rt::make<ChartingState>());
}

bool PlayState::backToChartEditor() {
    const rt::Ref<ChartingState> editor = ChartingState::returnFromPlayTest();
    if (editor) switchToChartEditor(editor);
    return editor != nullptr;
}

void PlayState::switchToChartEditor(const rt::Ref<ChartingState>& editor) {
    chartingMode = true;
    stopForEditor();
    DiscordClient::changePresence("Chart Editor", std::nullopt, std::nullopt, true);
    DiscordClient::resetClientID();
    MusicBeatState::switchState(NextState(rt::Ref<OrbState>(editor)));
}

void PlayState::openCharacterEditor() {
    stopForEditor();
    DiscordClient::resetClientID();
    const rt::Value opponent = rt::getField(SONG, "player2");
    MusicBeatState::switchState(NextState(rt::Ref<OrbState>(
        rt::make<CharacterEditorState>(opponent.isNull() ? Character::DEFAULT_CHARACTER : opponent.toString()))));
}

void PlayState::openSubState(rt::Ref<OrbSubState> subState) {
    stagesFunc([&subState](BaseStage* stage) { stage->openSubState(subState); });
    if (paused) {
        if (OrbG::sound->music) pauseSounds({OrbG::sound->music.get(), vocals.get(), opponentVocals.get()});
        holdTimersAndTweens(false);
    }
    MusicBeatState::openSubState(subState);
}

void PlayState::closeSubState() {
    MusicBeatState::closeSubState();
    stagesFunc([](BaseStage* stage) { stage->closeSubState(); });
    if (!paused) return;
    if (OrbG::sound->music && !startingSong && canResync) resyncVocals();
    holdTimersAndTweens(true);
    paused = false;
    callOnScripts("onResume");
    resetRPC(startTimer && startTimer->finished);
}

void PlayState::onFocus() {
    MusicBeatState::onFocus();
    if (!paused && health > 0) resetRPC(Conductor::songPosition > 0);
}

void PlayState::onFocusLost() {
    MusicBeatState::onFocusLost();
    if (!paused && health > 0 && autoUpdateRPC) DiscordClient::changePresence(detailsPausedText, presenceState(), presenceIcon());
}

void PlayState::resetRPC(bool showTime) {
    if (!autoUpdateRPC) return;
    if (showTime)
        DiscordClient::changePresence(detailsText, presenceState(), presenceIcon(), true,
                                      songLength - Conductor::songPosition - ClientPrefs::data->noteOffset);
    else
        DiscordClient::changePresence(detailsText, presenceState(), presenceIcon());
}

void PlayState::destroy() {
    // What was remembered of the owners holds the owners, this state among them.
    owned_.clear();
    // A script-made sub-state closes first, so its destroy hook still reaches the scripts.
    if (CustomSubstate::instance) {
        closeSubState();
        resetSubState();
    }
    // A copy of each list: a script may start or stop scripts from its "onDestroy". A list a
    // script emptied out (null) holds none.
    for (const rt::Value& entry : luaArray ? std::vector<rt::Value>(luaArray->items) : std::vector<rt::Value>())
        if (GroobaLua* lua = entry.as<GroobaLua>()) {
            lua->call("onDestroy");
            lua->stop();
        }
    luaArray = rt::make<rt::Array>();
    GroobaLua::customFunctions = rt::make<rt::StringMap>();
    for (const rt::Value& entry : hscriptArray ? std::vector<rt::Value>(hscriptArray->items) : std::vector<rt::Value>())
        if (HScript* script = entry.as<HScript>()) {
            if (script->exists("onDestroy")) script->call("onDestroy");
            script->destroy();
        }
    hscriptArray = rt::make<rt::Array>();
    // Interpreters the song's scripts made by name ended with them.
    quorvex::rune::Rune::destroyEnded();
    // The song's scripts have ended: what they changed is given back before the rest of the state
    // goes, which uses the engine's parts and the game's data they may have left broken.
    rt::deref(OrbGame::running()).giveBackEndedScriptsChanges();
    stagesFunc([](BaseStage* stage) { stage->destroy(); });
    if (videoCutscene) {
        videoCutscene->destroy();
        videoCutscene = nullptr;
    }
    if (platform::Stage* stage = OrbG::get_stage()) {
        if (keyDownListener_) stage->removeEventListener(platform::KeyboardEvent::KEY_DOWN, keyDownListener_);
        if (keyUpListener_) stage->removeEventListener(platform::KeyboardEvent::KEY_UP, keyUpListener_);
    }
    keyDownListener_ = nullptr;
    keyUpListener_ = nullptr;
    if (OrbG::camera) OrbG::camera->filters = rt::Value();
    if (OrbG::sound && OrbG::sound->music) OrbG::sound->music->set_pitch(1);
    OrbG::animationTimeScale = 1;
    Note::globalRgbShaders = rt::make<rt::Array>();
    NoteTypesConfig::clearNoteTypesData();
    NoteSplash::configs = rt::make<rt::StringMap>();
    // Notes still waiting were never members of anything that destroys them, and a script may
    // have dropped the song's notes from wherever they were; their links to each other would keep
    // them alive. Destroying a note a second time (one hit, missed or destroyed by a script) does
    // nothing.
    if (unspawnNotes)
        for (const rt::Value& entry : unspawnNotes->items)
            if (Note* note = entry.as<Note>()) note->destroy();
    unspawnNotes = rt::make<rt::Array>();
    for (const rt::Ref<Note>& note : std::exchange(songNotes_, {})) note->destroy();
    // Judgement sprites laid aside belong to no group of the state.
    judgementSprites_->forEachMember([](OrbSprite* sprite) { sprite->destroy(); });
    judgementSprites_->clear();
    // The fades' callbacks hold the state.
    judgementFadeEnd_ = ratingFadeOptions_ = digitFadeOptions_ = comboFadeOptions_ = rt::Value();
    ratingOfCombo_.clear();
    startCallback = rt::Value();
    endCallback = rt::Value();
    if (instance == this) instance = nullptr;
    _link->target = nullptr;
    MusicBeatState::destroy();
}
