/*
 * Runs the limousine stage, with its dancers, a car that races past on random beats and a sequence
 * in which a pole sweeps the dancers away. An event starts the sequence and update() carries it
 * through its states: the pole hits the dancers, the limousine leaves to the right, comes back
 * with them and settles. The props it moves are built only outside low quality, so update() and
 * the event's handler turn back early in that mode. The car is independent of it and is governed
 * by a flag and a timer.
 */
#include "states/stages/Limo.h"

#include <cmath>

#include "backend/Achievements.h"
#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/group/GroupSlots.h"
#include "orb/math/OrbRandom.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/Intact.h"
#include "orb/util/OrbTimerManager.h"
#include "states/stages/StageKit.h"

namespace {

// Used both to place the dancers and to work out when the light reaches each one, so the two stay
// in step.
constexpr double kDancerSpacing = 370;
// The background limousine's resting x.
constexpr double kLimoRestX = -150;

// Uses one scroll factor for both axes. Pass false for loop where the end of the animation
// matters, as update() removes particles only once theirs has finished.
rt::Ref<BGSprite> animated(const char* image, double x, double y, double scroll, const std::string& anim,
                           bool loop = true) {
    return rt::make<BGSprite>(std::string(image), x, y, scroll, scroll, std::vector<std::string>{anim}, loop);
}

}  // namespace

void Limo::create() {
    add(rt::make<BGSprite>(std::string("limo/limoSunset"), -120, -50, 0.1, 0.1));
    if (!ClientPrefs::data->lowQuality) {
        // Made before the corpses and the light, which take their positions from it.
        limoMetalPole = rt::make<BGSprite>(std::string("gore/metalPole"), -500, 220, 0.4, 0.4);
        add(limoMetalPole);
        bgLimo = animated("limo/bgLimo", -150, 480, 0.4, "background limo pink");
        add(bgLimo);
        limoCorpse = animated("gore/noooooo", -500, limoMetalPole->y - 130, 0.4, "Henchmen on rail");
        add(limoCorpse);
        limoCorpseTwo = animated("gore/noooooo", -500, limoMetalPole->y, 0.4, "henchmen death");
        add(limoCorpseTwo);
        grpLimoDancers = rt::make<OrbTypedGroup<BackgroundDancer>>();
        add(grpLimoDancers);
        for (int32_t i = 0; i < 5; ++i) {
            // The same formula as in dancersParenting(), which later puts the dancers back in
            // these places.
            auto dancer = rt::make<BackgroundDancer>(kDancerSpacing * i + dancersDiff + bgLimo->x, bgLimo->y - 400);
            dancer->scrollFactor->set(0.4, 0.4);
            grpLimoDancers->add(dancer.get());
        }
        limoLight = rt::make<BGSprite>(std::string("gore/coldHeartKiller"), limoMetalPole->x - 180,
                                       limoMetalPole->y - 80, 0.4, 0.4);
        add(limoLight);
        grpLimoParticles = rt::make<OrbTypedGroup<BGSprite>>();
        add(grpLimoParticles);
        // Loaded ahead so the first kill shows its blood without a load.
        auto blood = animated("gore/stupidBlood", -400, -400, 0.4, "blood", false);
        // Nearly invisible but not fully transparent, so the sprite is still drawn. Its animation
        // does not loop, so update() removes it when it ends.
        blood->set_alpha(0.01);
        grpLimoParticles->add(blood.get());
        resetLimoKill();
        Paths::sound("dancerdeath");
        setDefaultGF("gf-car");
    }
    fastCar = rt::make<BGSprite>(std::string("limo/fastCarLol"), -300, 160);
    fastCar->set_active(true);
}

void Limo::createPost() {
    // Parks the car far to the left before it is added, so it does not show at the position it was
    // built with.
    resetFastCar();
    addBehindGF(fastCar);
    addBehindGF(animated("limo/limoDrive", -120, 550, 1, "Limo stage"));
}

void Limo::beatHit() {
    if (!ClientPrefs::data->lowQuality && intact(grpLimoDancers.get()))
        grpLimoDancers->forEachMember([](BackgroundDancer* dancer) {
            if (intact(dancer)) dancer->dance();
        });
    // Drawn on every beat, whatever the car is doing.
    if (OrbG::random->float_(0, 100) < 10 && fastCarCanDrive && intact(fastCar.get())) fastCarDrive();
}

// Puts the car out of sight at a new random height and allows the next drive. Both the setup and
// the end of each drive come through here.
void Limo::resetFastCar() {
    fastCar->x = -12600;
    fastCar->y = OrbG::random->int_(140, 250);
    fastCar->velocity->set_x(0);
    fastCarCanDrive = true;
}

