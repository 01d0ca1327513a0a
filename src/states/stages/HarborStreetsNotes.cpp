// The street stage's note types: the opponent lights, kicks and knees a spray can at the player,
// who cocks a gun and fires at it; a missed shot means the can hits him.

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "objects/Character.h"
#include "objects/Note.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/math/OrbRandom.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/ColorTween.h"
#include "orb/util/OrbTimerManager.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "states/stages/HarborStreets.h"
#include "states/stages/StageKit.h"
#include "states/stages/StreetKit.h"

namespace {

// Adapts a body without a result to a runtime function value that returns null on each call. The
// body gets the raw argument span, so the callbacks below that read arguments check the count
// before they index.
rt::Value function(const char* name, std::function<void(std::span<const rt::Value>)> body) {
    return rt::Value(rt::makeFunction(name, -1, [body = std::move(body)](std::span<const rt::Value> args) {
        body(args);
        return rt::Value();
    }));
}

bool isType(const Note& note, const char* type) { return note.noteType == type; }

// An opponent's can move: animation restarted, its sound started `lead` ms before the note.
void canMove(const rt::Ref<Character>& dad, const char* anim, const rt::Ref<OrbSound>& sound, double lead,
             double diff) {
    if (dad) {
        dad->holdTimer = 0;
        dad->playAnim(anim, true);
        dad->specialAnim = true;
    }
    if (sound) sound->play(true, diff - lead);
}

}  // namespace

// The cocking note prepares the firing note: it lifts the block from the fire notes on screen and
// arms the casing, while the firing note plays the shot and darkens the stage. The combo cheer is
// independent of the note's type.
void HarborStreets::goodNoteHit(const rt::Ref<Note>& note) {
    // Drawn on every hit, before the combo is looked at, so about one in ten of the qualifying
    // hits cheers. Only the exact counts 50 and 100 qualify, which select "combo50" or "combo100".
    const bool cheer = OrbG::random->float_(0, 100) < 10;
    const rt::Value combo = StreetKit::hostGet("combo");
    if (cheer && combo.isNumber() && (combo.toFloat() == 50 || combo.toFloat() == 100)) {
        const std::string name = "combo" + combo.toString();
        const rt::Ref<Character> gf = get_gf();
        if (gf && gf->animation->exists(name)) {
            gf->playAnim(name);
            gf->specialAnim = true;
        }
    }
    const rt::Ref<Character> bf = get_boyfriend();
    if (isType(*note, "weekend-1-cockgun")) {
        if (bf) {
            bf->holdTimer = 0;
            bf->playAnim("cock", true);
            bf->specialAnim = true;
        }
        if (gunPrepSnd) gunPrepSnd->play();
        if (bf) {
            const rt::Ref<HarborStreets> self(this);
            Character* player = bf.get();
            // Waits for frame 3 of "cock" to throw the casing. If another animation reports a
            // frame first, the callback removes itself, so an interrupted cock throws nothing.
            bf->animation->callback = function("cockFrame", [self, player](std::span<const rt::Value> args) {
                if (args.empty()) return;
                if (args[0].toString() != "cock") {
                    player->animation->callback = rt::Value();
                } else if (args.size() >= 2 && args[1].toFloat() == 3) {
                    // Unhooked before the casing is made, so one cock gives one casing even if
                    // frame 3 is reported again.
                    player->animation->callback = rt::Value();
                    self->createCasing();
                }
            });
        }
        // Reaches only the fire notes in the group at this moment; one that is added later keeps
        // its own blockHit. Entries that are null or not notes are skipped by the cast.
        if (const rt::Value notes = StreetKit::hostGet("notes"); !notes.isNull()) {
            const rt::Value members = rt::getField(notes, "members");
            if (const rt::Array* list = members.asArray())
                for (const rt::Value& entry : list->items)
                    if (Note* spawned = entry.as<Note>(); spawned && spawned->alive && spawned->exists &&
                                                          isType(*spawned, "weekend-1-firegun"))
                        spawned->blockHit = false;
        }
        // Must follow playAnim("cock"), as the fade copies the frame the player shows right now.
        showViraFade();
    } else if (isType(*note, "weekend-1-firegun")) {
        if (bf) {
            bf->holdTimer = 0;
            bf->playAnim("shoot", true);
            bf->specialAnim = true;
        }
        StageKit::playSound("shots/shot" + std::to_string(OrbG::random->int_(1, 4)));
        if (spraycan) spraycan->playCanShot();
        const rt::Ref<HarborStreets> self(this);
        // The props darken one frame of a 24 fps animation (about 42 ms) after the shot. The
        // callback's own reference keeps the stage alive until then.
        rt::make<OrbTimer>()->start(1.0 / 24, StageKit::callback("darken", [self] { self->darkenStageProps(); }));
    }
}

