/*
 * Maps the base tween's progress onto a number and reports it through an optional callback; set-up
 * itself does not call the callback.
 */
#include "orb/tweens/misc/NumTween.h"

#include "orb/tweens/OrbTweenManager.h"
#include "runtime/Function.h"

NumTween::NumTween(rt::Value options, rt::Ref<OrbTweenManager> manager)
    : OrbTween(std::move(options), std::move(manager)) {}

NumTween* NumTween::tween(double fromValue, double toValue, double duration, const rt::Value& tweenFunction) {
    _tweenFunction = tweenFunction;
    value = _start = fromValue;
    _range = toValue - fromValue;
    this->duration = duration;
    start();
    return this;
}

void NumTween::update(double elapsed) {
    OrbTween::update(elapsed);
    // From 2 to 10 the range is 8, so a scale of 0.25 gives 4. The value is stored before the
    // call, so the callback can also read it from the tween.
    value = _range * scale + _start;
    if (!_tweenFunction.isNull()) rt::callValue(_tweenFunction, value);
}

void NumTween::destroy() {
    OrbTween::destroy();
    // Letting go of the callback also drops this tween's hold on it.
    _tweenFunction = rt::Value();
}

RT_REFLECT(NumTween, "orb.tweens.misc.NumTween", OrbTween) {
    r.construct([](rt::Args a) { return rt::make<NumTween>(a.value(0), rt::Ref(a.object<OrbTweenManager>(1))); });
    r.field("value", &NumTween::value);
    r.functionField("_tweenFunction", &NumTween::_tweenFunction);
    r.field("_start", &NumTween::_start);
    r.field("_range", &NumTween::_range);
    r.method("destroy", &NumTween::destroy);
    r.method("tween", &NumTween::tween);
    r.method("update", &NumTween::update);
}
