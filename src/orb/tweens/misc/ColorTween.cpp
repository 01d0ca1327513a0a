/*
 * Blends two packed colours by the base tween's progress. Set-up stores both ends and starts the
 * clock without touching the sprite; the sprite is first written by `update`, which sets its
 * colour and then its alpha.
 */
#include "orb/tweens/misc/ColorTween.h"

#include "orb/tweens/OrbTweenManager.h"
#include "orb/util/OrbColor.h"

ColorTween::ColorTween(rt::Value options, rt::Ref<OrbTweenManager> manager)
    : OrbTween(std::move(options), std::move(manager)) {}

ColorTween* ColorTween::tween(double duration, int32_t fromColor, int32_t toColor, const rt::Ref<rt::Object>& sprite) {
    startColor = color = fromColor;
    endColor = toColor;
    this->duration = duration;
    this->sprite = sprite;
    start();
    return this;
}

void ColorTween::update(double elapsed) {
    static const rt::Name kColor("color"), kAlpha("alpha");
    OrbTween::update(elapsed);
    color = OrbColor::interpolate(startColor, endColor, scale);
    // Without a sprite the tween still computes `color`, which callers can read.
    if (!sprite) return;
    const rt::Value target(sprite);
    rt::setProperty(target, kColor, rt::Value(color));
    // The unsigned cast keeps the shift from smearing the sign bit when alpha is 128 or more. An
    // alpha byte of 0x80 gives 128 / 255, about 0.502.
    rt::setProperty(target, kAlpha, rt::Value(static_cast<double>((static_cast<uint32_t>(color) >> 24) & 0xFF) / 255));
}

bool ColorTween::isTweenOf(const rt::Value& object, const rt::Value& field) {
    // The tween answers to the name "color" or to a null field.
    return object.equals(rt::Value(sprite)) && (field.isNull() || field.toString() == "color");
}

void ColorTween::destroy() {
    OrbTween::destroy();
    sprite = nullptr;
}

RT_REFLECT(ColorTween, "orb.tweens.misc.ColorTween", OrbTween) {
    r.construct([](rt::Args a) { return rt::make<ColorTween>(a.value(0), rt::Ref(a.object<OrbTweenManager>(1))); });
    r.field("color", &ColorTween::color);
    r.field("startColor", &ColorTween::startColor);
    r.field("endColor", &ColorTween::endColor);
    r.field("sprite", &ColorTween::sprite);
    r.method("destroy", &ColorTween::destroy);
    r.method("tween", &ColorTween::tween);
    r.method("update", &ColorTween::update);
    r.method("isTweenOf", &ColorTween::isTweenOf);
}
