/*
 * Builds the street in layers, prepares only the props the chart or the intro needs, and keeps
 * rain, girlfriend and traffic going while the song plays. Scenery goes through addScenery, which
 * also lists it for darkening. createPost gathers the chart's note types first, and precache reads
 * them to decide which sprites and sounds to make. After that update drives the rain and the
 * girlfriend's state, beatHit drives her blinking and the cars, and two callbacks on her animation
 * feed the same state machine.
 */
#include "states/stages/HarborStreets.h"

#include <algorithm>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Paths.h"
#include "objects/Character.h"
#include "objects/Note.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/math/OrbMath.h"
#include "orb/math/OrbRandom.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/tweens/OrbTweenManager.h"
#include "platform/filters/ShaderFilter.h"
#include "runtime/Function.h"
#include "states/PlayState.h"
#include "states/stages/StageKit.h"
#include "states/stages/StreetKit.h"

namespace {

rt::Ref<BGSprite> still(const char* image, double x, double y, double scrollX, double scrollY) {
    return rt::make<BGSprite>(std::string(image), x, y, scrollX, scrollY);
}

// A light map: added to the colours beneath it and held at 0.6 alpha, so that it brightens the
// lamps without washing them out.
rt::Ref<BGSprite> glow(const char* image, double x, double y, double scrollX) {
    auto sprite = still(image, x, y, scrollX, 1);
    sprite->set_blend(platform::BlendMode::ADD);
    sprite->set_alpha(0.6);
    return sprite;
}

rt::Ref<BGSprite> animated(const char* image, double x, double y, std::vector<std::string> animations) {
    return rt::make<BGSprite>(std::string(image), x, y, 0.9, 1, std::move(animations), false);
}

}  // namespace

// Adds the sprite and records it, so the order of calls is both the drawing order and the order of
// `darkenable`. Scenery added with plain add would stay bright when a shot darkens the street.
void HarborStreets::addScenery(const rt::Ref<OrbSprite>& sprite) {
    add(sprite);
    darkenable->push(rt::Value(sprite));
}

void HarborStreets::create() {
    const bool low = ClientPrefs::data->lowQuality;
    if (!low) {
        if (const rt::Ref<OrbGraphic> sky = Paths::image("harborStreets/harborSkybox")) {
            // Repeats sideways only; the extra 400 and the repetition let update shift it without
            // end.
            scrollingSky = rt::make<OrbTiledSprite>(rt::Value(sky), sky->width + 400, sky->height, true, false);
            scrollingSky->set_antialiasing(ClientPrefs::data->antialiasing);
            scrollingSky->setPosition(-650, -375);
            scrollingSky->scrollFactor->set(0.1, 0.1);
            scrollingSky->scale->set(0.65, 0.65);
            addScenery(scrollingSky);
        }
        addScenery(still("harborStreets/harborSkyline", -545, -273, 0.2, 0.2));
        addScenery(still("harborStreets/harborForegroundCity", 625, 94, 0.3, 0.3));
    }
    addScenery(still("harborStreets/harborConstruction", 1800, 364, 0.7, 1));
    addScenery(still("harborStreets/harborHighwayLights", 284, 305, 1, 1));
    // Same position and scroll factors as the lights themselves, so the glow stays on the lamps as
    // the camera moves.
    if (!low) addScenery(glow("harborStreets/harborHighwayLights_lightmap", 284, 305, 1));
    addScenery(still("harborStreets/harborHighway", 139, 209, 1, 1));
    if (!low) {
        addScenery(still("harborStreets/harborSmog", -6, 245, 0.8, 1));
        const std::vector<std::string> cars{"car1", "car2", "car3", "car4"};
        harborCars = animated("harborStreets/harborCars", 1200, 818, cars);
        addScenery(harborCars);
        harborCars2 = animated("harborStreets/harborCars", 1200, 818, cars);
        // The second car sprite shares the first one's images and start position, and is mirrored
        // to face the other way.
        harborCars2->set_flipX(true);
        addScenery(harborCars2);
        harborTraffic = animated("harborStreets/harborTraffic", 1840, 608, {"redtogreen", "greentored"});
        addScenery(harborTraffic);
        // Uses the 0.9 horizontal scroll factor that `animated` gives the traffic light, so that
        // the two do not drift apart.
        addScenery(glow("harborStreets/harborTraffic_lightmap", 1840, 608, 0.9));
        makeTripOptions();
        // Each car turns and follows its path; a stopped car's next trip starts as its last ends.
        if (OrbTween::globalManager) OrbTween::globalManager->reservePathTweens(4);
    }
    // Added after the cars and the traffic light, so they pass behind it.
    addScenery(still("harborStreets/harborForeground", 88, 317, 1, 1));
    if (!low) {
        viraFade = rt::make<OrbSprite>(0, 0);
        viraFade->set_antialiasing(ClientPrefs::data->antialiasing);
        viraFade->set_alpha(0);
        // Hidden until an after-image shows: a sprite without a graphic costs a draw each frame.
        viraFade->set_visible(false);
        addScenery(viraFade);
    }

    const rt::Ref<OrbTypedSpriteGroup> gfGroup = get_gfGroup();
    duzo = rt::make<DUzoSpeaker>(gfGroup ? gfGroup->x : 0.0, (gfGroup ? gfGroup->y : 0.0) + 550);
    // Passing true sets the eye to its place at once; the later calls from sectionHit let it move.
    updateDUzoEye(true);
    add(duzo);

    if (ClientPrefs::data->shaders) setupRainShader();

    StreetKit::gameOverDefaults("zrk_loss_sfx-vira", "gameOver-vira", "gameOverEnd-vira", "vira-dead");
    setDefaultGF("vedo");

    // What follows only installs story-mode cutscenes, so anything else the stage needs in every
    // mode must go above this line.
    if (!get_isStoryMode()) return;
    const std::string song = get_songName().toString();
    const rt::Ref<HarborStreets> self(this);
    // The intro is skipped once seen, while the ending after "scorch" has no such condition.
    if (song == "deduvez" && !get_seenCutscene()) {
        setStartCallback(StageKit::callback("deduvezIntro", [self] { self->videoCutscene("deduvezCutscene"); }));
    } else if (song == "scorch") {
        setEndCallback(StageKit::callback("scorchEnding", [self] { StreetKit::endSongWithVideo(*self, "scorchCutscene"); }));
    }
}