// The light and the kick work as a pair on the camera: the light forces its position, zooms in by
// 0.1 and speeds it up, the kick takes the zoom back and later releases the rest. The knee only
// animates the opponent.
void HarborStreets::opponentNoteHit(const rt::Ref<Note>& note) {
    // Positive while the note is still ahead of the song: a note at 1000 with the song at 990
    // gives 10, and the light can then passes 10 - 65 = -55 to its sound.
    const double diff = note->strumTime - Conductor::songPosition;
    const rt::Ref<Character> dad = get_dad();
    if (isType(*note, "weekend-1-lightcan")) {
        canMove(dad, "lightCan", lightCanSnd, 65, diff);
        StreetKit::hostSet("isCameraOnForcedPos", true);
        set_defaultCamZoom(get_defaultCamZoom() + 0.1);
        moveCamera(true);
        StreetKit::hostSet("cameraSpeed", 2.0);
        // The shift is relative, so it has to come after moveCamera.
        if (const rt::Ref<OrbObject> follow = get_camFollow()) follow->x -= 100;
    } else if (isType(*note, "weekend-1-kickcan")) {
        canMove(dad, "kickCan", kickCanSnd, 50, diff);
        if (spraycan) spraycan->playCanStart();
        // Also relative: after the light's -100, with no camera move in between, the total shift
        // is +150.
        if (const rt::Ref<OrbObject> follow = get_camFollow()) follow->x += 250;
        StreetKit::hostSet("cameraSpeed", 1.5);
        // Balances the light's +0.1, so a chart needs one kick for each light to return to the
        // same zoom.
        set_defaultCamZoom(get_defaultCamZoom() - 0.1);
        const rt::Ref<HarborStreets> self(this);
        rt::make<OrbTimer>()->start(1.1, StageKit::callback("cameraRelease", [self] {
            StreetKit::hostSet("isCameraOnForcedPos", false);
            self->moveCameraSection();
            StreetKit::hostSet("cameraSpeed", 1.0);
        }));
    } else if (isType(*note, "weekend-1-kneecan")) {
        canMove(dad, "kneeCan", kneeCanSnd, 22, diff);
    }
}

void HarborStreets::noteMiss(const rt::Ref<Note>& note) {
    if (!isType(*note, "weekend-1-firegun")) return;
    const rt::Ref<Character> bf = get_boyfriend();
    if (bf) {
        bf->playAnim("shootMISS", true);
        bf->specialAnim = true;
    }
    if (bonkSnd) bonkSnd->play();
    if (viraFlicker) {
        viraFlicker->cancel();
        viraFlicker->destroy();
        // A flicker cut short could leave the player hidden, and the next one starts only if
        // "shootMISS" plays to its end.
        if (bf) bf->set_visible(true);
    }
    viraFlicker = nullptr;
    if (bf) {
        const rt::Ref<HarborStreets> self(this);
        Character* player = bf.get();
        // Health, practice mode and the game over timer are read when the animation ends, not at
        // the miss, so the loss of health below already counts. A miss that ends the song starts
        // no flicker.
        bf->animation->finishCallback = function("shootMissed", [self, player](std::span<const rt::Value> args) {
            if (!args.empty() && args[0].toString() == "shootMISS" && StreetKit::hostNumber("health") > 0 &&
                !StreetKit::hostFlag("practiceMode") && StreetKit::hostGet("gameOverTimer").isNull())
                self->startFlicker(1.0 / 30);
            // Removed at the first animation that finishes, whichever it is; if "shootMISS" was
            // replaced by another one, no flicker follows.
            player->animation->finishCallback = rt::Value();
        });
    }
    // A miss at health 1 leaves 0.6 and the flicker can follow; at 0.3 nothing is left and,
    // outside practice mode, the can explodes.
    StreetKit::hostSet("health", StreetKit::hostNumber("health") - 0.4);
    if (StreetKit::hostNumber("health") <= 0 && !StreetKit::hostFlag("practiceMode"))
        StreetKit::gameOverExplosion();
}

// Toggles the player's visibility every tick for 30 ticks, ending visible; the first run is
// followed by a faster second one.
void HarborStreets::startFlicker(double tick) {
    // Thirty ticks of 1/30 s last one second, and the second run at 1/60 s lasts half a second.
    // The field always points at the current run, so that a new miss can cancel it.
    viraFlicker = rt::make<OrbTimer>();
    const rt::Ref<HarborStreets> self(this);
    // Captured as a plain pointer because the timer holds this callback: an owning reference would
    // make each keep the other alive.
    OrbTimer* timer = viraFlicker.get();
    viraFlicker->start(tick, function("flicker", [self, timer, tick](std::span<const rt::Value>) {
        // The next run replaces this timer in the field: it stays alive until its tick is over.
        const rt::Ref<OrbTimer> running(timer);
        const rt::Ref<Character> bf = self->get_boyfriend();
        if (!bf) return;
        bf->set_visible(!bf->visible);
        if (timer->get_elapsedLoops() != timer->loops) return;
        // Thirty toggles bring back the visibility the run began with, so it is set outright in
        // case the player was hidden at the start.
        bf->set_visible(true);
        // The first run's 1/30 passes this test and the second run's 1/60 does not, which ends the
        // chain after two runs.
        if (tick > 1.0 / 60) self->startFlicker(1.0 / 60);
    }), 30);
}

