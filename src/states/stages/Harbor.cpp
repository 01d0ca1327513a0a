/*
 * Builds the stage's layers and runs two light effects over them, each with its own index into the
 * same colour list. On every fourth beat a new colour lights the window sprite, which the frame
 * update then fades. The glow event works in two stages: pushing it builds hidden layers and slots
 * them in beside the street, so the stage must have been created first, and calling it turns them
 * on, off or sends up a burst of particles. The gradient's visibility serves as the glow's on/off
 * state.
 */
#include "states/stages/Harbor.h"

#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Paths.h"
#include "objects/Character.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/math/OrbRandom.h"
#include "orb/util/Intact.h"
#include "orb/util/OrbColor.h"
#include "states/QueuedEvent.h"
#include "states/stages/StageKit.h"

namespace {

constexpr const char* kGlow = "Harbor Glow";
constexpr uint32_t kWhite = 0xFFFFFFFF;

// A random colour index of the list other than `current`; -1 for a list a script emptied.
int32_t otherColor(const std::vector<uint32_t>& colors, int32_t current) {
    // The -1 becomes white in `colorAt`. With five colours and `current` at 2, the draw is among
    // 0, 1, 3 and 4; a `current` of -1 rules nothing out.
    if (colors.empty()) return -1;
    const std::vector<int32_t> excluded{current};
    return OrbG::random->int_(0, static_cast<int32_t>(colors.size()) - 1, &excluded);
}

// The colour at the index, white outside the list.
uint32_t colorAt(const std::vector<uint32_t>& colors, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < colors.size() ? colors[static_cast<size_t>(index)] : kWhite;
}

}  // namespace

void Harbor::create() {
    if (!ClientPrefs::data->lowQuality) add(rt::make<BGSprite>(std::string("harbor/sky"), -100, 0, 0.1, 0.1));
    const auto city = StageKit::scaledStill("harbor/city", -10, 0, 0.3, 0.85);
    add(city);
    harborLightsColors = {0xFF31A2FD, 0xFF31FD8C, 0xFFFB33F5, 0xFFFD4531, 0xFFFBA633};
    // Takes the city's position and scale so the lit windows line up with the buildings, and
    // starts transparent until a beat lights it.
    harborWindow = StageKit::scaledStill("harbor/window", city->x, city->y, 0.3, 0.85);
    add(harborWindow);
    harborWindow->set_alpha(0);
    if (!ClientPrefs::data->lowQuality) add(rt::make<BGSprite>(std::string("harbor/behindTrain"), -40, 50));
    harborTrain = rt::make<HarborTrain>(2000, 360);
    add(harborTrain);
    harborStreet = rt::make<BGSprite>(std::string("harbor/street"), -40, 50);
    add(harborStreet);
}

void Harbor::update(double elapsed) {
    // The fade rate grows with the beat length: at 120 BPM a beat is 500 ms, so alpha drops 0.75 a
    // second and a full light lasts about 1.3 seconds of the 2 until the next.
    if (intact(harborWindow.get()))
        harborWindow->set_alpha(harborWindow->alpha - Conductor::crochet / 1000 * elapsed * 1.5);
    // The group is null until the glow event is pushed. Killing a faded particle frees it for
    // `recycle` in `glowBurst`.
    if (intact(harborGlowParticles.get()))
        harborGlowParticles->forEachAliveMember([](HarborGlowParticle* particle) {
            if (intact(particle) && particle->alpha <= 0) particle->kill();
        });
}

void Harbor::beatHit() {
    if (intact(harborTrain.get())) harborTrain->beatHit(curBeat);
    if (curBeat % 4 != 0 || !intact(harborWindow.get())) return;
    curLight = otherColor(harborLightsColors, curLight);
    harborWindow->set_color(colorAt(harborLightsColors, curLight));
    harborWindow->set_alpha(1);
}

void Harbor::doFlash() {
    OrbG::camera->flash(ClientPrefs::data->flashing ? kWhite : 0x80FFFFFF, 0.15, rt::Value(), true);
}

