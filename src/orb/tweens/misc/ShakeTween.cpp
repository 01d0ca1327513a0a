/*
 * Displaces a sprite's offset at random around a remembered resting point. Set-up copies that
 * point, `update` picks a new displacement from it on the chosen axes, and `destroy` writes it
 * back. The copy must therefore stay unchanged while the shake runs, and the sprite reference must
 * last until the offset has been restored.
 */
#include "orb/tweens/misc/ShakeTween.h"

#include "orb/OrbG.h"
#include "orb/math/OrbRandom.h"
#include "orb/tweens/OrbTweenManager.h"
#include "runtime/Error.h"

namespace {
const rt::Name kOffset("offset"), kWidth("width"), kHeight("height"), kX("x"), kY("y");

// A random number between the bounds from the game-wide generator.
double randomBetween(double lo, double hi) {
    // A missing generator raises the null-reference error instead of being dereferenced.
    if (!OrbG::random) rt::throwNullReference();
    return OrbG::random->float_(lo, hi);
}
}  // namespace

ShakeTween::ShakeTween(rt::Value options, rt::Ref<OrbTweenManager> manager)
    : OrbTween(std::move(options), std::move(manager)) {}

ShakeTween* ShakeTween::tween(const rt::Ref<rt::Object>& sprite, double intensity, double duration, int32_t axes) {
    this->intensity = intensity;
    this->sprite = sprite;
    this->duration = duration;
    this->axes = axes;
    // This read raises the error for a null sprite, so it comes before `start` and such a tween is
    // not started.
    const rt::Value at = offset();
    // A new point is made because `update` changes the x and y of the sprite's own offset object;
    // keeping a reference to that object would lose the resting place.
    initialOffset = rt::make<OrbBasePoint>(rt::getProperty(at, kX).toFloat(), rt::getProperty(at, kY).toFloat());
    start();
    return this;
}

rt::Value ShakeTween::offset() const {
    if (!sprite) rt::throwNullReference();
    return rt::getProperty(rt::Value(sprite), kOffset);
}

void ShakeTween::update(double elapsed) {
    OrbTween::update(elapsed);
    const rt::Value target(sprite);
    if (axes == OrbAxes::X || axes == OrbAxes::XY) {
        const double width = rt::getProperty(target, kWidth).toFloat();
        // The displacement starts from the initial offset, not the current one, so steps do not
        // add up to a drift. A width of 200 and an intensity of 0.05 give up to 10 either way. The
        // width is read anew on each step, so a resized sprite shakes in proportion.
        rt::setProperty(offset(), kX, rt::Value(initialOffset->x + randomBetween(-intensity * width, width * intensity)));
    }
    if (axes == OrbAxes::Y || axes == OrbAxes::XY) {
        const double height = rt::getProperty(target, kHeight).toFloat();
        rt::setProperty(offset(), kY, rt::Value(initialOffset->y + randomBetween(-intensity * height, height * intensity)));
    }
}

bool ShakeTween::isTweenOf(const rt::Value& object, const rt::Value& field) {
    return object.equals(rt::Value(sprite)) && (field.isNull() || field.toString() == "shake");
}

rt::Value ShakeTween::offsetToPutBack() const {
    // `hasField` is asked before the offset is read, since this runs during destruction, where the
    // sprite may have been replaced by an unsuitable object.
    if (!sprite || !initialOffset || !rt::hasField(rt::Value(sprite), kOffset)) return {};
    rt::Value at = rt::getProperty(rt::Value(sprite), kOffset);
    return rt::hasField(at, kX) && rt::hasField(at, kY) ? at : rt::Value();
}

void ShakeTween::destroy() {
    OrbTween::destroy();
    if (const rt::Value at = offsetToPutBack(); !at.isNull()) {
        OrbBasePoint* point = at.as<OrbBasePoint>();
        // An offset of another class gives a null `point` and is written by name; a point already
        // equal to the initial one is left alone.
        if (!point || !point->equals(initialOffset)) {
            rt::setProperty(at, kX, rt::Value(initialOffset->x));
            rt::setProperty(at, kY, rt::Value(initialOffset->y));
        }
    }
    sprite = nullptr;
    initialOffset = nullptr;
}

RT_REFLECT(ShakeTween, "orb.tweens.misc.ShakeTween", OrbTween) {
    r.construct([](rt::Args a) { return rt::make<ShakeTween>(a.value(0), rt::Ref(a.object<OrbTweenManager>(1))); });
    r.field("intensity", &ShakeTween::intensity);
    r.field("axes", &ShakeTween::axes);
    r.field("sprite", &ShakeTween::sprite);
    r.field("initialOffset", &ShakeTween::initialOffset);
    r.method("tween", &ShakeTween::tween, {0.05, 1.0, OrbAxes::XY});
    r.method("destroy", &ShakeTween::destroy);
    r.method("update", &ShakeTween::update);
    r.method("isTweenOf", &ShakeTween::isTweenOf);
}
