/*
 * Launches a speck with random motion and, once its life time has run out, lowers its alpha and
 * scale together each frame. Colour and graphic are set once at construction; start rerolls the
 * rest, so it can be called again for another flight.
 */
#include "states/stages/objects/HarborGlowParticle.h"

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "orb/math/OrbRandom.h"

HarborGlowParticle::HarborGlowParticle(double x, double y, uint32_t color) : OrbSprite(x, y) {
    set_color(color);
    loadGraphic(rt::Value(Paths::image("harbor/particle")));
    set_antialiasing(ClientPrefs::data->antialiasing);
    start();
}

void HarborGlowParticle::start() {
    OrbRandom& random = *OrbG::random;
    lifeTime = random.float_(0.6, 0.9);
    decay = random.float_(0.8, 1);
    // Without flashing, both the alpha and the fade speed are halved, so the fade lasts as long:
    // 0.5 at 0.45 a second takes about 1.1 s, as 1 does at 0.9.
    if (!ClientPrefs::data->flashing) {
        decay *= 0.5;
        set_alpha(0.5);
    } else {
        set_alpha(1);
    }
    originalScale = random.float_(0.75, 1);
    scale->set(originalScale, originalScale);
    // Drawn in its own statement because C++ does not fix the order in which two arguments of one
    // call are evaluated.
    const double scrollX = random.float_(0.3, 0.75);
    scrollFactor->set(scrollX, random.float_(0.65, 0.75));
    const double speedX = random.float_(-40, 40);
    velocity->set(speedX, random.float_(-250, -175));
    acceleration->set(random.float_(-10, 10), 25);
}

void HarborGlowParticle::update(double elapsed) {
    lifeTime -= elapsed;
    // Pinning the timer to 0 makes the next frame's subtraction negative again, so the fade goes
    // on frame by frame.
    if (lifeTime < 0) {
        lifeTime = 0;
        set_alpha(alpha - decay * elapsed);
        if (alpha > 0) scale->set(originalScale * alpha, originalScale * alpha);
    }
    OrbSprite::update(elapsed);
}

RT_REFLECT(HarborGlowParticle, "states.stages.objects.HarborGlowParticle", OrbSprite) {
    using C = HarborGlowParticle;
    r.construct([](rt::Args a) {
        // The default passes through a signed integer: 0xFFFFFFFF becomes -1, and the outer cast
        // turns it back.
        return rt::make<C>(a.num(0), a.num(1), static_cast<uint32_t>(a.integer(2, static_cast<int32_t>(0xFFFFFFFF))));
    });
    r.field("lifeTime", &C::lifeTime);
    r.field("decay", &C::decay);
    r.field("originalScale", &C::originalScale);
    r.method("start", &C::start);
    r.method("update", &C::update);
}