// Compares object identity. Callers look the index up anew for each insert, since every insert
// shifts the members behind it.
int32_t Harbor::memberIndex(const rt::Ref<OrbBasic>& object) const {
    const rt::Ref<rt::Array> members = get_members();
    if (!members) return -1;
    for (int32_t i = 0; i < members->length(); ++i)
        if (members->get(i).rawObject() == object.get()) return i;
    return -1;
}

void Harbor::eventPushed(const rt::Ref<QueuedEvent>& event) {
    if (!event || event->event != kGlow) return;
    // Twice the screen's size and starting half a screen up and left: a width of 1280 covers -640
    // to 1920, leaving a margin when the camera moves or zooms out.
    blastedLightsBlack = rt::make<OrbSprite>(OrbG::width * -0.5, OrbG::height * -0.5);
    blastedLightsBlack->makeGraphic(OrbG::width * 2, OrbG::height * 2, 0xFF000000);
    blastedLightsBlack->set_visible(false);
    insert(memberIndex(harborStreet), blastedLightsBlack);

    harborWindowEvent = StageKit::scaledStill("harbor/window", harborWindow->x, harborWindow->y, 0.3, 0.85);
    harborWindowEvent->set_visible(false);
    insert(memberIndex(blastedLightsBlack) + 1, harborWindowEvent);

    harborGlowGradient = rt::make<HarborGlowGradient>(-400, 225);
    harborGlowGradient->set_visible(false);
    // Goes in at the same place as the window before it and pushes that one up. With the particles
    // added, the order from the back is black, gradient, particles, window, street.
    insert(memberIndex(blastedLightsBlack) + 1, harborGlowGradient);
    if (!ClientPrefs::data->flashing) harborGlowGradient->intendedAlpha = 0.7;

    Paths::image("harbor/particle");
    harborGlowParticles = rt::make<OrbTypedGroup<HarborGlowParticle>>();
    harborGlowParticles->set_visible(false);
    insert(memberIndex(harborGlowGradient) + 1, harborGlowParticles);
}

// The glow methods use these four unchecked, so `eventCalled` asks here first.
bool Harbor::glowBuilt() const {
    return blastedLightsBlack && harborGlowGradient && harborGlowParticles && harborWindowEvent;
}

void Harbor::eventCalled(const std::string& eventName, const std::string&, const std::string&,
                         std::optional<double> flValue1, std::optional<double>, double) {
    if (eventName != kGlow) return;
    // Fired by a script in a song whose chart never held it: nothing to light.
    if (!glowBuilt()) return;
    // A missing or negative value counts as 0, which is off. Halves round up: 0.4 gives 0, 1.5
    // gives 2, and 2.5 gives 3, which does nothing.
    const double n = flValue1 && *flValue1 > 0 ? *flValue1 : 0;
    switch (static_cast<int32_t>(std::floor(n + 0.5))) {
        // Switching off a glow that is not showing would still flash and bump the zoom, hence the
        // check.
        case 0: if (harborGlowGradient->visible) glowOff(); break;
        case 1: glowOn(); break;
        case 2: glowBurst(); break;
        default: break;
    }
}

// Adds to the current zoom, so bumps in quick succession pile up; the play state's update eases
// both cameras back while `camZooming` is set.
void Harbor::zoomBump() {
    if (!ClientPrefs::data->camZooms) return;
    OrbG::camera->set_zoom(OrbG::camera->zoom + 0.5);
    if (const auto hud = get_camHUD()) hud->set_zoom(hud->zoom + 0.1);
}

void Harbor::glowOff() {
    doFlash();
    zoomBump();
    blastedLightsBlack->set_visible(false);
    harborWindowEvent->set_visible(false);
    harborGlowGradient->set_visible(false);
    harborGlowParticles->set_visible(false);
    // Back to no colour, so the next `glowOn` may draw any of them.
    curLightEvent = -1;
    for (const char* who : {"boyfriend", "gf", "dad"})
        if (const auto character = StageKit::hostCharacter(who)) character->set_color(kWhite);
    harborStreet->set_color(kWhite);
}

