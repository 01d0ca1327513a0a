/*
 * Lays out a pixel-art backdrop whose main layers are sized from the width of the sky image, then
 * picks the opening music or sound by song name. In story mode create prepares the dialogue box
 * first and then registers schoolIntro as the start callback. The intro runs a stepped fade and
 * hands over either to the box, whose end starts the countdown, or directly to the countdown.
 * Beats and the expression event reach the girls only when low quality is off.
 */
#include "states/stages/School.h"

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "objects/BGSprite.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/Intact.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "states/PlayState.h"
#include "states/stages/SchoolDialogue.h"
#include "states/stages/StageKit.h"

namespace {

// Smoothing is switched off because these small images are enlarged and would otherwise blur.
rt::Ref<BGSprite> pixelStill(const char* image, double x, double y, double scroll) {
    auto sprite = rt::make<BGSprite>(std::string(image), x, y, scroll, scroll);
    sprite->set_antialiasing(false);
    return sprite;
}

// The width is cut to whole pixels, and the hitbox is refreshed afterwards so that it matches the
// new size.
void sizeTo(OrbSprite& sprite, double width) {
    sprite.setGraphicSize(static_cast<int32_t>(width));
    sprite.updateHitbox();
}

}  // namespace

void School::create() {
    SchoolDialogue::usePixelGameOver();
    const bool low = ClientPrefs::data->lowQuality;
    auto sky = pixelStill("retro/retroSky", 0, 0, 0.1);
    add(sky);
    const double offsetX = -200;
    auto school = pixelStill("retro/retroSchool", offsetX, 0, 0.6);
    // Replaces the even 0.6 set by pixelStill, so the building follows vertical camera movement
    // more closely than horizontal.
    school->scrollFactor->set(0.6, 0.9);
    add(school);
    auto street = pixelStill("retro/retroStreet", offsetX, 0, 0.95);
    add(street);
    // Must be read before the sky itself is resized below, or the zoom would be counted twice.
    // With a sky 300 wide and a zoom of 6 it is 1800, which makes the back trees 1440 wide and the
    // front trees 2520.
    const int32_t pixelWidth = static_cast<int32_t>(sky->width * PlayState::daPixelZoom);
    if (!low) {
        auto treesBack = pixelStill("retro/retroTreesBack", offsetX + 170, 130, 0.9);
        sizeTo(*treesBack, static_cast<int32_t>(pixelWidth * 0.8));
        add(treesBack);
    }
    auto trees = rt::make<OrbSprite>(offsetX - 380, -800);
    trees->set_frames(Paths::getPackerAtlas("retro/retroTrees"));
    trees->set_antialiasing(false);
    trees->animation->add("treeLoop", StageKit::indices(0, 18), 12);
    trees->animation->play(std::string("treeLoop"));
    trees->scrollFactor->set(0.85, 0.85);
    add(trees);
    if (!low) {
        auto petals = rt::make<BGSprite>(std::string("retro/petals"), offsetX, -40, 0.85, 0.85,
                                         std::vector<std::string>{"PETALS ALL"}, true);
        petals->set_antialiasing(false);
        sizeTo(*petals, pixelWidth);
        add(petals);
    }
    sizeTo(*sky, pixelWidth);
    sizeTo(*school, pixelWidth);
    sizeTo(*street, pixelWidth);
    sizeTo(*trees, static_cast<int32_t>(pixelWidth * 1.4));
    if (!low) {
        bgGirls = rt::make<BackgroundGirls>(-100, 190);
        bgGirls->scrollFactor->set(0.9, 0.9);
        add(bgGirls);
    }
    setDefaultGF("gf-pixel");

    // A name that is not a string becomes an empty one, which matches none of the songs below.
    const rt::Value songValue = get_songName();
    const std::string song = songValue.isString() ? songValue.toString() : std::string();
    if (song == "vevoza") {
        // Starts silent and rises to 0.8 over one second. The music object is tested first, since
        // the fade needs one to act on.
        OrbG::sound->playMusic(rt::Value(Paths::music("Recess")), 0);
        if (OrbG::sound->music) OrbG::sound->music->fadeIn(1, 0, 0.8);
    } else if (song == "blossoms") {
        StageKit::playSound("ANGRY_TEXT_BOX");
    }
    if (PlayState::isStoryMode && !PlayState::seenCutscene) {
        if (song == "blossoms") StageKit::playSound("ANGRY");
        // Has to come before the intro runs, because schoolIntro looks at doof to decide what
        // follows the fade.
        initDoof();
        setStartCallback(StageKit::callback("schoolIntro", [self = rt::Ref<School>(this)] { self->schoolIntro(); }));
    }
}

void School::beatHit() {
    if (intact(bgGirls.get())) bgGirls->dance();
}

void School::eventCalled(const std::string& eventName, const std::string&, const std::string&, std::optional<double>,
                         std::optional<double>, double) {
    // With low quality there are no girls, and the event is ignored.
    if (eventName == "BG Freaks Expression" && bgGirls) bgGirls->swapDanceType();
}

void School::initDoof() {
    const rt::Value song = get_songName();
    // A file that exists but cannot be read gives an empty array rather than null, so a box is
    // still built for it.
    const rt::Ref<rt::Array> lines = SchoolDialogue::readLines(song.isString() ? song.toString() : std::string());
    // Without a file the countdown waits for the intro's end rather than starting in the middle
    // of the play state's set-up.
    if (lines) doof = SchoolDialogue::makeBox(*this, lines);
}

void School::schoolIntro() {
    set_inCutscene(true);
    auto black = rt::make<OrbSprite>(-100, -100);
    black->makeGraphic(OrbG::width * 2, OrbG::height * 2, 0xFF000000);
    black->scrollFactor->set(0, 0);
    const rt::Value song = get_songName();
    // Other songs never show the black sprite, yet the timer below still steps its alpha, so they
    // wait just as long before the dialogue or countdown.
    if (song.isString() && song.toString() == "vevoza") add(black);
    const rt::Ref<School> self(this);
    // The timer passes itself to the callback, which resets it until the alpha is used up. Steps
    // of 0.15 from 1 leave 0.1 after six ticks, and the seventh ends the fade, about 2.1 seconds
    // after the start.
    rt::make<OrbTimer>()->start(0.3, rt::Value(rt::makeFunction("fade", 1, [self, black](std::span<const rt::Value> args) {
        black->set_alpha(black->alpha - 0.15);
        if (black->alpha > 0) {
            if (auto* timer = args.empty() ? nullptr : args[0].as<OrbTimer>()) timer->reset();
            return rt::Value();
        }
        if (self->doof) self->add(self->doof);
        else self->startCountdown();
        self->remove(black);
        black->destroy();
        return rt::Value();
    })));
}

// The box's finish callback holds a reference to this stage while the stage holds the box, so
// clearing doof also breaks that cycle. It happens before the base class tears down the rest.
void School::destroy() {
    if (doof) doof->destroy();
    doof = nullptr;
    BaseStage::destroy();
}

RT_REFLECT(School, "states.stages.School", BaseStage) {
    using C = School;
    r.construct([](rt::Args) { return BaseStage::build<C>(); });
    r.field("bgGirls", &C::bgGirls);
    r.field("doof", &C::doof);
    r.method("create", &C::create);
    r.method("beatHit", &C::beatHit);
    r.method("eventCalled", &C::eventCalled);
    r.method("initDoof", &C::initDoof);
    r.method("schoolIntro", &C::schoolIntro);
}
