// The street stage's story-mode cutscenes: before "deduvez" a video and then ten seconds acted
// by the stage's own characters, props and camera, ending in the countdown; after "scorch" a
// video over a hidden game.

#include "backend/Paths.h"
#include "objects/Character.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/math/OrbRandom.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/tweens/OrbEase.h"
#include "orb/tweens/OrbTween.h"
#include "orb/util/OrbTimerManager.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "states/stages/HarborStreets.h"
#include "states/stages/StageKit.h"
#include "states/stages/StreetKit.h"

namespace {

// The character's finish callback that makes it dance again after one of `anims`.
rt::Value danceAgainAfter(Character* character, std::vector<std::string> anims) {
    // Captures a plain pointer on purpose: the callback is stored in the character's own
    // animation, so a counted reference would form a cycle and keep the character alive for ever.
    return rt::Value(rt::makeFunction("danceAgain", 1, [character, anims](std::span<const rt::Value> args) {
        const std::string finished = args.empty() ? std::string() : args[0].toString();
        // Other animations end without a new dance, so an acted pose such as "kickCan" is not cut
        // short by a return to idle.
        for (const std::string& anim : anims)
            if (finished == anim) character->dance();
        return rt::Value();
    }));
}

// Restarts the animation even if it is already playing. A missing character is skipped, so the
// timed events need no checks of their own.
void playForced(const rt::Ref<Character>& character, const char* anim) {
    if (character) character->playAnim(anim, true);
}

void clearFinish(const rt::Ref<Character>& character) {
    if (character) character->animation->finishCallback = rt::Value();
}

// Accepts null, since the prop sounds exist only if precache prepared them.
void restart(const rt::Ref<OrbSound>& sound) {
    if (sound) sound->play(true);
}

// Tweens the game camera's scroll x to the follow point's x plus `extra`, centred on screen.
void scrollTo(double extra, double duration, const char* ease, const rt::Value& onComplete = {}) {
    const rt::Value follow = StreetKit::hostGet("camFollow");
    // Worked out once, at the call: with the follow point at 900, an extra of 180 and a width of
    // 1280, the scroll goes to 440. Later moves of the follow point do not change a running tween.
    const double x = rt::getProperty(follow, "x").toFloat() + extra - OrbG::width * 0.5;
    StageKit::tweenTo(rt::Value(OrbG::camera->scroll), "x", x, duration, ease, 0, onComplete);
}

rt::Ref<OrbSound> cutsceneSound(const rt::Value& source, double volume) {
    auto sound = rt::make<OrbSound>();
    sound->loadEmbedded(source);
    sound->set_volume(volume);
    // The sound is listed with the game's other sounds but not started; the caller plays it when
    // its moment comes.
    OrbG::sound->list->add(sound.get());
    return sound;
}

}  // namespace

// Runs in two passes. The first, with a name, starts the video and returns; when the video ends or
// is skipped, the continuation sets videoEnded and calls this again without a name, which leads to
// the acted scene.
void HarborStreets::videoCutscene(const std::optional<std::string>& videoName) {
    set_inCutscene(true);
    if (!videoEnded && videoName) {
        // The host is asked by name whether it can play videos; if not, this is treated like a
        // video that did not start.
        const rt::Value video = rt::hasField(get_game(), "startVideo")
                                    ? StreetKit::hostCall("startVideo", {rt::Value(*videoName)})
                                    : rt::Value();
        if (video.isNull()) {
            // No video to wait for: the play state has already gone on with the song.
            videoEnded = true;
            return;
        }
        const rt::Ref<HarborStreets> self(this);
        const rt::Value continuation = StageKit::callback("videoDone", [self] {
            self->videoEnded = true;
            StreetKit::hostSet("videoCutscene", rt::Value());
            self->videoCutscene();
        });
        // Finishing and skipping share one continuation, so both lead into the acted scene.
        rt::setField(video, "finishCallback", continuation);
        rt::setField(video, "onSkip", continuation);
        return;
    }
    if (get_isStoryMode() && get_songName().toString() == "deduvez") deduvezCutscene();
}

