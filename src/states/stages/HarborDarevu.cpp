/*
 * Builds a layered street scene, tints its characters dark and then runs two clocks from update:
 * the rain's time step and the countdown to the next lightning strike. create makes the layers,
 * the speaker and the rain; createPost needs them and the finished character groups and note list,
 * so it comes after. The strike layers stay hidden until applyLightning shows them and fades them
 * out. Note events are passed straight to the two fight handlers, and a good hit also feeds
 * rainTimeScale, which update uses and decays.
 */
#include "states/stages/HarborDarevu.h"

#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "objects/Character.h"
#include "objects/Note.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRandom.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/ColorTween.h"
#include "orb/tweens/misc/VarTween.h"
#include "states/stages/StageKit.h"
#include "states/stages/StreetKit.h"

namespace {

// A layer of the street's size over the whole view, fixed to it.
rt::Ref<BGSprite> streetLayer(const char* image, double x, double y,
                              const std::optional<std::vector<std::string>>& animations = std::nullopt) {
    auto sprite = rt::make<BGSprite>(std::string(image), x, y, 0, 0, animations, false);
    sprite->scale->set(1.75, 1.75);
    sprite->updateHitbox();
    return sprite;
}

rt::Ref<BGSprite> hiddenLayer(const char* image, double x, double y,
                              const std::optional<std::vector<std::string>>& animations = std::nullopt) {
    auto sprite = streetLayer(image, x, y, animations);
    sprite->set_visible(false);
    return sprite;
}

// Colours the group's members one by one, passing over entries that are not sprites. A null group
// is ignored.
void tint(const rt::Ref<OrbTypedSpriteGroup>& group, uint32_t color) {
    if (!group) return;
    for (const rt::Value& member : group->get_members()->items)
        if (auto* sprite = member.as<OrbSprite>()) sprite->set_color(color);
}

// Jumps the sprite to a dark grey and brightens it over 0.3 seconds to `to`, which callers set to
// the tint createPost gave it, so that a strike leaves the colours as they were. The casts keep
// the bits: 0xFF606060 becomes -10461088.
void flashFrom(const rt::Ref<OrbSprite>& sprite, uint32_t to) {
    if (sprite) OrbTween::color(sprite, 0.3, int32_t(0xFF606060), int32_t(to));
}

}  // namespace

void HarborDarevu::create() {
    // The stage brings its own picture in, with the fade from black in createPost.
    OrbTransitionableState::skipNextTransOut = true;
    const bool low = ClientPrefs::data->lowQuality;
    if (!low) {
        if (const rt::Ref<OrbGraphic> sky = Paths::image("harborDarevu/skyBlur")) {
            // Wider than the image and repeated sideways only, so that it can scroll without end.
            // An image of 1000 by 600 would give an area of 1575 by 545.
            scrollingSky = rt::make<OrbTiledSprite>(rt::Value(sky), std::trunc(sky->width * 1.1) + 475,
                                                    std::trunc(sky->height / 1.1), true, false);
            scrollingSky->setPosition(-500, -120);
            scrollingSky->scrollFactor->set(0, 0);
            scrollingSky->set_antialiasing(ClientPrefs::data->antialiasing);
            add(scrollingSky);
        }
        skyAdditive = hiddenLayer("harborDarevu/skyBlur", -600, -175);
        add(skyAdditive);
        lightning = hiddenLayer("harborDarevu/lightning", -50, -300, std::vector<std::string>{"lightning0"});
        add(lightning);
    }
    // Added after the sky and the lightning, so the bolt shows behind the street. This layer is
    // also kept in low quality.
    add(streetLayer("harborDarevu/streetBlur", -600, -175));
    if (!low) {
        foregroundMultiply = hiddenLayer("harborDarevu/streetBlur", -600, -175);
        foregroundMultiply->set_blend(platform::BlendMode::MULTIPLY);
        add(foregroundMultiply);
        // One white pixel stretched to 2500 by 2500, which lights up the whole view without a
        // large bitmap.
        additionalLighten = rt::make<OrbSprite>(-600, -175);
        additionalLighten->makeGraphic(1, 1, 0xFFFFFFFF);
        additionalLighten->scrollFactor->set(0, 0);
        additionalLighten->scale->set(2500, 2500);
        additionalLighten->updateHitbox();
        additionalLighten->set_blend(platform::BlendMode::ADD);
        additionalLighten->set_visible(false);
        add(additionalLighten);
    }
    const rt::Ref<OrbTypedSpriteGroup> gfGroup = get_gfGroup();
    // Without a girlfriend group the speaker falls back to (0, 550).
    duzo = rt::make<DUzoSpeaker>(gfGroup ? gfGroup->x : 0.0, (gfGroup ? gfGroup->y : 0.0) + 550);
    add(duzo);
    if (ClientPrefs::data->shaders) setupRainShader();

    StreetKit::gameOverDefaults("zrk_loss_sfx-vira-gutpunch", "gameOver-vira", "gameOverEnd-vira", "vira-darevu");
    StreetKit::gameOverDeathDelay(0.15);
    setDefaultGF("vedo");
    precache();
    if (get_isStoryMode() && get_songName().toString() == "darevu") {
        // The callback holds a counted reference, so the stage lives at least as long as the
        // callback does.
        const rt::Ref<HarborDarevu> self(this);
        setEndCallback(StageKit::callback("darevuEnding", [self] { StreetKit::endSongWithVideo(*self, "darevuCutscene"); }));
    }
}


