/*
 * Turns the base tween's progress into an angle and writes it to an optional sprite. The unwrapped
 * angle stays in the tween; the modulo applies to the written value alone.
 */
#include "orb/tweens/misc/AngleTween.h"

#include <cmath>

#include "orb/tweens/OrbTweenManager.h"

AngleTween::AngleTween(rt::Value options, rt::Ref<OrbTweenManager> manager)
    : OrbTween(std::move(options), std::move(manager)) {}

AngleTween* AngleTween::tween(double fromAngle, double toAngle, double duration, const rt::Ref<rt::Object>& sprite) {
    angle = _start = fromAngle;
    // The range keeps its sign and is not shortened: 350 to 10 gives -340, a turn the long way
    // back.
    _range = toAngle - fromAngle;
    this->duration = duration;
    this->sprite = sprite;
    applyAngle(fromAngle);
    start();
    return this;
}

void AngleTween::update(double elapsed) {
    // The base update comes first because the next line reads `scale`.
    OrbTween::update(elapsed);
    angle = _range * scale + _start;
    applyAngle(angle);
}

void AngleTween::applyAngle(double degrees) {
    static const rt::Name kAngle("angle");
    // fmod keeps the sign of its first operand, so -450 is written as -90.
    if (sprite) rt::setProperty(rt::Value(sprite), kAngle, rt::Value(std::fmod(degrees, 360.0)));
}

bool AngleTween::isTweenOf(const rt::Value& object, const rt::Value& field) {
    // A null field matches whatever this tween changes on the sprite.
    return object.equals(rt::Value(sprite)) && (field.isNull() || field.toString() == "angle");
}

void AngleTween::destroy() {
    OrbTween::destroy();
    sprite = nullptr;
}

RT_REFLECT(AngleTween, "orb.tweens.misc.AngleTween", OrbTween) {
    r.construct([](rt::Args a) { return rt::make<AngleTween>(a.value(0), rt::Ref(a.object<OrbTweenManager>(1))); });
    r.field("angle", &AngleTween::angle);
    r.field("sprite", &AngleTween::sprite);
    r.field("_start", &AngleTween::_start);
    r.field("_range", &AngleTween::_range);
    r.method("destroy", &AngleTween::destroy);
    r.method("tween", &AngleTween::tween);
    r.method("update", &AngleTween::update);
    r.method("isTweenOf", &AngleTween::isTweenOf);
}