void Limo::fastCarDrive() {
    StageKit::playSound("carPass" + std::to_string(OrbG::random->int_(0, 1)), 0.7);
    // From x = -12600 the car needs about 0.3 to 0.4 s to reach x = 0, so it is long gone when the
    // timer resets it after 2 s.
    fastCar->velocity->set_x(OrbG::random->int_(30600, 39600));
    // Stays false until the reset, so beatHit() cannot start a second drive over a running one.
    fastCarCanDrive = false;
    carTimer = rt::make<OrbTimer>();
    carTimer->start(2, StageKit::callback("carPassed", [self = rt::Ref<Limo>(this)] {
        self->resetFastCar();
        self->carTimer = nullptr;
    }));
}

void Limo::destroy() {
    // Cancelled before the base class tears the stage down, so the callback cannot reset a car
    // that is gone.
    if (carTimer) carTimer->cancel();
    carTimer = nullptr;
    BaseStage::destroy();
}

// Holds the car's timer during a pause; a substate opened without pausing leaves it running.
void Limo::openSubState(const rt::Ref<OrbSubState>&) {
    if (get_paused() && carTimer) carTimer->active = false;
}

void Limo::closeSubState() {
    // The paused flag must still be set when this is called, or the timer stays stopped.
    if (get_paused() && carTimer) carTimer->active = true;
}

void Limo::eventCalled(const std::string& eventName, const std::string&, const std::string&, std::optional<double>,
                       std::optional<double>, double) {
    if (eventName == "Kill Henchmen") killHenchmen();
}

void Limo::killHenchmen() {
    // An event that arrives during a running sequence is ignored and adds nothing to the score.
    if (ClientPrefs::data->lowQuality || limoKillingState != HenchmenKillState::WAIT) return;
    // Only the pole needs a start position, as stepKilling() derives the light and the corpses
    // from it.
    limoMetalPole->x = -400;
    limoMetalPole->set_visible(true);
    limoLight->set_visible(true);
    limoCorpse->set_visible(false);
    limoCorpseTwo->set_visible(false);
    limoKillingState = HenchmenKillState::KILLING;
    const double kills = Achievements::addScore("roadkill_enthusiast");
    OrbG::log->add(rt::Value("Henchmen kills: " + rt::Value(kills).toString()));
}

void Limo::resetLimoKill() {
    for (BGSprite* sprite : {limoMetalPole.get(), limoLight.get(), limoCorpse.get(), limoCorpseTwo.get()}) {
        // These are null in low quality, and this method can also be called by name through the
        // reflection below.
        if (!sprite) continue;
        sprite->x = -500;
        sprite->set_visible(false);
    }
}

// Sets each position afresh from the limousine instead of adding to it, which also brings back the
// dancers that stepKilling() threw off to the right.
void Limo::dancersParenting() {
    if (!grpLimoDancers || !bgLimo) return;
    int32_t i = 0;
    grpLimoDancers->forEachMember([&](BackgroundDancer* dancer) {
        dancer->x = kDancerSpacing * i++ + dancersDiff + bgLimo->x;
    });
}

void Limo::update(double elapsed) {
    if (ClientPrefs::data->lowQuality) return;
    // Backwards, as finished particles are spliced out.
    for (int32_t i = intact(grpLimoParticles.get()) ? slotCount(*grpLimoParticles) - 1 : -1; i >= 0; --i) {
        const rt::Ref<BGSprite> particle(grpLimoParticles->member(i));
        const auto anim = intact(particle.get()) ? particle->animation->get_curAnim() : nullptr;
        if (!anim || !anim->finished) continue;
        particle->kill();
        // Taken out of the group before it is destroyed, so the group does not keep a dead sprite.
        grpLimoParticles->remove(particle.get(), true);
        particle->destroy();
    }
    switch (limoKillingState) {
        case HenchmenKillState::WAIT: break;
        case HenchmenKillState::KILLING: stepKilling(elapsed); break;
        case HenchmenKillState::SPEEDING_OFFSCREEN:
            // The speed counts leftwards. It starts at 800, reaches 0 after 0.2 s and then turns
            // negative, so the limousine drifts left a little before it shoots off to the right.
            // The dancers are not moved along here, as they are already out of view.
            limoSpeed -= 4000 * elapsed;
            bgLimo->x -= limoSpeed * elapsed;
            if (bgLimo->x > OrbG::width * 1.5) {
                // Positive again, so the limousine now comes in from the right; it slows to 1000
                // within one second.
                limoSpeed = 3000;
                limoKillingState = HenchmenKillState::SPEEDING;
            }
            break;
        case HenchmenKillState::SPEEDING:
            limoSpeed = std::max(limoSpeed - 2000 * elapsed, 1000.0);
            bgLimo->x -= limoSpeed * elapsed;
            // Runs past the resting x of -150 on purpose, so that STOPPING can ease it back.
            if (bgLimo->x < -275) {
                limoKillingState = HenchmenKillState::STOPPING;
                limoSpeed = 800;
            }
            dancersParenting();
            break;
        case HenchmenKillState::STOPPING:
            // Shrinks the distance by a factor that depends on the time alone, so the frame rate
            // does not change the motion. From -275 the distance is -125; after 0.1 s it is about
            // -51, which puts x near -201.
            bgLimo->x = kLimoRestX + (bgLimo->x - kLimoRestX) * std::exp(-9 * elapsed);
            // The easing never quite arrives, so x snaps to rest once it rounds to -150, about 0.6
            // s after the start.
            if (std::floor(bgLimo->x + 0.5) == kLimoRestX) {
                bgLimo->x = kLimoRestX;
                limoKillingState = HenchmenKillState::WAIT;
            }
            dancersParenting();
            break;
    }
}

