/*
 * Builds a haunted-house backdrop and strikes it with lightning on random beats. `create` picks
 * the background and, for one story-mode song, hands the song's start to `phantomCutscene`;
 * `createPost` lays a transparent white sheet for strikes to flash. `beatHit` decides when to
 * strike, and `lightningStrikeShit` carries the strike out and records its beat and the next gap,
 * which `beatHit` reads back. The cutscene uses a white sprite of its own and hands over to the
 * song with `startCountdown`.
 */
#include "states/stages/Spooky.h"

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "objects/BGSprite.h"
#include "objects/Character.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/math/OrbRandom.h"
#include "orb/animation/OrbAnimationController.h"
#include "states/PlayState.h"
#include "states/stages/StageKit.h"

namespace {

// Names the animation both in the sprite's list in `create` and in the strike's `play` call, so
// the two can't drift apart.
constexpr const char* kStrike = "mansion bg lightning strike";

void thunder() { StageKit::playSound("thunder_" + std::to_string(OrbG::random->int_(1, 2))); }

}  // namespace

void Spooky::create() {
    if (!ClientPrefs::data->lowQuality)
        halloweenBG = rt::make<BGSprite>(std::string("halloween_bg"), -200, -100, 1, 1,
                                         std::vector<std::string>{"mansion bg0", kStrike});
    else
        halloweenBG = rt::make<BGSprite>(std::string("halloween_bg_low"), -200, -100);
    add(halloweenBG);
    Paths::sound("thunder_1");
    Paths::sound("thunder_2");
    const rt::Value song = get_songName();
    // The type test comes before the text comparison, so a song name that isn't a string just
    // skips the cutscene.
    if (PlayState::isStoryMode && !PlayState::seenCutscene && song.isString() && song.toString() == "phantom")
        setStartCallback(StageKit::callback("phantomCutscene", [self = rt::Ref<Spooky>(this)] { self->phantomCutscene(); }));
}

void Spooky::createPost() {
    halloweenWhite = StageKit::cover(-800, -400, 0xFFFFFFFF);
    halloweenWhite->set_alpha(0);
    // Additive blending brightens the picture underneath instead of covering it, so the stage
    // still shows through the flash.
    halloweenWhite->set_blend(platform::BlendMode::ADD);
    add(halloweenWhite);
}

void Spooky::beatHit() {
    // The roll is drawn on every beat, whether or not the beat may strike.
    const bool chance = OrbG::random->float_(0, 100) < 10;
    // The gap must be exceeded, not just reached: with the starting values 0 and 8 the first beat
    // that can strike is 9, and after a strike on beat 40 with an offset of 12 it is 53.
    if (chance && curBeat > lightningStrikeBeat + lightningOffset) lightningStrikeShit();
}

void Spooky::lightningStrikeShit() {
    thunder();
    // The low-quality background was built without a strike animation, so nothing is played on it.
    if (!ClientPrefs::data->lowQuality && halloweenBG) halloweenBG->animation->play(std::string(kStrike));
    lightningStrikeBeat = curBeat;
    lightningOffset = OrbG::random->int_(8, 24);

    StageKit::playOn(StageKit::hostCharacter("boyfriend"), "scared", true);
    StageKit::playOn(StageKit::hostCharacter("dad"), "scared", true);
    StageKit::playOn(StageKit::hostCharacter("gf"), "scared", true);

    if (ClientPrefs::data->camZooms) {
        const auto camHUD = get_camHUD();
        OrbG::camera->set_zoom(OrbG::camera->zoom + 0.015);
        if (camHUD) camHUD->set_zoom(camHUD->zoom + 0.03);
        const rt::Value zooming = get_game().isNull() ? rt::Value() : rt::getProperty(get_game(), rt::Name("camZooming"));
        // The tweens back to the resting zoom start here unless the host's `camZooming` is a true
        // boolean; no host, or a value of another type, counts as false.
        if (!(zooming.isBool() && zooming.rawBool())) {
            StageKit::tweenTo(rt::Value(OrbG::camera), "zoom", get_defaultCamZoom(), 0.5);
            if (camHUD) StageKit::tweenTo(rt::Value(camHUD), "zoom", 1, 0.5);
        }
    }
    if (ClientPrefs::data->flashing && halloweenWhite) {
        halloweenWhite->set_alpha(0.4);
        StageKit::tweenTo(rt::Value(halloweenWhite), "alpha", 0.5, 0.075);
        // Two tweens share the alpha: the first rises from 0.4 to 0.5 in 0.075 s, the second waits
        // until 0.15 s and then fades to 0, so the flash is gone 0.4 s after the strike.
        StageKit::tweenTo(rt::Value(halloweenWhite), "alpha", 0, 0.25, nullptr, 0.15);
    }
}

void Spooky::phantomCutscene() {
    set_inCutscene(true);
    const auto camHUD = get_camHUD();
    if (camHUD) camHUD->set_visible(false);
    if (const auto dad = StageKit::hostCharacter("dad")) {
        const auto middle = dad->getMidpoint();
        middle->set(middle->x + 150, middle->y - 100);
        OrbG::camera->focusOn(middle);
    }
    thunder();
    // Unlike in a strike, the animation is asked for without checking that the character has it.
    StageKit::playOn(StageKit::hostCharacter("gf"), "scared", false);
    StageKit::playOn(StageKit::hostCharacter("boyfriend"), "scared", false);

    auto white = rt::make<OrbSprite>();
    white->makeGraphic(OrbG::width * 2, OrbG::height * 2, 0xFFFFFFFF);
    white->scrollFactor->set(0, 0);
    white->set_blend(platform::BlendMode::ADD);
    add(white);
    const rt::Ref<OrbSprite> flash = white;
    // The fade waits 0.1 s and lasts 1 s. Its end is what brings the HUD back and starts the
    // countdown in this scene, so the song waits about 1.1 s and depends on this callback running.
    StageKit::tweenTo(rt::Value(white), "alpha", 0, 1, "linear", 0.1, StageKit::callback("phantomEnd", [self = rt::Ref<Spooky>(this), flash] {
        self->remove(flash);
        flash->destroy();
        if (const auto hud = self->get_camHUD()) hud->set_visible(true);
        self->startCountdown();
    }));
}

RT_REFLECT(Spooky, "states.stages.Spooky", BaseStage) {
    using C = Spooky;
    r.construct([](rt::Args) { return BaseStage::build<C>(); });
    r.field("halloweenBG", &C::halloweenBG);
    r.field("halloweenWhite", &C::halloweenWhite);
    r.field("lightningStrikeBeat", &C::lightningStrikeBeat);
    r.field("lightningOffset", &C::lightningOffset);
    r.method("create", &C::create);
    r.method("createPost", &C::createPost);
    r.method("beatHit", &C::beatHit);
    r.method("lightningStrikeShit", &C::lightningStrikeShit);
    r.method("phantomCutscene", &C::phantomCutscene);
}
