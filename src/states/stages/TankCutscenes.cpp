// The tank stage's story-mode intros: an atlas double of the opponent talks over a timeline of
// camera moves, sounds and character reactions run by a cutscene runner.

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Paths.h"
#include "objects/Character.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/tweens/OrbEase.h"
#include "orb/tweens/OrbTween.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "states/stages/StageKit.h"
#include "states/stages/Tank.h"

namespace {

// A sound object of its own for the intro, in the sound front end's list.
rt::Ref<OrbSound> ownSound(const std::string& name) {
    // The sound is loaded here but not started, so a timer or start callback can play it at its
    // own moment. The callbacks that play it hold the returned reference by capturing it.
    auto sound = rt::make<OrbSound>();
    sound->loadEmbedded(rt::Value(Paths::sound(name)));
    OrbG::sound->list->add(sound.get());
    return sound;
}

// The sprite comes back loaded but in no layer: the caller still has to add it behind the right
// character and push it to the cutscene handler.
rt::Ref<VorpaOrbAnimate> atlasDouble(double x, double y, const char* folder) {
    auto sprite = rt::make<VorpaOrbAnimate>(x, y);
    sprite->set_showPivot(false);
    Paths::loadAnimateAtlas(sprite, rt::Value(std::string(folder)));
    sprite->set_antialiasing(ClientPrefs::data->antialiasing);
    return sprite;
}

// Clips run at 24 frames a second. The loop flag applies to the whole list, so a looping clip
// needs a call separate from the one-shot clips.
void addSymbols(VorpaOrbAnimate& sprite, std::initializer_list<std::pair<const char*, const char*>> animations,
                bool loop = false) {
    for (const auto& [name, symbol] : animations) sprite.anim->addBySymbol(name, symbol, 24, loop);
}

// Duration and delay are in seconds, so several calls with growing delays make a sequence of zooms
// on the one game camera.
void tweenCamera(double zoom, double duration, const char* ease, double delay = 0) {
    StageKit::tweenTo(rt::Value(OrbG::camera), "zoom", zoom, duration, ease, delay);
}

// Goes through the runtime property of the game object, and does nothing when the stage has no
// game.
void setCameraSpeed(BaseStage& stage, double speed) {
    const rt::Value game = stage.get_game();
    if (!game.isNull()) rt::setProperty(game, "cameraSpeed", speed);
}

// Moves relative to the current position, so two calls with opposite signs bring the object back
// to where it began.
void moveBy(OrbObject& object, double dx, double dy) {
    object.set_x(object.x + dx);
    object.set_y(object.y + dy);
}

// A finish callback of the player's animations: unless `only` is null, only after that
// animation; never after "idle". Holds the idle pose on its last frame.
rt::Value holdIdleAfter(Character* boyfriend, const char* only) {
    // The callback is stored on the boyfriend's own animation controller. It captures him as a
    // plain pointer, so it adds no counted reference from him to himself.
    return rt::Value(rt::makeFunction("holdIdle", 1, [boyfriend, only](std::span<const rt::Value> args) {
        // A call without arguments counts as an empty name: it matches no given animation, but
        // passes the "not idle" test when `only` is null.
        const std::string name = args.empty() ? std::string() : args[0].toString();
        // With `only` null, the end of "bfCatch" starts the idle, while the end of "idle" fails
        // the test. Without that exception the idle started here would set off the callback again
        // when it ended.
        if (only ? name == only : name != "idle") {
            boyfriend->playAnim("idle", true);
            boyfriend->finishAnimation();
        }
        return rt::Value();
    }));
}

// Both endings of an intro need this, since callbacks such as the one replaying "sad" would
// otherwise go on into the song. The girlfriend may be absent, hence the null check.
void clearFinishCallbacks(const rt::Ref<Character>& boyfriend, const rt::Ref<Character>& gf) {
    for (const rt::Ref<Character>& character : {boyfriend, gf})
        if (character) character->animation->finishCallback = rt::Value();
}

}  // namespace

// Shared first step of the three intros. It has to run before anything else in them, because it
// creates the handler and the gunner they go on to fill.
void Tank::prepareCutscene() {
    cutsceneHandler = rt::make<CutsceneHandler>();
    // The group is made almost transparent and not removed; dad himself stays in place, and his
    // position is read below to place the double and the camera.
    get_dadGroup()->set_alpha(0.00001);
    get_camHUD()->set_visible(false);
    const rt::Ref<Character> dad = get_dad();
    // The double is offset from dad, not put at a fixed spot: with dad at (20, 100) it stands at
    // (439, 325).
    gunner = atlasDouble(dad->x + 419, dad->y + 225, "cutscenes/gunner");
    addBehindDad(gunner);
    cutsceneHandler->push(gunner);
    // The natural end and a skip have separate handlers, but both restore the HUD and start the
    // countdown, so the song follows either way.
    cutsceneHandler->finishCallback = linked("finishCutscene", [](Tank& self) { self.finishCutscene(); });
    cutsceneHandler->skipCallback = linked("skipCutscene", [](Tank& self) { self.skipCutscene(); });
    get_camFollow()->setPosition(dad->x + 280, dad->y + 170);
}