void HarborStreets::deduvezCutscene() {
    moveCamera(false);
    // The follow point is shifted before the camera snaps, so the scene opens on the shifted view
    // without a glide.
    if (const rt::Ref<OrbObject> follow = get_camFollow()) follow->x += 250;
    OrbG::camera->snapToTarget();
    OrbG::camera->set_zoom(1.3);
    if (spraycan) spraycan->cutscene = true;

    // The cutscene runner is found by name; a build without it goes straight to the countdown.
    const rt::ClassInfo* runner = rt::ClassInfo::byName("cutscenes.CutsceneHandler");
    const rt::Value handler = runner ? runner->construct({}) : rt::Value();
    cutsceneHandler = handler;
    if (!handler.isNull()) rt::setField(handler, "endTime", 10.0);

    // Looped, so it runs until cutsceneFinished stops it. It is created here but starts with the
    // event at 0.7 seconds.
    const rt::Value music = rt::Value(cutsceneSound(rt::Value(Paths::music("deduvezCanCutscene")), 1));
    rt::setProperty(music, "looped", true);
    const rt::Ref<OrbSound> deduvezLaugh = cutsceneSound(rt::Value(Paths::sound("cutscene/deduvez_laugh")), 0.6);
    const rt::Ref<OrbSound> vedoLaugh = cutsceneSound(rt::Value(Paths::sound("cutscene/vedo_laugh")), 0.6);
    // Hidden for the whole scene; cutsceneFinished brings it back.
    if (const rt::Ref<OrbCamera> hud = get_camHUD()) hud->set_alpha(0);

    const rt::Ref<Character> gf = get_gf(), dad = get_dad(), bf = get_boyfriend();
    if (gf) {
        gf->animation->finishCallback = danceAgainAfter(gf.get(), {"danceLeft", "danceRight"});
        gf->dance();
    }
    if (dad) {
        dad->animation->finishCallback = danceAgainAfter(dad.get(), {"idle"});
        dad->dance();
    }
    playForced(bf, "intro1");

    const rt::Ref<HarborStreets> self(this);
    // Schedules an action on the runner, or drops it if there is no runner. The actions run after
    // this method has returned, so they must capture by value; only this helper, used within the
    // method, may capture by reference.
    const auto at = [&](double time, std::function<void()> action) {
        if (!handler.isNull())
            rt::callMethod(handler, "timer", std::vector<rt::Value>{rt::Value(time), StageKit::callback("cutsceneEvent", std::move(action))});
    };
    at(0.7, [music] { rt::callMethod(music, "play", {}); });
    at(2, [self] {
        self->moveCamera(true);
        const rt::Ref<OrbObject> follow = self->get_camFollow();
        if (follow) follow->x += 100;
        auto target = rt::make<rt::Record>();
        // With the follow point at 500, the line above moves it to 600, and at a width of 1280 the
        // scroll target is 600 + 100 - 640 = 60. One tween moves x and y together, and it ends at
        // 4.5 seconds, before the next event at 5.
        target->set("x", (follow ? follow->x : 0.0) + 100 - OrbG::width * 0.5);
        target->set("y", (follow ? follow->y : 0.0) - OrbG::height * 0.5);
        auto options = rt::make<rt::Record>();
        options->set("ease", OrbEase::byName("quadInOut"));
        OrbTween::tween(rt::Value(OrbG::camera->scroll), rt::Value(target), 2.5, rt::Value(options));
        StageKit::tweenTo(rt::Value(OrbG::camera), "zoom", 0.66, 2.5, "quadInOut");
    });
    at(5, [self, dad] {
        playForced(dad, "lightCan");
        restart(self->lightCanSnd);
    });
    at(6, [self, bf] {
        playForced(bf, "cock");
        scrollTo(180, 0.4, "backOut");
        restart(self->gunPrepSnd);
    });
    // The casing flies out about a sixth of a second after the cocking animation starts.
    at(6.166, [self] { self->createCasing(); });
    at(6.4, [self, dad] {
        playForced(dad, "kickCan");
        if (self->spraycan) self->spraycan->playCanStart();
        restart(self->kickCanSnd);
    });
    at(6.8, [self, dad] {
        playForced(dad, "kneeCan");
        restart(self->kneeCanSnd);
    });
    // The shot comes 0.3 seconds after the knee kick, so these times have to move together if the
    // can's flight changes.
    at(7.1, [self, bf] {
        playForced(bf, "intro2");
        if (bf) bf->specialAnim = true;
        StageKit::playSound("shots/shot" + std::to_string(OrbG::random->int_(1, 4)));
        // Lasts until 9.6 seconds, so it is over before the scene ends at 10 and cutsceneFinished
        // starts its own tween of the same value.
        scrollTo(100, 2.5, "quadInOut");
        if (self->spraycan) self->spraycan->playCanShot();
        // The street darkens a 24th of a second after the shot, not in the same instant.
        rt::make<OrbTimer>()->start(1.0 / 24, StageKit::callback("darken", [self] { self->darkenStageProps(); }));
    });
    at(7.9, [dad, deduvezLaugh] {
        clearFinish(dad);
        playForced(dad, "laughCutscene");
        restart(deduvezLaugh);
    });
    at(8.2, [gf, vedoLaugh] {
        clearFinish(gf);
        playForced(gf, "laughCutscene");
        restart(vedoLaugh);
    });
    // Without a runner no event was scheduled, so the scene is closed at once: the HUD returns and
    // the countdown starts.
    if (handler.isNull()) {
        cutsceneFinished(music);
    } else {
        rt::setField(handler, "finishCallback", StageKit::callback("cutsceneEnd", [self, music] {
            self->cutsceneFinished(music);
        }));
        rt::setField(handler, "skipCallback", StageKit::callback("cutsceneSkip", [self, music] {
            self->cutsceneSkipped(music);
        }));
    }
    OrbG::camera->fade(0xFF000000, 2, true, rt::Value(), true);
}