void Harbor::glowOn() {
    curLightEvent = otherColor(harborLightsColors, curLightEvent);
    const uint32_t color = colorAt(harborLightsColors, curLightEvent);
    // Only the first call brings the layers up; a repeat while the glow shows just changes the
    // colour, with a fainter flash.
    if (!harborGlowGradient->visible) {
        doFlash();
        zoomBump();
        blastedLightsBlack->set_visible(true);
        blastedLightsBlack->set_alpha(1);
        harborWindowEvent->set_visible(true);
        harborGlowGradient->set_visible(true);
        harborGlowParticles->set_visible(true);
    } else if (ClientPrefs::data->flashing) {
        // Swaps the alpha byte for 0x40, about a quarter: 0xFF31A2FD becomes 0x4031A2FD.
        OrbG::camera->flash((color & 0x00FFFFFF) | 0x40000000, 0.5, rt::Value(), true);
    }
    auto tint = static_cast<int32_t>(color);
    // The characters get a paler tint than the scenery, paler still without flashing lights.
    OrbColor::set_saturation(tint, OrbColor::get_saturation(tint) * (ClientPrefs::data->flashing ? 0.75 : 0.5));
    for (const char* who : {"boyfriend", "gf", "dad"})
        if (const auto character = StageKit::hostCharacter(who)) character->set_color(static_cast<uint32_t>(tint));
    harborGlowParticles->forEachAliveMember([color](HarborGlowParticle* particle) { particle->set_color(color); });
    harborGlowGradient->set_color(color);
    harborWindowEvent->set_color(color);
    auto street = static_cast<int32_t>(color);
    OrbColor::set_brightness(street, OrbColor::get_brightness(street) * 0.5);
    harborStreet->set_color(static_cast<uint32_t>(street));
}

void Harbor::glowBurst() {
    if (!ClientPrefs::data->lowQuality) {
        OrbRandom& random = *OrbG::random;
        const int32_t count = random.int_(8, 12);
        // Ten particles a row stand 200 apart, each shifted by up to 40 either way, so neighbours
        // keep at least 120 between them.
        const double spacing = 2000.0 / count;
        // Without a glow colour the particles take 0, not the white `colorAt` would give for -1.
        const uint32_t color = curLightEvent < 0 ? 0 : colorAt(harborLightsColors, curLightEvent);
        for (int32_t row = 0; row < 3; ++row)
            for (int32_t i = 0; i < count; ++i) {
                HarborGlowParticle* particle =
                    harborGlowParticles->recycle([] { return rt::make<HarborGlowParticle>(); });
                particle->x = -400 + spacing * i + random.float_(-spacing / 5, spacing / 5);
                particle->y = harborGlowGradient->originalY + 200 + (random.float_(0, 125) + row * 40);
                particle->set_color(color);
                particle->start();
                harborGlowParticles->add(particle);
            }
    }
    // Outside the quality check: low quality drops the particles but keeps the gradient's bop.
    harborGlowGradient->bop();
}

// Lookups by name depend on these strings, so renaming a member in C++ must leave them as they
// are.
RT_REFLECT(Harbor, "states.stages.Harbor", BaseStage) {
    using C = Harbor;
    r.construct([](rt::Args) { return BaseStage::build<C>(); });
    r.field("harborLightsColors", &C::harborLightsColors);
    r.field("harborWindow", &C::harborWindow);
    r.field("harborStreet", &C::harborStreet);
    r.field("harborTrain", &C::harborTrain);
    r.field("curLight", &C::curLight);
    r.field("blastedLightsBlack", &C::blastedLightsBlack);
    r.field("harborGlowGradient", &C::harborGlowGradient);
    r.field("harborGlowParticles", &C::harborGlowParticles);
    r.field("harborWindowEvent", &C::harborWindowEvent);
    r.field("curLightEvent", &C::curLightEvent);
    r.method("create", &C::create);
    r.method("update", &C::update);
    r.method("beatHit", &C::beatHit);
    r.method("doFlash", &C::doFlash);
    r.method("eventPushed", &C::eventPushed);
    r.method("eventCalled", &C::eventCalled);
}