// The natural end eases out: music fade and camera zoom share one duration, and both are still
// running when the countdown starts.
void Tank::finishCutscene() {
    // The crochet is a beat in milliseconds, so this is four and a half beats in seconds: a
    // crochet of 600 gives 2.7.
    const double duration = Conductor::crochet / 1000 * 4.5;
    if (OrbG::sound->music) OrbG::sound->music->fadeOut(duration, 0);
    tweenCamera(get_defaultCamZoom(), duration, "quadInOut");
    startCountdown();
    get_dadGroup()->set_alpha(1);
    get_camHUD()->set_visible(true);
    // This comes before the girlfriend dances. With her callback still set, the end of that dance
    // would put her back into "sad".
    clearFinishCallbacks(get_boyfriend(), get_gf());
    if (const rt::Ref<Character> gf = get_gf()) gf->dance();
}

// A skip can come at any point of an intro, so this sets final values directly instead of easing
// to them, and restores the three character groups whichever intro had hidden them.
void Tank::skipCutscene() {
    for (const rt::Ref<OrbTypedSpriteGroup>& group : {get_dadGroup(), get_gfGroup(), get_boyfriendGroup()})
        if (group) group->set_alpha(1);
    get_camHUD()->set_visible(true);
    // The timers and start callbacks store the voice line they start in audioPlaying. It can still
    // be null when the skip comes before the first line.
    if (audioPlaying) audioPlaying->stop();
    clearFinishCallbacks(get_boyfriend(), get_gf());
    for (const rt::Ref<Character>& character : {get_gf(), get_dad(), get_boyfriend()})
        if (character) character->dance();
    const rt::Ref<OrbObject> camFollow = get_camFollow();
    // Running tweens have to go first, or they would overwrite the scroll, zoom and follow point
    // set below on their next step.
    OrbTween::cancelTweensOf(rt::Value(OrbG::camera));
    OrbTween::cancelTweensOf(rt::Value(camFollow));
    // Called before the scroll is worked out, so that any move it makes to the follow point is
    // taken into account.
    moveCameraSection();
    // The scroll is the view's top left corner, so half a screen is taken off to centre the follow
    // point. On a 1280 by 720 screen, a point at (630, 425) gives (-10, 65).
    OrbG::camera->scroll->set(camFollow->x - 0.5 * OrbG::width, camFollow->y - 0.5 * OrbG::height);
    OrbG::camera->set_zoom(get_defaultCamZoom());
    startCountdown();
}

// Returns to the wide view after a close-up, with a cut and no easing. The follow point has to be
// set before the snap, which jumps to it. Resetting the speed to 1 undoes the 12 set for the
// player's miss.
void Tank::zoomBack() {
    get_camFollow()->setPosition(630, 425);
    OrbG::camera->snapToTarget();
    OrbG::camera->set_zoom(0.8);
    setCameraSpeed(*this, 1);
}

void Tank::grumbleIntro() {
    prepareCutscene();
    cutsceneHandler->endTime = 12;
    cutsceneHandler->music = "DISTORTO";
    // These calls are made for loading alone and their results are dropped. "bfBeep" gets no sound
    // object of its own here and is played by name at 4.5 seconds.
    for (const char* name : {"wellWellWell", "killYou", "bfBeep"}) Paths::sound(name);
    const rt::Ref<OrbSound> wellWellWell = ownSound("wellWellWell");
    const rt::Ref<OrbSound> killYou = ownSound("killYou");
    addSymbols(*gunner, {{"wellWell", "TANK TALK 1 P1"}, {"killYou", "TANK TALK 1 P2"}});
    gunner->anim->play("wellWell", true);
    // Relative to the current zoom, so 0.9 becomes 1.08.
    OrbG::camera->set_zoom(OrbG::camera->zoom * 1.2);

    // The clip is already playing and its voice follows a tenth of a second later. Storing the
    // sound in audioPlaying lets a skip cut it off.
    cutsceneHandler->timer(0.1, linked("wellWellWell", [wellWellWell](Tank& self) {
                               wellWellWell->play(true);
                               self.audioPlaying = wellWellWell;
                           }));
    cutsceneHandler->timer(3, linked("lookAtPlayer", [](Tank& self) { moveBy(*self.get_camFollow(), 750, 100); }));
    cutsceneHandler->timer(4.5, linked("beep", [](Tank& self) {
                               const rt::Ref<Character> boyfriend = self.get_boyfriend();
                               boyfriend->playAnim("singUP", true);
                               boyfriend->specialAnim = true;
                               StageKit::playSound("bfBeep");
                           }));
    // The exact opposite of the move made at 3 seconds, which brings the follow point back to the
    // spot set in prepareCutscene.
    cutsceneHandler->timer(6, linked("killYou", [killYou](Tank& self) {
                               moveBy(*self.get_camFollow(), -750, -100);
                               self.gunner->anim->play("killYou", true);
                               killYou->play(true);
                               self.audioPlaying = killYou;
                           }));
}

