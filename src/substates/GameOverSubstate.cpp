/*
 * Leads from the death to the retry or the menu: create places the death character and starts its
 * fall, update waits for that animation to end before the loop tune starts, and accept or back
 * leads out through endBullshit or exitToMenu. The static names are read while the screen is
 * built, so a song's choices have to be in place before then. Scripts are called along the way and
 * can write the public fields, which is why update and endBullshit test the parts with intact
 * before using them.
 */
#include "substates/GameOverSubstate.h"

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Controls.h"
#include "backend/DiscordClient.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/math/OrbRandom.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/Intact.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "runtime/Function.h"
#include "states/PlayState.h"

// These starting values repeat the defaults in resetVariables; a changed default belongs in both
// places.
std::string GameOverSubstate::characterName = "bf-dead";
std::string GameOverSubstate::deathSoundName = "zrk_loss_sfx";
std::string GameOverSubstate::loopSoundName = "gameOver";
std::string GameOverSubstate::endSoundName = "gameOverEnd";
double GameOverSubstate::deathDelay = 0;
rt::Weak<GameOverSubstate> GameOverSubstate::instance;

namespace {

template <class F>
rt::Value callback(const char* name, F fn) {
    return rt::Value(rt::makeFunction(name, 3, [fn = std::move(fn)](std::span<const rt::Value> args) {
        fn(args);
        return rt::Value();
    }));
}

OrbSound& music() { return *OrbG::sound->music; }

// The play state under the screen; without one a script's call fails with the null-object error.
PlayState& game() { return rt::deref(PlayState::instance); }

double listNumber(const rt::Array& list, int32_t index) { return list.get(index).toFloat(); }

}  // namespace

// On a name mismatch boyfriend stays null, which is what makes create spawn a fresh character. The
// offsets point is taken from the pool here and handed back in destroy.
GameOverSubstate::GameOverSubstate(const rt::Ref<Character>& character) : overlayConfirmOffsets(OrbBasePoint::get()) {
    if (character && character->curCharacter == characterName) boyfriend = character;
}

GameOverSubstate::~GameOverSubstate() { _link->target = nullptr; }

// Defaults are written first so that a chart without these keys does not inherit the previous
// song's choices. deathDelay has no chart key here and simply returns to 0.
void GameOverSubstate::resetVariables() {
    characterName = "bf-dead";
    deathSoundName = "zrk_loss_sfx";
    loopSoundName = "gameOver";
    endSoundName = "gameOverEnd";
    deathDelay = 0;
    if (PlayState::SONG.isNull()) return;
    const auto take = [](const char* key, std::string& target) {
        const rt::Value value = rt::getField(PlayState::SONG, key);
        if (value.isNull()) return;
        const std::string text = value.toString();
        // Trimming serves the blank test alone: "  " leaves the default in place, while " foo " is
        // stored with its spaces.
        if (!TextUtil::trim(text).empty()) target = text;
    };
    take("gameOverChar", characterName);
    take("gameOverSound", deathSoundName);
    take("gameOverLoop", loopSoundName);
    take("gameOverEnd", endSoundName);
}

void GameOverSubstate::create() {
    PlayState& play = game();
    instance = this;
    Conductor::songPosition = 0;
    // Spawning has to come before the scroll is zeroed below, since spawnCharacter measures the
    // living character's place on screen through the camera as it stood at the death.
    if (!boyfriend) spawnCharacter();
    boyfriend->skipDance = true;
    add(boyfriend.get());
    OrbG::sound->play(rt::Value(Paths::sound(deathSoundName)));
    OrbG::camera->scroll->set(0, 0);
    OrbG::camera->follow(nullptr);
    boyfriend->playAnim("firstDeath");

    camFollow = rt::make<OrbObject>(0, 0, 1, 1);
    const rt::Ref<OrbBasePoint> mid = boyfriend->getGraphicMidpoint();
    camFollow->setPosition(mid->x + listNumber(*boyfriend->cameraPosition, 0),
                           mid->y + listNumber(*boyfriend->cameraPosition, 1));
    mid->put();
    OrbG::camera->follow(camFollow, OrbCameraFollowStyle::LOCKON, 0.01);
    add(camFollow.get());

    play.rememberOwned(*this);
    play.setOnScripts("inGameOver", true);
    play.callOnScripts("onGameOverStart");
    // A death before any music played has no music object yet; the loop needs one.
    if (!OrbG::sound->music) {
        OrbG::sound->music = rt::make<OrbSound>();
        OrbG::sound->music->persist = true;
        OrbG::sound->music->set_group(OrbG::sound->defaultMusicGroup.get());
    }
    music().loadEmbedded(rt::Value(Paths::music(loopSoundName)), true);
    if (characterName == "vira-dead") setUpRetryOverlay();
    MusicBeatSubstate::create();
    play.rememberOwned(*this);
}

