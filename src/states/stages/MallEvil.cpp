/*
 * Builds a three-piece backdrop and, for one song in story mode, replaces the normal start with a
 * timed cutscene. The cutscene owns the start of the song: the countdown begins only when the
 * chain of black fade, timer and camera zoom has run to its end.
 */
#include "states/stages/MallEvil.h"

#include "objects/BGSprite.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "states/PlayState.h"
#include "states/stages/StageKit.h"

void MallEvil::create() {
    add(StageKit::scaledStill("christmas/evilBG", -400, -500, 0.2, 0.8));
    add(rt::make<BGSprite>(std::string("christmas/evilTree"), 300, -300, 0.2, 0.2));
    add(rt::make<BGSprite>(std::string("christmas/evilSnow"), -200, 700));
    setDefaultGF("gf-christmas");
    const rt::Value song = get_songName();
    // The name is compared in its hyphenated lower-case form, and a song name that is not a string
    // leaves the normal start in place.
    if (PlayState::isStoryMode && !PlayState::seenCutscene && song.isString() && song.toString() == "frost-nightmare")
        setStartCallback(StageKit::callback("frostNightmareCutscene",
                                            [self = rt::Ref<MallEvil>(this)] { self->frostNightmareCutscene(); }));
}

void MallEvil::frostNightmareCutscene() {
    if (const auto hud = get_camHUD()) hud->set_visible(false);
    set_inCutscene(true);
    StageKit::playSound("Lights_Turn_On");
    OrbCamera& camera = *OrbG::camera;
    camera.set_zoom(1.5);
    // Half the view is subtracted to centre the camera on (400, -2050): a 1280 by 720 view scrolls
    // to (-240, -2410).
    camera.scroll->set(400 - camera.width / 2.0, -2050 - camera.height / 2.0);

    auto black = rt::make<OrbSprite>();
    black->makeGraphic(OrbG::width * 2, OrbG::height * 2, 0xFF000000);
    black->scrollFactor->set(0, 0);
    add(black);
    const rt::Ref<MallEvil> self(this);
    StageKit::tweenTo(rt::Value(black), "alpha", 0, 0.7, "linear", 0,
                      StageKit::callback("lightsOn", [self, black] { self->remove(black); }));
    // Fires 0.1 seconds after the 0.7-second fade is due to end, so the HUD returns and the zoom
    // starts once the black is gone. The callbacks hold the stage by reference until the countdown
    // has been started.
    rt::make<OrbTimer>()->start(0.8, StageKit::callback("zoomOut", [self] {
        if (const auto hud = self->get_camHUD()) hud->set_visible(true);
        StageKit::tweenTo(rt::Value(OrbG::camera), "zoom", self->get_defaultCamZoom(), 2.5, "quadInOut", 0,
                          StageKit::callback("countdown", [self] { self->startCountdown(); }));
    }));
}

RT_REFLECT(MallEvil, "states.stages.MallEvil", BaseStage) {
    using C = MallEvil;
    r.construct([](rt::Args) { return BaseStage::build<C>(); });
    r.method("create", &C::create);
    r.method("frostNightmareCutscene", &C::frostNightmareCutscene);
}