void HarborStreets::createPost() {
    if (const rt::Ref<rt::Array> notes = get_unspawnNotes()) {
        for (const rt::Value& entry : notes->items) {
            Note* note = entry.as<Note>();
            if (!note) continue;
            // An empty optional compares unequal to the string, so this test can come before the
            // check for a missing type.
            if (note->noteType == "weekend-1-firegun") note->blockHit = true;
            if (!note->noteType) continue;
            const rt::Value type(*note->noteType);
            // Keeps the list free of duplicates: types A, B, A give A, B. precache then looks at
            // each type once.
            if (std::find(noteTypes->items.begin(), noteTypes->items.end(), type) == noteTypes->items.end())
                noteTypes->push(type);
        }
    }
    // The order of these three lines matters. precache may build the can, which takes its position
    // from the pile, so the pile must exist first; and the pile is added last, so that it is drawn
    // over the can.
    spraycanPile = still("SpraycanPile", 920, 1045, 1, 1);
    precache();
    addScenery(spraycanPile);

    if (const rt::Ref<Character> gf = get_gf()) {
        const rt::Ref<HarborStreets> self(this);
        // Runs as her animation changes frame, with the animation's name and the frame number as
        // the first two arguments. While she is about to raise the knife, frame 14 of "danceLeft"
        // counts as the end of the dance, so the change of state need not wait for the next
        // update.
        gf->animation->callback = rt::Value(
            rt::makeFunction("vedoFrame", 3, [self](std::span<const rt::Value> args) {
                if (self->currentVedoState == VedoState::STATE_PRE_RAISE && args.size() >= 2 &&
                    args[0].toString() == "danceLeft" && args[1].toFloat() >= 14) {
                    self->animationFinished = true;
                    self->transitionState();
                }
                return rt::Value();
            }));
    }
}

void HarborStreets::prepareSpraycan() {
    // Both the note types and the intro can ask for the can, so a second request within one
    // precache must do nothing.
    if (spraycanReady_) return;
    // With the pile at (920, 1045) the can starts at (1450, 805).
    spraycan = rt::make<SpraycanAtlasSprite>(spraycanPile->x + 530, spraycanPile->y - 240);
    add(spraycan);
    lightCanSnd = StreetKit::keptSound("Deduvez_Lighter");
    kickCanSnd = StreetKit::keptSound("Kick_Can_UP");
    kneeCanSnd = StreetKit::keptSound("Kick_Can_FORWARD");
    spraycanReady_ = true;
}