void HarborDarevu::createPost() {
    if (const rt::Ref<OrbObject> follow = get_camFollow())
        OrbG::camera->focusOn(OrbPoint::weak(follow->x, follow->y));
    OrbG::camera->fade(0xFF000000, 1.5, true, rt::Value(), true);
    tint(get_boyfriendGroup(), 0xFFDEDEDE);
    tint(get_dadGroup(), 0xFFDEDEDE);
    tint(get_gfGroup(), 0xFF888888);
    // No null check is needed: create makes the speaker whatever the settings are.
    duzo->set_color(0xFF888888);
    if (const rt::Ref<rt::Array> notes = get_unspawnNotes())
        for (const rt::Value& entry : notes->items)
            if (Note* note = entry.as<Note>()) {
                // The fight handlers pick the animations, so the notes must not start their own.
                // Only notes already in the list at this point are marked.
                note->noAnimation = true;
                note->noMissAnimation = true;
            }
    // Moves the opponent's group to just behind the player. The local reference keeps the group
    // alive between the removal and the new insertion.
    if (const rt::Ref<OrbTypedSpriteGroup> dadGroup = get_dadGroup()) {
        remove(dadGroup, true);
        addBehindBF(dadGroup);
    }
}

void HarborDarevu::startSong() {
    // The speaker gets the music here because the song's sound is in place only once the song
    // starts.
    if (duzo) duzo->set_snd(OrbG::sound->music);
}

void HarborDarevu::beatHit() {}

void HarborDarevu::update(double elapsed) {
    if (scrollingSky) scrollingSky->set_scrollX(scrollingSky->scrollX - elapsed * 35);
    if (rainShader) {
        rainShader->updateViewInfo(OrbG::width, OrbG::height, OrbG::camera);
        // The step uses the factor before it is capped, so a burst of hits can push the rain past
        // normal speed for one frame.
        rainShader->update(elapsed * rainTimeScale);
        // Caps the factor at 1, then lets it decay towards 0.02 with a time constant of a third of
        // a second, whatever the frame rate. From 1.0, a frame of 1/60 second gives 0.98 * 0.951 +
        // 0.02, about 0.952.
        rainTimeScale = (std::min(rainTimeScale, 1.0) - 0.02) * std::exp(elapsed / -0.3333333333333333) + 0.02;
    }
    lightningTimer -= elapsed;
    if (lightningTimer <= 0) {
        applyLightning();
        // Drawn again even when applyLightning returned early, so the next try is at least 7
        // seconds away. That also outlasts the 1.5 second fades, so one strike's fades end before
        // update starts the next.
        lightningTimer = OrbG::random->float_(7, 15);
    }
}

