/*
 * Sets up an animated school, a trail behind the opponent and ghouls that appear on an event. The
 * ghouls are built hidden when the event is queued, shown when it fires, and hidden again by their
 * own finish callback. In story mode with a dialogue file, schoolIntro runs a chain of timers over
 * a red screen up to the death sound, and introDied then clears the scene and brings in the
 * dialogue box. The members whiteOut_ and introDone_ tie the two halves together, since the
 * sound's end, a failed sound and the white-out timer can come in different orders.
 */
#include "states/stages/SchoolEvil.h"

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "objects/Character.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/addons/effects/OrbTrail.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "states/PlayState.h"
#include "states/QueuedEvent.h"
#include "states/stages/SchoolDialogue.h"
#include "states/stages/StageKit.h"

namespace {

// Serves both as the animation requested for the ghouls and as the name their finish callback
// compares, so the two must stay equal.
constexpr const char* kGlitch = "BG freaks glitch instance";

}  // namespace

void SchoolEvil::create() {
    SchoolDialogue::usePixelGameOver();
    rt::Ref<BGSprite> bg;
    // Low quality uses a separate image with no animation names.
    if (ClientPrefs::data->lowQuality)
        bg = rt::make<BGSprite>(std::string("retro/animatedEvilSchool_low"), 400, 200, 0.8, 0.9);
    else
        bg = rt::make<BGSprite>(std::string("retro/animatedEvilSchool"), 400, 200, 0.8, 0.9,
                                std::vector<std::string>{"background 2"}, true);
    bg->scale->set(PlayState::daPixelZoom, PlayState::daPixelZoom);
    bg->set_antialiasing(false);
    add(bg);
    setDefaultGF("gf-pixel");
    OrbG::sound->playMusic(rt::Value(Paths::music("RecessScary")), 0);
    if (OrbG::sound->music) OrbG::sound->music->fadeIn(1, 0, 0.8);
    if (PlayState::isStoryMode && !PlayState::seenCutscene) {
        initDoof();
        // Without a dialogue the intro would end nowhere: the song then starts as usual.
        if (doof) setStartCallback(StageKit::callback("schoolIntro", [self = rt::Ref<SchoolEvil>(this)] { self->schoolIntro(); }));
    }
}

// The trail copies the opponent, so it can be made only after that character exists; without one
// there is no trail.
void SchoolEvil::createPost() {
    const auto dad = get_dad();
    if (!dad) return;
    addBehindDad(rt::make<OrbTrail>(dad, rt::Value(), 4, 24, 0.3, 0.069));
}

// Building the sprite here means eventCalled only has to restart and show it. With low quality
// nothing is built, and eventCalled returns early to match.
void SchoolEvil::eventPushed(const rt::Ref<QueuedEvent>& event) {
    if (event->event != "Trigger BG Ghouls" || ClientPrefs::data->lowQuality) return;
    bgGhouls = rt::make<BGSprite>(std::string("retro/bgGhouls"), -100, 190, 0.9, 0.9, std::vector<std::string>{kGlitch}, false);
    bgGhouls->setGraphicSize(static_cast<int32_t>(bgGhouls->width * PlayState::daPixelZoom));
    bgGhouls->updateHitbox();
    bgGhouls->set_visible(false);
    bgGhouls->set_antialiasing(false);
    // A plain pointer, because the sprite's own animation holds this callback and a counted
    // reference would keep the sprite alive through itself. It is valid only while the sprite
    // lives, which is why destroy clears the callback.
    BGSprite* ghouls = bgGhouls.get();
    bgGhouls->animation->finishCallback = rt::Value(rt::makeFunction("ghoulsDone", 1, [ghouls](std::span<const rt::Value> args) {
        if (!args.empty() && args[0] == rt::Value(kGlitch)) ghouls->set_visible(false);
        return rt::Value();
    }));
    addBehindGF(bgGhouls);
}

void SchoolEvil::eventCalled(const std::string& eventName, const std::string&, const std::string&, std::optional<double>,
                             std::optional<double>, double) {
    if (eventName != "Trigger BG Ghouls" || ClientPrefs::data->lowQuality || !bgGhouls) return;
    bgGhouls->dance(true);
    bgGhouls->set_visible(true);
}

// Leaves doof null when there is no dialogue file, and create then keeps the normal start.
void SchoolEvil::initDoof() {
    const rt::Value song = get_songName();
    if (const rt::Ref<rt::Array> lines = SchoolDialogue::readLines(song.isString() ? song.toString() : std::string()))
        doof = SchoolDialogue::makeBox(*this, lines);
}