void HarborStreets::prepareGun() {
    if (gunReady_) return;
    // Low quality leaves the casing frames and group null, but the gun's sound is loaded either
    // way.
    if (!ClientPrefs::data->lowQuality) {
        casingFrames = Paths::getSparrowAtlas("ViraBullet");
        casingGroup = rt::make<OrbTypedSpriteGroup>(0, 0);
        add(casingGroup);
    }
    gunPrepSnd = StreetKit::keptSound("Gun_Prep");
    gunReady_ = true;
}

void HarborStreets::precache() {
    // Clears the flags that keep the two prepare methods from running twice within this call.
    spraycanReady_ = gunReady_ = false;
    for (const rt::Value& type : noteTypes->items) {
        const std::string name = type.toString();
        if (name == "weekend-1-kickcan") prepareSpraycan();
        else if (name == "weekend-1-cockgun") prepareGun();
        else if (name == "weekend-1-firegun") bonkSnd = StreetKit::keptSound("Vira_Bonk");
    }
    // The acted intro throws the can and fires the gun even if the chart has no such notes, so
    // both are prepared for it. The condition matches the one in create that installs the intro.
    if (get_isStoryMode() && !get_seenCutscene() && get_songName().toString() == "deduvez") {
        prepareSpraycan();
        prepareGun();
    }
    // Loads shots 1 to 4, the same range the cutscene picks from at random.
    for (int32_t i = 1; i <= 4; ++i) Paths::sound("shots/shot" + std::to_string(i));
}

void HarborStreets::setupRainShader() {
    rainShader = rt::make<RainShader>();
    rainShader->set_scale(OrbG::height / 200.0);
    // Sets the intensities at the start and end of the song. A song not named here keeps both at
    // 0.
    const std::string song = get_songName().toString();
    if (song == "scorch") {
        rainShaderStartIntensity = 0.2;
        rainShaderEndIntensity = 0.4;
    } else if (song == "deduvez") {
        rainShaderStartIntensity = 0;
        rainShaderEndIntensity = 0.1;
    } else if (song == "glow-up") {
        rainShaderStartIntensity = 0.1;
        rainShaderEndIntensity = 0.2;
    }
    rainShader->set_intensity(rainShaderStartIntensity);
    StreetKit::rainOnCamera(rainShader);
}

void HarborStreets::update(double elapsed) {
    if (scrollingSky) scrollingSky->set_scrollX(scrollingSky->scrollX - elapsed * 22);
    if (rainShader) {
        // Without music, or before its length is known, the rain stays at its start.
        const double length = OrbG::sound->music ? OrbG::sound->music->get_length() : 0.0;
        // Grows in a straight line with the song's position. For "scorch", 30 seconds into a 120
        // second song gives 0.2 + 0.25 * 0.2 = 0.25.
        rainShader->set_intensity(length > 0 ? OrbMath::remapToRange(Conductor::songPosition, 0, length,
                                                                     rainShaderStartIntensity, rainShaderEndIntensity)
                                             : rainShaderStartIntensity);
        rainShader->updateViewInfo(OrbG::width, OrbG::height, OrbG::camera);
        rainShader->update(elapsed);
    }
    const rt::Ref<Character> gf = get_gf();
    // Waits for the countdown, so the state machine does not disturb the animations the intro
    // plays on her.
    if (gf && StreetKit::hostFlag("startedCountdown")) {
        // Refreshed right before transitionState, which goes by this flag; the frame callback from
        // createPost sets it in the same way.
        animationFinished = gf->isAnimationFinished();
        transitionState();
    }
}

void HarborStreets::startSong() {
    if (duzo) duzo->set_snd(OrbG::sound->music);
    if (const rt::Ref<Character> gf = get_gf()) {
        const rt::Ref<HarborStreets> self(this);
        // Replaces whatever finish callback she had, including the one the intro uses to keep her
        // dancing, so it is installed only when the song starts.
        gf->animation->finishCallback =
            rt::Value(rt::makeFunction("onVedoAnimationFinished", 1, [self](std::span<const rt::Value> args) {
                self->onVedoAnimationFinished(args.empty() ? std::string() : args[0].toString());
                return rt::Value();
            }));
    }
}

void HarborStreets::beatHit() {
    if (currentVedoState == VedoState::STATE_READY) {
        // Counts beats only while the knife is raised. From 3, three beats bring it to 0 and the
        // fourth plays the blink, so a drawn delay of 3 to 7 puts blinks 4 to 8 beats apart.
        if (blinkCountdown == 0) {
            if (const rt::Ref<Character> gf = get_gf()) gf->playAnim("idleKnife", false);
            blinkCountdown = OrbG::random->int_(MIN_BLINK_DELAY, MAX_BLINK_DELAY);
        } else {
            --blinkCountdown;
        }
    }
    // Low quality has no cars or traffic light to move.
    if (!ClientPrefs::data->lowQuality) traffic();
}