void HarborDarevu::applyLightning() {
    // Must stay ahead of the lines below, which use layers that are null in low quality.
    if (ClientPrefs::data->lowQuality || StreetKit::hostFlag("endingSong")) return;
    const rt::Ref<HarborDarevu> self(this);
    skyAdditive->set_visible(true);
    skyAdditive->set_alpha(0.7);
    // The sky's fade is one of the two longest, so its end hides all four layers together, and
    // they are not left visible at zero alpha.
    StageKit::tweenTo(rt::Value(skyAdditive), "alpha", 0, 1.5, nullptr, 0, StageKit::callback("lightningOver", [self] {
        for (OrbSprite* layer : {static_cast<OrbSprite*>(self->skyAdditive.get()), static_cast<OrbSprite*>(self->lightning.get()),
                                 static_cast<OrbSprite*>(self->foregroundMultiply.get()), self->additionalLighten.get()})
            if (layer) layer->set_visible(false);
    }));
    foregroundMultiply->set_visible(true);
    foregroundMultiply->set_alpha(0.64);
    StageKit::tweenTo(rt::Value(foregroundMultiply), "alpha", 0, 1.5);
    additionalLighten->set_visible(true);
    additionalLighten->set_alpha(0.3);
    StageKit::tweenTo(rt::Value(additionalLighten), "alpha", 0, 0.3);
    lightning->set_visible(true);
    lightning->animation->play("lightning0", true);
    // About 65 strikes in 100 land on the left, at x from -250 to 280; the rest land on the right,
    // from 780 to 900.
    lightning->x = OrbG::random->float_(0, 100) < 65 ? OrbG::random->int_(-250, 280) : OrbG::random->int_(780, 900);
    flashFrom(get_boyfriend(), 0xFFDEDEDE);
    flashFrom(get_dad(), 0xFFDEDEDE);
    flashFrom(get_gf(), 0xFF888888);
    flashFrom(duzo, 0xFF888888);
    OrbG::sound->play(rt::Value(Paths::returnSound("sounds/lightning/Lightning" + std::to_string(OrbG::random->int_(1, 3)))));
}

void HarborDarevu::precache() {
    // Covers the same numbers, 1 to 3, that applyLightning draws from, so that a strike does not
    // have to load its sound during play. Change both ranges together.
    for (int32_t n = 1; n <= 3; ++n) Paths::returnSound("sounds/lightning/Lightning" + std::to_string(n));
}

void HarborDarevu::setupRainShader() {
    rainShader = rt::make<RainShader>();
    // The scale follows the game's height: 720 gives 3.6.
    rainShader->set_scale(OrbG::height / 200.0);
    rainShader->set_intensity(0.5);
    StreetKit::rainOnCamera(rainShader);
}

void HarborDarevu::goodNoteHit(const rt::Ref<Note>& note) {
    // Adds up without a limit here; update applies the cap. A hit at the resting 0.02 gives 0.72.
    rainTimeScale += 0.7;
    viraFight->noteHit(note);
    deduvezFight->noteHit(note);
}

void HarborDarevu::opponentNoteHit(const rt::Ref<Note>& note) {
    // The handlers get the opponent's hit through the same call as a miss by the player: in this
    // fight both mean that the opponent's blow gets through.
    viraFight->noteMiss(note);
    deduvezFight->noteMiss(note);
}

void HarborDarevu::noteMiss(const rt::Ref<Note>& note) {
    viraFight->noteMiss(note);
    deduvezFight->noteMiss(note);
}

void HarborDarevu::noteMissPress(int32_t direction) {
    viraFight->noteMissPress(direction);
    deduvezFight->noteMissPress(direction);
}

// Publishes the members under string names. Code that looks them up by name depends on these
// strings, so a renamed C++ member should keep its old string.
RT_REFLECT(HarborDarevu, "states.stages.HarborDarevu", BaseStage) {
    using C = HarborDarevu;
    r.construct([](rt::Args) { return BaseStage::build<C>(); });
    r.field("rainShader", &C::rainShader);
    r.field("rainTimeScale", &C::rainTimeScale);
    r.field("scrollingSky", &C::scrollingSky);
    r.field("skyAdditive", &C::skyAdditive);
    r.field("lightning", &C::lightning);
    r.field("foregroundMultiply", &C::foregroundMultiply);
    r.field("additionalLighten", &C::additionalLighten);
    r.field("lightningTimer", &C::lightningTimer);
    r.field("duzo", &C::duzo);
    r.field("viraFight", &C::viraFight);
    r.field("deduvezFight", &C::deduvezFight);
    r.method("update", &C::update);
    r.method("create", &C::create);
    r.method("createPost", &C::createPost);
    r.method("startSong", &C::startSong);
    r.method("beatHit", &C::beatHit);
    r.method("goodNoteHit", &C::goodNoteHit);
    r.method("opponentNoteHit", &C::opponentNoteHit);
    r.method("noteMiss", &C::noteMiss);
    r.method("noteMissPress", &C::noteMissPress);
    r.method("applyLightning", &C::applyLightning);
    r.method("precache", &C::precache);
    r.method("setupRainShader", &C::setupRainShader);
}
