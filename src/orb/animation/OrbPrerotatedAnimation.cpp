/*
 * Turns a sprite's angle into the number of the nearest baked copy and has the controller show
 * that frame. The constructor fixes the size of the ring, `set_angle` picks a copy within it, and
 * `set_curIndex` hands the choice on.
 */
#include "orb/animation/OrbPrerotatedAnimation.h"

#include <cmath>

#include "orb/animation/OrbAnimationController.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

const std::string OrbPrerotatedAnimation::PREROTATED = "prerotated_animation";

OrbPrerotatedAnimation::OrbPrerotatedAnimation(OrbAnimationController* parent, double baked)
    : OrbBaseAnimation(parent, PREROTATED), rotations(rt::toInt32(std::floor(360 / baked + 0.5))), baked(baked) {}

double OrbPrerotatedAnimation::set_angle(double value) {
    if (std::isnan(value)) throw rt::Error(rt::Value("angle must not be NaN"));
    // With `baked` 22.5 there are 16 rotations. An angle of -10 becomes 350 here, 350 / 22.5 + 0.5
    // floors to 16, and 16 modulo 16 selects copy 0.
    double degrees = std::floor(std::fmod(value, 360));
    if (degrees < 0) degrees += 360;
    // Angles just below a full turn round up to the copy of 0 degrees. Without a full ring of
    // copies (a baked angle above 720 or not positive) the one usable copy is copy 0.
    const int32_t index = rotations > 0 ? rt::intMod(rt::toInt32(std::floor(degrees / baked + 0.5)), rotations) : 0;
    // Angles that stay within one copy's range do not select the frame again, so the controller's
    // callback is not repeated.
    if (index != curIndex) set_curIndex(index);
    angle = value;
    return value;
}

int32_t OrbPrerotatedAnimation::set_curIndex(int32_t index) {
    curIndex = index;
    // The controller holds this animation in `_prerotated`, not `_curAnim`, so the base class's
    // test for the current animation would block the frame.
    if (parent) parent->set_frameIndex(index);
    return index;
}

rt::Ref<OrbBaseAnimation> OrbPrerotatedAnimation::clone(OrbAnimationController* newParent) {
    // The copy starts at angle 0 and index 0; neither is carried over.
    return rt::make<OrbPrerotatedAnimation>(newParent, baked);
}

RT_REFLECT(OrbPrerotatedAnimation, "orb.animation.OrbPrerotatedAnimation", OrbBaseAnimation) {
    r.construct([](rt::Args a) {
        return rt::make<OrbPrerotatedAnimation>(a.object<OrbAnimationController>(0), a.num(1));
    });
    r.staticField("PREROTATED", &OrbPrerotatedAnimation::PREROTATED);
    r.field("rotations", &OrbPrerotatedAnimation::rotations);
    r.field("baked", &OrbPrerotatedAnimation::baked);
    r.property("angle", &OrbPrerotatedAnimation::angle, nullptr, &OrbPrerotatedAnimation::set_angle);
}