void HarborStreets::sectionHit() { updateDUzoEye(false); }

HarborStreets::~HarborStreets() {
    // The link holds a plain pointer and can outlive the stage through the trip functions, so it
    // is cleared here; otherwise a late trip end would reach a destroyed stage. The link may be
    // null, as low quality makes no trips.
    if (tripLink_) tripLink_->stage = nullptr;
}

void HarborStreets::destroy() {
    // Cancelled before the base class tears down, so that the flicker does not tick on sprites
    // being destroyed. Dropping the reference also releases the timer.
    if (viraFlicker) viraFlicker->cancel();
    viraFlicker = nullptr;
    BaseStage::destroy();
}

RT_REFLECT(HarborStreets, "states.stages.HarborStreets", BaseStage) {
    using C = HarborStreets;
    r.construct([](rt::Args) { return BaseStage::build<C>(); });
    r.field("MIN_BLINK_DELAY", &C::MIN_BLINK_DELAY);
    r.field("MAX_BLINK_DELAY", &C::MAX_BLINK_DELAY);
    r.field("VULTURE_THRESHOLD", &C::VULTURE_THRESHOLD);
    r.field("blinkCountdown", &C::blinkCountdown);
    r.field("rainShader", &C::rainShader);
    r.field("rainShaderStartIntensity", &C::rainShaderStartIntensity);
    r.field("rainShaderEndIntensity", &C::rainShaderEndIntensity);
    r.field("scrollingSky", &C::scrollingSky);
    r.field("harborTraffic", &C::harborTraffic);
    r.field("harborCars", &C::harborCars);
    r.field("harborCars2", &C::harborCars2);
    r.field("viraFade", &C::viraFade);
    r.field("spraycan", &C::spraycan);
    r.field("spraycanPile", &C::spraycanPile);
    r.field("darkenable", &C::darkenable);
    r.field("duzo", &C::duzo);
    r.field("noteTypes", &C::noteTypes);
    r.field("videoEnded", &C::videoEnded);
    r.field("cutsceneHandler", &C::cutsceneHandler);
    r.field("casingGroup", &C::casingGroup);
    r.field("casingFrames", &C::casingFrames);
    r.field("gunPrepSnd", &C::gunPrepSnd);
    r.field("bonkSnd", &C::bonkSnd);
    r.field("lightCanSnd", &C::lightCanSnd);
    r.field("kickCanSnd", &C::kickCanSnd);
    r.field("kneeCanSnd", &C::kneeCanSnd);
    r.field("currentVedoState", &C::currentVedoState);
    r.field("animationFinished", &C::animationFinished);
    r.field("lightsStop", &C::lightsStop);
    r.field("lastChange", &C::lastChange);
    r.field("changeInterval", &C::changeInterval);
    r.field("carWaiting", &C::carWaiting);
    r.field("carInterruptable", &C::carInterruptable);
    r.field("car2Interruptable", &C::car2Interruptable);
    r.field("viraFlicker", &C::viraFlicker);
    r.method("update", &C::update);
    r.method("create", &C::create);
    r.method("createPost", &C::createPost);
    r.method("startSong", &C::startSong);
    r.method("beatHit", &C::beatHit);
    r.method("sectionHit", &C::sectionHit);
    r.method("goodNoteHit", &C::goodNoteHit);
    r.method("opponentNoteHit", &C::opponentNoteHit);
    r.method("noteMiss", &C::noteMiss);
    r.method("precache", &C::precache);
    r.method("setupRainShader", &C::setupRainShader);
    r.method("driveCar", &C::driveCar);
    r.method("driveCarBack", &C::driveCarBack);
    r.method("driveCarLights", &C::driveCarLights);
    r.method("finishCarLights", &C::finishCarLights);
    r.method("changeLights", &C::changeLights);
    r.method("transitionState", &C::transitionState);
    r.method("onVedoAnimationFinished", &C::onVedoAnimationFinished);
    // The braces give the default arguments for calls by name, and must match those in the header.
    // For videoCutscene below, a null value stands for no video name.
    r.method("updateDUzoEye", &C::updateDUzoEye, {false});
    r.method("createCasing", &C::createCasing);
    r.method("darkenStageProps", &C::darkenStageProps);
    r.method("showViraFade", &C::showViraFade);
    r.method("videoCutscene", &C::videoCutscene, {rt::Value()});
    r.method("deduvezCutscene", &C::deduvezCutscene);
}