void HarborStreets::createCasing() {
    if (ClientPrefs::data->lowQuality || !casingGroup) return;
    const rt::Ref<Character> bf = get_boyfriend();
    // The casing starts at a fixed distance from the player; without one it uses the bare
    // distances as its position.
    auto casing = rt::make<OrbSprite>(bf ? bf->x + 250 : 250.0, bf ? bf->y + 100 : 100.0);
    casing->set_frames(casingFrames);
    casing->animation->addByPrefix("pop", "Pop0", 24, false);
    casing->animation->addByPrefix("idle", "Bullet0", 24, true);
    casing->animation->play("pop", true);
    OrbSprite* shell = casing.get();
    casing->animation->callback = function("casingFrame", [shell](std::span<const rt::Value> args) {
        if (args.size() < 2 || args[0].toString() != "pop" || args[1].toFloat() != 40) return;
        if (const rt::Ref<OrbFrame> frame = shell->get_frame()) {
            // During "pop" the shell travels inside the animation's frames while the sprite stands
            // still. Taking the frame's offset into the position lets "idle" go on from where the
            // shell was drawn: an offset of 200, 90 moves the sprite by 199, 91.
            shell->x += frame->offset->x - 1;
            shell->y += frame->offset->y + 1;
        }
        shell->angle = 125.1;
        const double m = OrbG::random->float_(3, 10);
        const double s = OrbG::random->float_(1, 2);
        shell->velocity->set_x(20 * s);
        shell->drag->set_x(s * m);
        shell->angularVelocity = 100;
        // Makes the spin end together with the slide. The speed 20s under drag s*m lasts 20/m
        // seconds, and this works out as 5m, which stops a spin of 100 in the same 20/m: 4 seconds
        // for m = 5. Both x values must be set before this line.
        shell->angularDrag = shell->drag->x / shell->velocity->x * 100;
        shell->animation->play("idle");
        shell->animation->callback = rt::Value();
    });
    casingGroup->add(casing.get());
}

// The props drop to near black, turn a shade lighter after 1/24 s and then fade to white, which is
// no tint, over 1.4 s. Each sprite has its own timer, whose callback keeps the sprite alive.
void HarborStreets::darkenStageProps() {
    for (const rt::Value& entry : darkenable->items) {
        const rt::Ref<OrbSprite> sprite(entry.as<OrbSprite>());
        if (!sprite) continue;
        sprite->set_color(0xFF111111);
        rt::make<OrbTimer>()->start(1.0 / 24, StageKit::callback("brighten", [sprite] {
            sprite->set_color(0xFF222222);
            OrbTween::color(sprite, 1.4, int32_t(0xFF222222), int32_t(0xFFFFFFFF));
        }));
    }
}

void HarborStreets::showViraFade() {
    if (ClientPrefs::data->lowQuality || !viraFade) return;
    const rt::Ref<Character> bf = get_boyfriend();
    if (!bf) return;
    viraFade->setPosition(bf->x, bf->y);
    // The frame belongs to this frame collection, so the collection has to be set first.
    viraFade->set_frames(bf->get_frames());
    viraFade->set_frame(bf->get_frame());
    viraFade->set_alpha(0.3);
    // An earlier fade may have left the scale anywhere up to 1.3, so it is reset before the hitbox
    // is measured.
    viraFade->scale->set(1, 1);
    viraFade->updateHitbox();
    viraFade->set_visible(true);
    // An earlier fade still running would go on writing scale and alpha, and its end would hide
    // this one. The scale is a tween target of its own, hence two calls.
    OrbTween::cancelTweensOf(rt::Value(viraFade->scale));
    OrbTween::cancelTweensOf(rt::Value(viraFade));
    auto grown = rt::make<rt::Record>();
    grown->set("x", 1.3);
    grown->set("y", 1.3);
    OrbTween::tween(rt::Value(viraFade->scale), rt::Value(grown), 0.4);
    const rt::Ref<OrbSprite> fade = viraFade;
    StageKit::tweenTo(rt::Value(viraFade), "alpha", 0, 0.4, nullptr, 0,
                      StageKit::callback("fadeDone", [fade] { fade->set_visible(false); }));
}