// The common end of the scene, for a normal finish, a skip or a missing runner. The countdown
// comes last, once the cutscene flag, the can and the HUD are back in their playing state.
void HarborStreets::cutsceneFinished(const rt::Value& music) {
    rt::callMethod(music, "stop", {});
    // Keeps the camera from following its target while the scroll tween moves it; the tween's end
    // sets the speed back to 1.
    StreetKit::hostSet("cameraSpeed", 0.0);
    StageKit::tweenTo(rt::Value(OrbG::camera), "zoom", 0.77, 2, "sineInOut");
    scrollTo(180, 2, "sineInOut", StageKit::callback("cameraFree", [] { StreetKit::hostSet("cameraSpeed", 1.0); }));
    set_inCutscene(false);
    // The can is switched off and hidden, not removed, so that the song's can notes can use it
    // again.
    if (spraycan) {
        spraycan->cutscene = false;
        spraycan->set_active(false);
        spraycan->set_visible(false);
    }
    if (const rt::Ref<OrbCamera> hud = get_camHUD()) hud->set_alpha(1);
    startCountdown();
}

void HarborStreets::cutsceneSkipped(const rt::Value& music) {
    // Does the normal ending first; the rest of the method replaces its slow camera move with an
    // immediate one.
    cutsceneFinished(music);
    const rt::Ref<Character> gf = get_gf(), dad = get_dad(), bf = get_boyfriend();
    for (const rt::Ref<Character>& character : {dad, gf, bf})
        if (character) character->dance();
    clearFinish(dad);
    clearFinish(gf);
    moveCameraSection();
    // Must be set by hand: the tween that would restore the speed is cancelled below, so its
    // completion callback does not run.
    StreetKit::hostSet("cameraSpeed", 1.0);
    OrbTween::cancelTweensOf(rt::Value(OrbG::camera));
    OrbTween::cancelTweensOf(rt::Value(OrbG::camera->scroll));
    const rt::Ref<OrbObject> follow = get_camFollow();
    // Placed after the cancelled tweens, which would otherwise overwrite it, and after
    // moveCameraSection, which chooses the target. A follow point of (900, 600) on a 1280 by 720
    // screen gives a scroll of (260, 240).
    OrbG::camera->scroll->set((follow ? follow->x : 0.0) - OrbG::width * 0.5,
                              (follow ? follow->y : 0.0) - OrbG::height * 0.5);
    OrbG::camera->set_zoom(get_defaultCamZoom());
}