void Tank::cannonsIntro() {
    prepareCutscene();
    cutsceneHandler->endTime = 11.5;
    cutsceneHandler->music = "DISTORTO";
    Paths::sound("tankSong2");
    const rt::Ref<OrbSound> tankSong2 = ownSound("tankSong2");
    addSymbols(*gunner, {{"tightBars", "TANK TALK 2"}});
    gunner->anim->play("tightBars", true);
    get_boyfriend()->animation->finish();

    // Voice and camera moves begin in the start callback and not while the scene is being built,
    // so that they share a starting moment.
    cutsceneHandler->onStart = linked("cannonsStart", [tankSong2](Tank& self) {
        const double zoom = self.get_defaultCamZoom();
        tankSong2->play(true);
        self.audioPlaying = tankSong2;
        // The three tweens follow one another through their delays: 0 to 4, 4 to 4.5 and 4.5 to
        // 5.5 seconds. From a default zoom of 0.9 they reach 1.08, 1.296 and 1.08. The quick push
        // in the middle starts along with the "sad" timer at 4.
        tweenCamera(zoom * 1.2, 4, "quadInOut");
        tweenCamera(zoom * 1.2 * 1.2, 0.5, "quadInOut", 4);
        tweenCamera(zoom * 1.2, 1, "quadInOut", 4.5);
    });
    cutsceneHandler->timer(4, linked("sad", [](Tank& self) {
                               const rt::Ref<Character> gf = self.get_gf();
                               if (!gf) return;
                               gf->playAnim("sad", true);
                               Character* girlfriend = gf.get();
                               // Restarts "sad" whenever an animation of hers ends, which holds
                               // her in it until the callback is cleared. The plain pointer keeps
                               // her from holding a reference to herself.
                               gf->animation->finishCallback =
                                   rt::Value(rt::makeFunction("sadAgain", 1, [girlfriend](std::span<const rt::Value>) {
                                       girlfriend->playAnim("sad", true);
                                       return rt::Value();
                                   }));
                           }));
}