// The red screen stands alone for 2.1 seconds. The figure then gains 0.15 alpha every 0.3 seconds,
// reaching 0.9 after six ticks and passing 1 on the seventh, so its animation and the death sound
// start about 4.2 seconds in. The white-out is due 3.2 seconds after that.
void SchoolEvil::schoolIntro() {
    set_inCutscene(true);
    auto red = rt::make<OrbSprite>(-100, -100);
    red->makeGraphic(OrbG::width * 2, OrbG::height * 2, 0xFFFF1B31);
    red->scrollFactor->set(0, 0);
    add(red);
    auto crazy = rt::make<OrbSprite>(0, 0);
    crazy->set_frames(Paths::getSparrowAtlas("retro/vevozaCrazy"));
    crazy->animation->addByPrefix("idle", "Vevoza Pre Explosion", 24, false);
    crazy->setGraphicSize(static_cast<int32_t>(crazy->width * 6));
    crazy->scrollFactor->set(0, 0);
    crazy->updateHitbox();
    // Centred, then moved 300 to the right: a figure 600 wide on a 1280 screen lands at 340 + 300
    // = 640. This has to follow updateHitbox, as it relies on the enlarged width.
    crazy->x = (OrbG::width - crazy->width) / 2 + 300;
    crazy->y = (OrbG::height - crazy->height) / 2;
    if (const auto hud = get_camHUD()) hud->set_visible(false);

    const rt::Ref<SchoolEvil> self(this);
    rt::make<OrbTimer>()->start(2.1, StageKit::callback("appear", [self, crazy, red] {
        // Since destroy clears doof, a timer that fires after the stage is torn down stops here.
        if (!self->doof) return;
        self->add(crazy);
        crazy->set_alpha(0);
        rt::make<OrbTimer>()->start(0.3, rt::Value(rt::makeFunction("fadeIn", 1, [self, crazy, red](std::span<const rt::Value> args) {
            crazy->set_alpha(crazy->alpha + 0.15);
            if (crazy->alpha < 1) {
                if (auto* timer = args.empty() ? nullptr : args[0].as<OrbTimer>()) timer->reset();
                return rt::Value();
            }
            crazy->animation->play(std::string("idle"));
            // Kept in a member so that introDied and destroy can cancel it while it is pending;
            // the callback clears the member first to show that nothing is left to cancel.
            self->whiteOut_ = rt::make<OrbTimer>();
            self->whiteOut_->start(3.2, StageKit::callback("whiteOut", [self] {
                self->whiteOut_ = nullptr;
                OrbG::camera->fade(0xFFFFFFFF, 1.6, false);
            }));
            const auto died = OrbG::sound->play(rt::Value(Paths::sound("Vevoza_Dies")), 1, false, nullptr, true,
                                                StageKit::callback("died", [self, crazy, red] { self->introDied(crazy, red); }));
            // A sound that cannot play never ends: the intro goes on at once.
            if (!died || !died->get_playing()) self->introDied(crazy, red);
            return rt::Value();
        })));
    }));
}

void SchoolEvil::introDied(const rt::Ref<OrbSprite>& crazy, const rt::Ref<OrbSprite>& red) {
    // Both the sound's end callback and the direct call for a failed sound can arrive here; the
    // flag lets only the first remove and destroy the sprites.
    if (introDone_) return;
    introDone_ = true;
    // A death sound shorter than the wait for the white-out would leave the screen white.
    if (whiteOut_) whiteOut_->cancel();
    whiteOut_ = nullptr;
    remove(crazy);
    crazy->destroy();
    remove(red);
    red->destroy();
    const rt::Ref<SchoolEvil> self(this);
    // A very short fade that clears the white before the dialogue shows. The box is drawn on the
    // HUD camera, which schoolIntro hid, so the HUD must be made visible again along with it.
    OrbG::camera->fade(0xFFFFFFFF, 0.01, true, StageKit::callback("showDialogue", [self] {
        if (self->doof) self->add(self->doof);
        if (const auto hud = self->get_camHUD()) hud->set_visible(true);
    }), true);
}

// Cuts what could still act on the stage before the base class goes: the pending white-out, the
// box whose end would start the countdown, and the ghouls' callback with its plain pointer.
void SchoolEvil::destroy() {
    if (whiteOut_) whiteOut_->cancel();
    whiteOut_ = nullptr;
    if (doof) doof->destroy();
    doof = nullptr;
    if (bgGhouls) bgGhouls->animation->finishCallback = rt::Value();
    BaseStage::destroy();
}

// The white-out timer, the done flag and introDied are not registered, so they stay internal to
// the intro.
RT_REFLECT(SchoolEvil, "states.stages.SchoolEvil", BaseStage) {
    using C = SchoolEvil;
    r.construct([](rt::Args) { return BaseStage::build<C>(); });
    r.field("bgGhouls", &C::bgGhouls);
    r.field("doof", &C::doof);
    r.method("create", &C::create);
    r.method("createPost", &C::createPost);
    r.method("eventCalled", &C::eventCalled);
    r.method("eventPushed", &C::eventPushed);
    r.method("initDoof", &C::initDoof);
    r.method("schoolIntro", &C::schoolIntro);
}
