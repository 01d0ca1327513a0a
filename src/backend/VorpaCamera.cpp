#include "backend/VorpaCamera.h"

#include <cmath>

#include "runtime/ClassInfo.h"

void VorpaCamera::update(double elapsed) {
    if (target) updateFollowDelta(elapsed);
    updateScroll();
    updateFlash(elapsed);
    updateFade(elapsed);
    flashSprite->filters = filtersEnabled ? filters : rt::Value();
    updateFlashSpritePosition();
    updateShake(elapsed);
}

void VorpaCamera::updateFollowDelta(double elapsed) {
    // The engine camera's follow works out the scroll target (dead zone, screen steps, lead);
    // with a lerp of 0 it leaves the scroll where it is, and the easing is done here.
    const double lerp = followLerp;
    followLerp = 0;
    updateFollow();
    followLerp = lerp;
    const double mult = 1.0 - std::exp(-elapsed * followLerp / 0.016666666666666666);
    scroll->set_x(mult * (_scrollTarget->x - scroll->x) + scroll->x);
    scroll->set_y(mult * (_scrollTarget->y - scroll->y) + scroll->y);
}

RT_REFLECT(VorpaCamera, "backend.VorpaCamera", OrbCamera) {
    r.construct([](rt::Args a) {
        return rt::make<VorpaCamera>(a.num(0), a.num(1), a.integer(2), a.integer(3), a.num(4));
    });
    // `update` and `followLerp` with its setter are the engine camera's entries, which reach
    // the overrides.
    r.method("updateFollowDelta", &VorpaCamera::updateFollowDelta, {0.0});
}