// The longest intro hides the real girlfriend and player behind doubles, then swaps them back in
// as vira's clips end. It needs a girlfriend in the stage, because her position places vira. One
// recording runs through the whole scene, so later timers change clips and camera but start no new
// voice.
void Tank::overloadIntro() {
    prepareCutscene();
    cutsceneHandler->endTime = 35.5;
    get_gfGroup()->set_alpha(0.00001);
    get_boyfriendGroup()->set_alpha(0.00001);
    const rt::Ref<Character> dad = get_dad();
    const rt::Ref<Character> gf = get_gf();
    const rt::Ref<Character> boyfriend = get_boyfriend();
    const rt::Ref<OrbObject> camFollow = get_camFollow();
    // Replaces the follow point chosen in prepareCutscene, 120 further to the right.
    camFollow->setPosition(dad->x + 400, dad->y + 170);
    tweenCamera(1.08, 1, "quadInOut");
    // They never come back up.
    foregroundSprites->forEachMember([](BGSprite* sprite) { sprite->set_y(sprite->y + 100); });
    Paths::sound("overloadCutscene");

    vira = atlasDouble(gf->x + 150, gf->y + 450, "cutscenes/viraAppears");
    // Added apart from the others because it loops. The three below play once, and their endings
    // drive viraAnimationEnded.
    addSymbols(*vira, {{"dance", "GF Dancing at Gunpoint"}}, true);
    addSymbols(*vira, {{"dieBitch", "GF Time to Die sequence"},
                       {"viraAppears", "Vira Saves them sequence"},
                       {"viraEnd", "Vira Dual Wield on Speaker idle"}});
    vira->anim->play("dance", true);
    addBehindGF(vira);
    cutsceneHandler->push(vira);
    // Kept in a member because removing the callback later needs the same value that was added.
    viraEnded_ = linked("viraEnded", [](Tank& self) { self.viraAnimationEnded(); });
    vira->anim->onComplete->add(viraEnded_);

    boyfriendCutscene = rt::make<OrbSprite>(boyfriend->x + 5, boyfriend->y + 20);
    boyfriendCutscene->set_antialiasing(ClientPrefs::data->antialiasing);
    boyfriendCutscene->set_frames(Paths::getSparrowAtlas("characters/BOYFRIEND"));
    boyfriendCutscene->animation->addByPrefix("idle", "BF idle dance", 24, false);
    // Played and finished at once, so the double stands still in the idle pose until the real
    // player takes over.
    boyfriendCutscene->animation->play("idle", true);
    boyfriendCutscene->animation->finish();
    addBehindBF(boyfriendCutscene);
    cutsceneHandler->push(boyfriendCutscene);

    const rt::Ref<OrbSound> overloadCutscene = ownSound("overloadCutscene");
    addSymbols(*gunner, {{"godEffingDamnIt", "TANK TALK 3 P1 UNCUT"}, {"lookWhoItIs", "TANK TALK 3 P2 UNCUT"}});
    gunner->anim->play("godEffingDamnIt", true);

    cutsceneHandler->onStart = linked("overloadStart", [overloadCutscene](Tank& self) {
        overloadCutscene->play(true);
        self.audioPlaying = overloadCutscene;
    });
    // Starts the clip whose end sets off the chain in viraAnimationEnded, which has no timers of
    // its own. The zoom takes 2.25 seconds and so ends at 17.45, just before zoomBack sets its own
    // value at 17.5.
    cutsceneHandler->timer(15.2, linked("dieBitch", [](Tank& self) {
                               auto to = rt::make<rt::Record>();
                               to->set("x", 650);
                               to->set("y", 300);
                               auto options = rt::make<rt::Record>();
                               options->set("ease", OrbEase::byName("sineOut"));
                               OrbTween::tween(rt::Value(self.get_camFollow()), rt::Value(to), 1, rt::Value(options));
                               tweenCamera(1.296, 2.25, "quadInOut");
                               self.vira->anim->play("dieBitch", true);
                           }));
    cutsceneHandler->timer(17.5, linked("zoomBack", [](Tank& self) { self.zoomBack(); }));
    cutsceneHandler->timer(19.5, linked("lookWhoItIs", [](Tank& self) { self.gunner->anim->play("lookWhoItIs", true); }));
    cutsceneHandler->timer(20, linked("lookAtDad", [](Tank& self) {
                               const rt::Ref<Character> dad = self.get_dad();
                               self.get_camFollow()->setPosition(dad->x + 500, dad->y + 170);
                           }));
    // A hard cut to the player: the snap has to follow the new position. The finish callback
    // replaces the one set when he caught the girlfriend, and now reacts to "singUPmiss" alone.
    // The zoom is over by 31.45, before the cut back at 32.2.
    cutsceneHandler->timer(31.2, linked("miss", [](Tank& self) {
                               const rt::Ref<Character> boyfriend = self.get_boyfriend();
                               boyfriend->playAnim("singUPmiss", true);
                               boyfriend->animation->finishCallback = holdIdleAfter(boyfriend.get(), "singUPmiss");
                               self.get_camFollow()->setPosition(boyfriend->x + 280, boyfriend->y + 200);
                               OrbG::camera->snapToTarget();
                               setCameraSpeed(self, 12);
                               tweenCamera(1.296, 0.25, "elasticOut");
                           }));
    cutsceneHandler->timer(32.2, linked("zoomBack", [](Tank& self) { self.zoomBack(); }));
}

// Runs at the end of vira's clips and steps the scene on: the shooting leads to the rescue, the
// rescue to the closing pose, and that to the real girlfriend. A name outside these three steps
// changes nothing.
void Tank::viraAnimationEnded() {
    const rt::Ref<OrbElement>& instance = vira->anim->curInstance;
    // A missing instance, symbol or name gives an empty string, which matches no branch.
    const std::string name = instance && instance->symbol ? instance->symbol->name.value_or("") : "";
    if (name == "GF Time to Die sequence" || name == "dieBitch") {
        vira->anim->play("viraAppears", true);
        // The real player appears in the same step that hides his double, so the two are not shown
        // together.
        get_boyfriendGroup()->set_alpha(1);
        boyfriendCutscene->set_visible(false);
        const rt::Ref<Character> boyfriend = get_boyfriend();
        boyfriend->playAnim("bfCatch", true);
        // Null means that whichever animation ends, other than the idle, he settles into the idle
        // pose.
        boyfriend->animation->finishCallback = holdIdleAfter(boyfriend.get(), nullptr);
    } else if (name == "Vira Saves them sequence" || name == "viraAppears") {
        vira->anim->play("viraEnd", true);
    } else if (name == "Vira Dual Wield on Speaker idle" || name == "viraEnd") {
        get_gfGroup()->set_alpha(1);
        vira->set_visible(false);
        // The chain is over, so the callback is taken off the signal and then dropped, and later
        // clip endings no longer come here.
        if (vira->anim->onComplete->has(viraEnded_)) vira->anim->onComplete->remove(viraEnded_);
        viraEnded_ = rt::Value();
    }
}
