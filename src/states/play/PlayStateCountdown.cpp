// The countdown before the music: receptor lines, the five ticks with their images and sounds,
// and the start of the music.

#include <array>
#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/DiscordClient.h"
#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "orb/group/GroupSlots.h"
#include "orb/util/OrbTimerManager.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Convert.h"
#include "runtime/Function.h"
#include "states/PlayState.h"
#include "vorpalua/LuaUtils.h"
#include "orb/tweens/misc/VarTween.h"
#include "states/play/PlayStateTweening.h"

namespace {

// The three countdown images of the current interface style.
std::array<std::string, 3> countdownImages() {
    if (PlayState::stageUI == "normal") return {"ready", "set", "go"};
    if (PlayState::stageUI == "pixel") return {"pixelUI/ready-pixel", "pixelUI/set-pixel", "pixelUI/date-pixel"};
    // Other styles build their paths from the two affixes: a prefix of "retro" and a postfix of
    // "-r" give "retroUI/ready-r".
    const std::string& prefix = PlayState::uiPrefix;
    const std::string& postfix = PlayState::uiPostfix;
    return {prefix + "UI/ready" + postfix, prefix + "UI/set" + postfix, prefix + "UI/go" + postfix};
}

// Indexed by the tick, 0 to 3. There is one sound more than there are images, because tick 0 is
// heard but shows nothing.
constexpr const char* kIntroSounds[] = {"intro3", "intro2", "intro1", "introGo"};

}  // namespace

// Returns false only when the countdown had already started. A script that stops it still gets
// true, and startedCountdown stays false, so a later call can begin the countdown.
bool PlayState::startCountdown() {
    if (startedCountdown) {
        callOnScripts("onStartCountdown");
        return false;
    }
    seenCutscene = true;
    inCutscene = false;
    if (LuaUtils::isMarker(callOnScripts("onStartCountdown", {}, true), LuaUtils::Function_Stop)) return true;
    if (skipCountdown || startOnTime > 0) skipArrowStartTween = true;
    canPause = true;
    generateStaticArrows(0);
    generateStaticArrows(1);
    // Empty slots are skipped without renumbering, so the number in a script variable is the
    // receptor's slot.
    for (int32_t i = 0; i < slotCount(*playerStrums); ++i)
        if (StrumNote* strum = playerStrums->member(i)) {
            setOnScripts("defaultPlayerStrumX" + std::to_string(i), strum->x);
            setOnScripts("defaultPlayerStrumY" + std::to_string(i), strum->y);
        }
    for (int32_t i = 0; i < slotCount(*opponentStrums); ++i)
        if (StrumNote* strum = opponentStrums->member(i)) {
            setOnScripts("defaultOpponentStrumX" + std::to_string(i), strum->x);
            setOnScripts("defaultOpponentStrumY" + std::to_string(i), strum->y);
        }
    startedCountdown = true;
    // Five beats of lead-in for the five timer loops: with a crochet of 500 and an offset of 0 the
    // position starts at -2500.
    Conductor::songPosition = Conductor::offset - 5 * Conductor::crochet;
    setOnScripts("startedCountdown", true);
    callOnScripts("onCountdownStarted");
    // A start inside the song makes no timer. Notes before the start are cleared and the time is
    // set 350 ms earlier, so 10000 gives 9650. startOnTime keeps its value, as startSong still
    // reads it.
    if (startOnTime > 0) {
        clearNotesBefore(startOnTime);
        setSongTime(startOnTime - 350);
        return true;
    }
    if (skipCountdown) {
        setSongTime(0);
        return true;
    }
    moveCameraSection();
    countdownTick_ = 0;
    const rt::Ref<OwnerLink<PlayState>> link = _link;
    startTimer = rt::make<OrbTimer>();
    // The timer counts real seconds, so the beat is divided by the playback rate: a crochet of 500
    // at rate 2 ticks every 0.25 seconds.
    startTimer->start(Conductor::crochet / 1000 / playbackRate,
                      rt::makeFunction("countdownTick", 1, [link](std::span<const rt::Value> args) {
                          PlayState* self = link->target;
                          if (!self) return rt::Value();
                          self->countdownTick(args.empty() ? nullptr : args[0].as<OrbTimer>());
                          return rt::Value();
                      }),
                      5);
    return true;
}