// Places the death character at the living one's screen position with the position offsets
// exchanged: screen x 600, living offset 30 and death offset 10 give 600 + 10 - 30 = 580. Fails
// with the null-object error when the play state has no boyfriend.
void GameOverSubstate::spawnCharacter() {
    Character& living = rt::deref(game().boyfriend);
    const rt::Ref<OrbBasePoint> at = living.getScreenPosition(nullptr, OrbG::camera);
    boyfriend = rt::make<Character>(at->x, at->y, characterName, true);
    at->put();
    boyfriend->x += listNumber(*boyfriend->positionArray, 0) - listNumber(*living.positionArray, 0);
    boyfriend->y += listNumber(*boyfriend->positionArray, 1) - listNumber(*living.positionArray, 1);
}

void GameOverSubstate::setUpRetryOverlay() {
    overlay = rt::make<OrbSprite>(boyfriend->x + 205, boyfriend->y - 80);
    overlay->set_frames(Paths::getSparrowAtlas("Vira_Death_Retry"));
    overlay->animation->addByPrefix("deathLoop", "Retry Text Loop", 24, true);
    overlay->animation->addByPrefix("deathConfirm", "Retry Text Confirm", 24, false);
    overlay->set_antialiasing(ClientPrefs::data->antialiasing);
    overlayConfirmOffsets->set(250, 200);
    overlay->visible = false;
    add(overlay.get());

    // The overlay appears from frame 35 of the fall; any other animation ends the watch.
    OrbAnimationController* controller = boyfriend->animation.get();
    const rt::Ref<OwnerLink<GameOverSubstate>> link = _link;
    // The controller passes the animation name and the frame number. At "firstDeath" frame 34 the
    // watch goes on; at 35 the text is shown and the callback removes itself, so the overlay's
    // loop is not started again on later frames.
    controller->callback = callback("showRetryText", [link, controller](std::span<const rt::Value> args) {
        GameOverSubstate* self = link->target;
        if (!self) return;
        const rt::Value name = args.empty() ? rt::Value() : args[0];
        if (name.isString() && name.toString() == "firstDeath") {
            if (args.size() < 2 || args[1].toInt() < 35) return;
            self->overlay->visible = true;
            self->overlay->animation->play(std::string("deathLoop"));
        }
        controller->callback = rt::Value();
    });

    const rt::Ref<Character>& gf = game().gf;
    if (gf && gf->curCharacter == "vedo") tossKnife();
}

// A one-shot sprite inserted at index 0, so it draws behind the other members, and taken out again
// by its own finish callback.
void GameOverSubstate::tossKnife() {
    auto knife = rt::make<OrbSprite>(boyfriend->x - 450, boyfriend->y - 250);
    knife->set_frames(Paths::getSparrowAtlas("VedoKnifeToss"));
    knife->animation->addByPrefix("anim", "knife toss", 24, false);
    knife->set_antialiasing(ClientPrefs::data->antialiasing);
    OrbSprite* sprite = knife.get();
    const rt::Ref<OwnerLink<GameOverSubstate>> link = _link;
    knife->animation->finishCallback = callback("knifeTossed", [link, sprite](std::span<const rt::Value>) {
        // Removal may drop the group's reference, so this one keeps the sprite alive until destroy
        // has run. The sprite is destroyed even when the screen is already gone.
        const rt::Ref<OrbSprite> keep(sprite);
        if (GameOverSubstate* self = link->target) self->remove(sprite);
        sprite->destroy();
    });
    insert(0, knife.get());
    knife->animation->play(std::string("anim"), true);
}

void GameOverSubstate::update(double elapsed) {
    MusicBeatSubstate::update(elapsed);
    PlayState& play = game();
    play.callOnScripts("onUpdate", {elapsed});

    // A character a script broke stands still; the screen goes on.
    bool loopBegan = false;
    if (intact(boyfriend.get()) && !boyfriend->isAnimationNull() && boyfriend->getAnimationName() == "firstDeath" &&
        boyfriend->isAnimationFinished()) {
        boyfriend->playAnim("deathLoop");
        // A fall shorter than 36 frames does not report frame 35, so the retry text is brought up
        // here at the latest.
        if (intact(overlay.get()) && overlay->animation->exists("deathLoop")) {
            overlay->visible = true;
            overlay->animation->play(std::string("deathLoop"));
        }
        loopBegan = true;
    }

    // Accept is tested before back, and both before the loop: a press on the very frame the fall
    // ends leaves at once and the tune does not start.
    if (!isEnding) {
        Controls& controls = *Controls::instance;
        if (controls.get_ACCEPT()) endBullshit();
        else if (controls.get_BACK()) exitToMenu();
        else if (loopBegan) startLoop();
        if (OrbG::sound->music && music().get_playing()) Conductor::songPosition = music().get_time();
    }
    play.callOnScripts("onUpdatePost", {elapsed});
}