void Limo::stepKilling(double elapsed) {
    limoMetalPole->x += 5000 * elapsed;
    // The corpses move along even while hidden, so they are in place when hitDancer() shows them.
    // With the pole at 1000 the light is at 820 and the corpses at 770 and 855.
    limoLight->x = limoMetalPole->x - 180;
    limoCorpse->x = limoLight->x - 50;
    limoCorpseTwo->x = limoLight->x + 35;
    int32_t i = 0;
    grpLimoDancers->forEachMember([&](BackgroundDancer* dancer) {
        const int32_t index = i++;
        // Dancer 2 is hit once the light passes 370 * 2 + 170 = 910. The first test skips dancers
        // already thrown out, so each is hit once.
        if (dancer->x >= OrbG::width * 1.5 || limoLight->x <= kDancerSpacing * index + 170) return;
        hitDancer(index, *dancer);
        // Comes after the hit, since hitDancer() places the gore where the dancer stood.
        dancer->x += OrbG::width * 2;
    });
    if (limoMetalPole->x > OrbG::width * 2) {
        resetLimoKill();
        limoSpeed = 800;
        limoKillingState = HenchmenKillState::SPEEDING_OFFSCREEN;
    }
}

// Dancers 0 and 3 burst into particles, 1 and 2 each reveal a corpse on the pole, and the last one
// simply disappears.
void Limo::hitDancer(int32_t index, const BackgroundDancer& dancer) {
    switch (index) {
        case 0:
        case 3: {
            if (index == 0) StageKit::playSound("dancerdeath", 0.5);
            // Selects the animation: "hench leg spin PINK" for dancer 0 and "hench leg spin 2
            // PINK" for dancer 3.
            const std::string separator = index == 0 ? " " : " 2 ";
            const double x = dancer.x, y = dancer.y;
            gore("gore/noooooo", x + 200, y, "hench leg spin" + separator + "PINK");
            gore("gore/noooooo", x + 160, y + 200, "hench arm spin" + separator + "PINK");
            gore("gore/noooooo", x, y + 50, "hench head spin" + separator + "PINK");
            gore("gore/stupidBlood", x - 110, y + 20, "blood", true);
            break;
        }
        case 1: limoCorpse->set_visible(true); break;
        case 2: limoCorpseTwo->set_visible(true); break;
        default: break;
    }
}

void Limo::gore(const char* image, double x, double y, const std::string& anim, bool flipped) {
    auto particle = animated(image, x, y, 0.4, anim, false);
    if (flipped) {
        particle->set_flipX(true);
        particle->angle = -57.5;
    }
    grpLimoParticles->add(particle.get());
}

// Members are found by these strings at run time, so a renamed member should keep its string. The
// helpers stepKilling, hitDancer and gore are not exposed.
RT_REFLECT(Limo, "states.stages.Limo", BaseStage) {
    using C = Limo;
    r.construct([](rt::Args) { return BaseStage::build<C>(); });
    r.field("grpLimoDancers", &C::grpLimoDancers);
    r.field("fastCar", &C::fastCar);
    r.field("fastCarCanDrive", &C::fastCarCanDrive);
    r.field("limoKillingState", &C::limoKillingState);
    r.field("limoMetalPole", &C::limoMetalPole);
    r.field("limoLight", &C::limoLight);
    r.field("limoCorpse", &C::limoCorpse);
    r.field("limoCorpseTwo", &C::limoCorpseTwo);
    r.field("bgLimo", &C::bgLimo);
    r.field("grpLimoParticles", &C::grpLimoParticles);
    r.field("dancersDiff", &C::dancersDiff);
    r.field("limoSpeed", &C::limoSpeed);
    r.field("carTimer", &C::carTimer);
    r.method("create", &C::create);
    r.method("createPost", &C::createPost);
    r.method("update", &C::update);
    r.method("beatHit", &C::beatHit);
    r.method("openSubState", &C::openSubState);
    r.method("closeSubState", &C::closeSubState);
    r.method("eventCalled", &C::eventCalled);
    r.method("fastCarDrive", &C::fastCarDrive);
    r.method("resetFastCar", &C::resetFastCar);
    r.method("killHenchmen", &C::killHenchmen);
    r.method("resetLimoKill", &C::resetLimoKill);
    r.method("dancersParenting", &C::dancersParenting);
}
