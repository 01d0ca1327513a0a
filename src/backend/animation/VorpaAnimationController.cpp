/*
 * Advances the current animation by scaled time, or, when there is none, turns the prerotated
 * frames with the sprite's angle.
 */
#include "backend/animation/VorpaAnimationController.h"

#include "orb/OrbG.h"
#include "orb/OrbSprite.h"

void VorpaAnimationController::update(double elapsed) {
    if (const rt::Ref<OrbAnimation> anim = _curAnim) {
        // Code run by the animation's update may release this controller; the reference keeps it
        // alive until the call returns.
        const rt::Ref<VorpaAnimationController> keep(this);
        // With a timeScale of 2 and a global scale of 0.5 the speed is 1, or 2 when
        // followGlobalSpeed is off.
        const double speed = followGlobalSpeed ? timeScale * OrbG::animationTimeScale : timeScale;
        anim->update(elapsed * speed);
    } else if (_prerotated && _sprite) {
        _prerotated->set_angle(_sprite->angle);
    }
}

RT_REFLECT(VorpaAnimationController, "backend.animation.VorpaAnimationController", OrbAnimationController) {
    using C = VorpaAnimationController;
    r.construct([](rt::Args a) { return rt::make<C>(a.object<OrbSprite>(0)); });
    r.field("followGlobalSpeed", &C::followGlobalSpeed);
    r.method("update", &C::update);
}
