#include "orb/tweens/misc/ColorTween.h"

#include <algorithm>
#include <cmath>

#include "orb/tweens/OrbTweenManager.h"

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

namespace {
// Channels from `from` toward `to` by the factor, each truncated toward zero and clamped to
// 0..255 (an overshooting ease leaves the channel range).
int32_t interpolate(int32_t from, int32_t to, double factor) {
    uint32_t packed = 0;
    for (int shift : {16, 8, 0, 24}) {
        const int32_t a = (static_cast<uint32_t>(from) >> shift) & 0xFF;
        const int32_t b = (static_cast<uint32_t>(to) >> shift) & 0xFF;
        const double mixed = (b - a) * factor + a;
        const double channel = std::clamp(std::trunc(mixed), 0.0, 255.0);
        packed |= (std::isnan(channel) ? 0u : static_cast<uint32_t>(channel)) << shift;
    }
    return static_cast<int32_t>(packed);
}
}  // namespace

void ColorTween::update(double elapsed) {
    static const rt::Name kColor("color"), kAlpha("alpha");
    OrbTween::update(elapsed);
    color = interpolate(startColor, endColor, scale);
    if (!sprite) return;
    const rt::Value target(sprite);
    rt::setProperty(target, kColor, rt::Value(color));
    rt::setProperty(target, kAlpha, rt::Value(static_cast<double>((static_cast<uint32_t>(color) >> 24) & 0xFF) / 255));
}

bool ColorTween::isTweenOf(const rt::Value& object, const rt::Value& field) {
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
