/*
 * Carries a tween's position over to a game object, reached by property and method name instead of
 * by class. setObject takes the object and its immovable flag, update and postUpdate place it, and
 * onEnd gives the flag back. Subclasses compute x and y after the base update and call postUpdate
 * when the new position must show at once.
 */
#include "orb/tweens/motion/Motion.h"

#include "orb/tweens/OrbTweenManager.h"
#include "runtime/Error.h"

namespace {
const rt::Name kImmovable("immovable"), kSetPosition("setPosition");
}

Motion::Motion(rt::Value options, rt::Ref<OrbTweenManager> manager)
    : OrbTween(std::move(options), std::move(manager)) {}

void Motion::renew(rt::Value options, rt::Ref<OrbTweenManager> manager) {
    OrbTween::renew(std::move(options), std::move(manager));
    x = y = 0;
    _object = nullptr;
    _wasObjectImmovable = false;
}

Motion* Motion::setObject(const rt::Ref<rt::Object>& object) {
    _object = object;
    if (!object) rt::throwNullReference();
    // The old flag has to be read before the next line overwrites it, as onEnd restores this copy.
    _wasObjectImmovable = rt::getProperty(rt::Value(object), kImmovable).toBool();
    rt::setProperty(rt::Value(object), kImmovable, rt::Value(true));
    return this;
}

void Motion::update(double elapsed) {
    OrbTween::update(elapsed);
    postUpdate();
}

void Motion::postUpdate() {
    // A motion without an object still runs; its x and y simply go nowhere.
    if (!_object) return;
    const rt::Value position[] = {rt::Value(x), rt::Value(y)};
    rt::callMethod(rt::Value(_object), kSetPosition, position);
}

void Motion::onEnd() {
    if (_object) rt::setProperty(rt::Value(_object), kImmovable, rt::Value(_wasObjectImmovable));
    OrbTween::onEnd();
}

// The returned reference does not keep the array alive; the field passed in must go on holding it.
rt::Array& Motion::listOf(const rt::Ref<rt::Array>& list) {
    if (!list) rt::throwNullReference();
    return *list;
}

void Motion::destroy() {
    OrbTween::destroy();
    _object = nullptr;
}

bool Motion::isTweenOf(const rt::Value& object, const rt::Value& field) {
    if (!object.equals(rt::Value(_object))) return false;
    // A null field asks about the object as a whole; otherwise just the two coordinates count as
    // moved.
    if (field.isNull()) return true;
    const std::string name = field.toString();
    return name == "x" || name == "y";
}

RT_REFLECT(Motion, "orb.tweens.motion.Motion", OrbTween) {
    r.construct([](rt::Args a) { return rt::make<Motion>(a.value(0), rt::Ref(a.object<OrbTweenManager>(1))); });
    r.field("x", &Motion::x);
    r.field("y", &Motion::y);
    r.field("_object", &Motion::_object);
    r.field("_wasObjectImmovable", &Motion::_wasObjectImmovable);
    r.method("setObject", &Motion::setObject);
    r.method("postUpdate", &Motion::postUpdate);
    r.method("update", &Motion::update);
    r.method("onEnd", &Motion::onEnd);
    r.method("destroy", &Motion::destroy);
    r.method("isTweenOf", &Motion::isTweenOf);
}