void PlayState::countdownTick(OrbTimer* timer) {
    // The dance beat is the timer's count of loops left, not countdownTick_.
    if (timer) characterBopper(timer->get_loopsLeft());
    const auto images = countdownImages();
    const bool antialias = ClientPrefs::data->antialiasing && !get_isPixelStage();
    const int32_t tick = countdownTick_;
    // Ticks 1 to 3 take images 0 to 2, and each sprite is kept in its own field. Tick 4 has
    // neither image nor sound, but stages and scripts still hear of it.
    if (tick >= 1 && tick <= 3) {
        rt::Ref<OrbSprite> sprite = createCountdownSprite(images[static_cast<size_t>(tick - 1)], antialias);
        (tick == 1 ? countdownReady : tick == 2 ? countdownSet : countdownGo) = sprite;
    }
    if (tick <= 3) OrbG::sound->play(rt::Value(Paths::sound(kIntroSounds[tick] + introSoundsSuffix)), 0.6);
    if (!skipArrowStartTween && notes) {
        notes->forEachAliveMember([](Note* note) {
            // With opponent receptors switched off, the opponent's notes are left as they are. In
            // middle scroll they are dimmed instead: a multAlpha of 1 ends at 0.35.
            if (!ClientPrefs::data->opponentStrums && !note->mustPress) return;
            note->copyAlpha = false;
            note->set_alpha(note->multAlpha);
            if (ClientPrefs::data->middleScroll && !note->mustPress) note->set_alpha(note->alpha * 0.35);
        });
    }
    // The enum value is capped at 4, while the tick passed beside it is not.
    const Countdown value = static_cast<Countdown>(std::min(tick, 4));
    stagesFunc([value, tick](BaseStage* stage) { stage->countdownTick(value, tick); });
    callOnLuas("onCountdownTick", {tick});
    // Lua gets the bare tick, but these scripts get the enum value first and the tick second, so
    // the two callbacks differ in their arguments.
    if (hscriptArray->length() > 0) callOnHScript("onCountdownTick", {rt::Convert<Countdown>::toValue(value), tick});
    // Raised last, so that the image, the sound, the stages and the scripts all work from the same
    // tick.
    ++countdownTick_;
}

rt::Ref<OrbSprite> PlayState::createCountdownSprite(const std::string& image, bool antialias) {
    auto sprite = rt::make<OrbSprite>();
    sprite->loadGraphic(rt::Value(Paths::image(image)));
    sprite->set_cameras(rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(camHUD)}));
    sprite->scrollFactor->set(0, 0);
    sprite->updateHitbox();
    if (get_isPixelStage()) sprite->setGraphicSize(std::floor(sprite->width * daPixelZoom));
    // Centred from the width, so the graphic must be loaded by now: a screen of 1280 and a sprite
    // of 400 give x = 440.
    sprite->x = (OrbG::width - sprite->width) * 0.5;
    sprite->y = (OrbG::height - sprite->height) * 0.5;
    sprite->set_antialiasing(antialias);
    // Starts at the end of the list, so the sprite goes on top if the note group is not a member.
    // Otherwise it takes the group's index and lies beneath the notes.
    int32_t below = members->length();
    for (int32_t i = 0; i < members->length(); ++i)
        if (members->get(i).as<OrbBasic>() == noteGroup.get()) below = i;
    insert(below, sprite.get());
    const rt::Ref<OwnerLink<PlayState>> link = _link;
    // The fade lasts one beat. The callback holds the sprite itself, keeping it alive until then,
    // and destroys it even when the state is gone; removal from the members needs a live state.
    OrbTween::tween(rt::Value(sprite), PlayStateTweening::record({{"alpha", 0}}), Conductor::crochet / 1000,
                    PlayStateTweening::options(PlayStateTweening::ease("cubeInOut"), 0,
                                               PlayStateTweening::onDone("countdownFaded", [link, sprite] {
                                                   if (PlayState* self = link->target) self->remove(sprite.get());
                                                   sprite->destroy();
                                               })));
    return sprite;
}

void PlayState::cacheCountdown() {
    // The results are dropped, as only the loading matters. The names are built the same way as in
    // the ticks, so these are the files the countdown will ask for.
    for (const std::string& image : countdownImages()) Paths::image(image);
    for (const char* sound : kIntroSounds) Paths::sound(sound + introSoundsSuffix);
}

void PlayState::startSong() {
    startingSong = false;
    OrbG::sound->playMusic(rt::Value(inst ? inst->_sound : nullptr), 1, false);
    OrbSound* music = OrbG::sound->music.get();
    const rt::Ref<OwnerLink<PlayState>> link = _link;
    // There may be no music object after playMusic, so each later use of it is guarded too.
    if (music) {
        music->set_pitch(playbackRate);
        music->onComplete = rt::makeFunction("finishSong", 0, [link](std::span<const rt::Value>) {
            PlayState* self = link->target;
            if (!self) return rt::Value();
            self->finishSong();
            return rt::Value();
        });
    }
    if (vocals) vocals->play();
    if (opponentVocals) opponentVocals->play();
    // Starts up to 500 ms before the requested time and never below 0 before the offset: 10000
    // gives 9500, and 300 gives 0. startOnTime is cleared only after this read.
    setSongTime(std::max(0.0, startOnTime - 500) + Conductor::offset);
    startOnTime = 0;
    // The tracks were started above regardless of a pause, so they have to be stopped again here.
    if (paused) {
        if (music) music->pause();
        if (vocals) vocals->pause();
        if (opponentVocals) opponentVocals->pause();
    }
    stagesFunc([](BaseStage* stage) { stage->startSong(); });
    // Set before the presence update and the script variable, which both pass it on; without music
    // the length is 0.
    songLength = music ? music->get_length() : 0;
    const rt::Value fadeIn = PlayStateTweening::options(PlayStateTweening::ease("circOut"));
    if (timeBar) OrbTween::tween(rt::Value(timeBar), PlayStateTweening::record({{"alpha", 1}}), 0.5, fadeIn);
    if (timeTxt) OrbTween::tween(rt::Value(timeTxt), PlayStateTweening::record({{"alpha", 1}}), 0.5, fadeIn);
    if (autoUpdateRPC)
        DiscordClient::changePresence(detailsText, presenceState(), presenceIcon(), true, songLength);
    setOnScripts("songLength", songLength);
    callOnScripts("onSongStart");
}