void GameOverSubstate::startLoop() {
    if (rt::getField(PlayState::SONG, "stage") == rt::Value("tank")) {
        coolStartDeath(0.2);
        playTankVoiceLine();
    } else {
        coolStartDeath();
    }
}

void GameOverSubstate::playTankVoiceLine() {
    const int32_t line = OrbG::random->int_(1, 25);
    // Holding the screen in the callback lets isEnding be read even if the voice line ends after
    // the screen has closed; once a retry has begun the music is left alone.
    const rt::Ref<GameOverSubstate> self(this);
    const rt::Value done = callback("voiceLineDone", [self](std::span<const rt::Value>) {
        if (!self->isEnding && OrbG::sound->music) OrbG::sound->music->fadeIn(0.2, 1, 4);
    });
    OrbG::sound->play(rt::Value(Paths::sound("doruGameover/doruGameover-" + std::to_string(line))), 1, false, nullptr,
                      true, done);
}

void GameOverSubstate::coolStartDeath(double volume) {
    music().play(true);
    music().set_volume(volume);
}

// isEnding makes a second call, from a script for example, do nothing; without it a second timer
// and end sound would start.
void GameOverSubstate::endBullshit() {
    if (isEnding) return;
    isEnding = true;
    if (intact(boyfriend.get())) {
        if (boyfriend->hasAnimation("deathConfirm")) boyfriend->playAnim("deathConfirm", true);
        else if (boyfriend->hasAnimation("deathLoop")) boyfriend->playAnim("deathLoop", true);
    }
    if (intact(overlay.get()) && overlay->animation->exists("deathConfirm")) {
        overlay->visible = true;
        overlay->animation->play(std::string("deathConfirm"));
        overlay->offset->set(overlayConfirmOffsets->x, overlayConfirmOffsets->y);
    }
    music().stop();
    OrbG::sound->play(rt::Value(Paths::music(endSoundName)));
    // Neither callback captures the screen, so it need not exist any more when they run.
    rt::make<OrbTimer>()->start(0.7, callback("fadeToRetry", [](std::span<const rt::Value>) {
        OrbG::camera->fade(0xFF000000, 2, false, callback("retry", [](std::span<const rt::Value>) {
            MusicBeatState::resetState();
        }));
    }));
    game().callOnScripts("onGameOverConfirm", {true});
}

// deathCounter is cleared here and not in endBullshit, so a retry keeps the count and leaving
// clears it. When backToChartEditor returns true, this method switches no state itself and
// chartingMode is kept.
void GameOverSubstate::exitToMenu() {
    DiscordClient::resetClientID();
    OrbG::camera->set_visible(false);
    music().stop();
    PlayState::deathCounter = 0;
    PlayState::seenCutscene = false;
    if (!game().backToChartEditor()) {
        PlayState::chartingMode = false;
        Mods::loadTopMod();
        MusicBeatState::switchState(PlayState::songMenu());
        OrbG::sound->playMusic(rt::Value(Paths::music("menuTheme")));
    }
    game().callOnScripts("onGameOverConfirm", {false});
}

void GameOverSubstate::destroy() {
    // A newer screen may have taken over instance already; the test keeps this one from clearing
    // it.
    if (instance == this) instance = nullptr;
    _link->target = nullptr;
    // The null test covers a field a script cleared and a second destroy, which would otherwise
    // return the point to the pool twice.
    if (overlayConfirmOffsets) overlayConfirmOffsets->put();
    overlayConfirmOffsets = nullptr;
    boyfriend = nullptr;
    camFollow = nullptr;
    overlay = nullptr;
    MusicBeatSubstate::destroy();
}

// Scripts reach the members by these strings, so renaming one breaks their use.
RT_REFLECT(GameOverSubstate, "substates.GameOverSubstate", MusicBeatSubstate) {
    using C = GameOverSubstate;
    r.construct([](rt::Args a) { return rt::make<GameOverSubstate>(rt::Ref<Character>(a.object<Character>(0))); });
    r.field("boyfriend", &C::boyfriend);
    r.field("camFollow", &C::camFollow);
    r.field("stagePostfix", &C::stagePostfix);
    r.field("charX", &C::charX);
    r.field("charY", &C::charY);
    r.field("overlay", &C::overlay);
    r.field("overlayConfirmOffsets", &C::overlayConfirmOffsets);
    r.field("isEnding", &C::isEnding);
    r.method("create", &C::create);
    r.method("update", &C::update);
    r.method("destroy", &C::destroy);
    r.method("coolStartDeath", &C::coolStartDeath, {1.0});
    r.method("endBullshit", &C::endBullshit);
    r.staticField("instance", &C::instance);
    r.staticField("deathDelay", &C::deathDelay);
    r.staticField("characterName", &C::characterName);
    r.staticField("deathSoundName", &C::deathSoundName);
    r.staticField("loopSoundName", &C::loopSoundName);
    r.staticField("endSoundName", &C::endSoundName);
    r.staticMethod("resetVariables", &C::resetVariables);
}
