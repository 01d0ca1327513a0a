/*
 * Makes an object blink by toggling its visibility on a timer, with one flicker bound to an object
 * at a time. `flicker` takes an instance from the pool, starts its timer and binds it in the
 * shared map; each timer loop then enters `flickerProgress`. A run ends through its last loop or
 * through `stop`, and both unbind the object and put the instance back in the pool.
 */
#include "orb/effects/OrbFlicker.h"

#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/util/OrbPool.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"

rt::Ref<OrbPool>& OrbFlicker::pool() {
    static rt::Ref<OrbPool> pool = OrbPool::of<OrbFlicker>("OrbFlicker");
    return pool;
}

rt::Ref<rt::ObjectMap>& OrbFlicker::boundObjects() {
    static rt::Ref<rt::ObjectMap> bound = rt::make<rt::ObjectMap>();
    return bound;
}

rt::Ref<OrbFlicker> OrbFlicker::flicker(OrbObject* object, double duration, double interval, bool endVisibility,
                                        bool forceRestart, const rt::Value& completionCallback,
                                        const rt::Value& progressCallback) {
    if (!object) return nullptr;
    if (isFlickering(object)) {
        // The running flicker is returned with its earlier settings; the new durations and
        // callbacks are ignored.
        if (!forceRestart) return rt::Ref<OrbFlicker>(boundTo(object));
        // Stopping comes before the take below, because it shows the object, removes its old
        // binding and returns the old instance to the pool.
        stopFlickering(object);
    }
    // `start` divides by the interval, so zero or a negative value is replaced first.
    if (interval <= 0) interval = OrbG::elapsed;
    rt::Ref<OrbFlicker> flicker = OrbPool::take<OrbFlicker>(pool());
    flicker->start(object, duration, interval, endVisibility, completionCallback, progressCallback);
    // Only this function binds the object. A flicker started directly through `start` is not found
    // by `isFlickering` or `stopFlickering`.
    boundObjects()->set(rt::Ref<rt::Object>(object), rt::Value(flicker));
    return flicker;
}

bool OrbFlicker::isFlickering(OrbObject* object) {
    return object && rt::deref(boundObjects()).exists(rt::Ref<rt::Object>(object));
}

OrbFlicker* OrbFlicker::boundTo(OrbObject* object) {
    // Gives null for an object without a binding, which `stopFlickering` relies on.
    return rt::deref(boundObjects()).get(rt::Ref<rt::Object>(object)).as<OrbFlicker>();
}

void OrbFlicker::stopFlickering(OrbObject* object) {
    if (!object) return;
    if (OrbFlicker* flicker = boundTo(object)) flicker->stop();
}

void OrbFlicker::start(OrbObject* object, double duration, double interval, bool endVisibility,
                       const rt::Value& completionCallback, const rt::Value& progressCallback) {
    if (!object) rt::throwNullReference();
    this->object = rt::Ref<OrbObject>(object);
    this->duration = duration;
    this->interval = interval;
    this->completionCallback = completionCallback;
    this->progressCallback = progressCallback;
    this->endVisibility = endVisibility;
    // Each run gets a new timer, since `flickerProgress` compares timers to tell this run from an
    // earlier one.
    timer = rt::make<OrbTimer>();
    // The loop count is a whole number: duration 1 with interval 0.3 gives 3 loops.
    timer->start(interval, rt::getField(rt::Value(this), "flickerProgress"), rt::toInt32(duration / interval));
}

void OrbFlicker::stop() {
    if (timer) timer->cancel();
    // An early stop leaves the object visible whatever `endVisibility` says, and the completion
    // callback is not called.
    if (object) object->set_visible(true);
    releaseToPool();
}

void OrbFlicker::releaseToPool() {
    // Removing the map entry may drop the last other reference, and `this` is still needed for the
    // pool.
    rt::Ref<OrbFlicker> keep(this);
    // `object` is the map key, so the binding has to go before the field is cleared.
    if (object) rt::deref(boundObjects()).remove(object);
    if (const rt::Ref<OrbPool>& p = pool()) p->put(this);
}

void OrbFlicker::destroy() {
    object = nullptr;
    timer = nullptr;
    completionCallback = rt::Value();
    progressCallback = rt::Value();
}

void OrbFlicker::flickerProgress(OrbTimer* timer) {
    rt::Ref<OrbFlicker> keep(this);
    // A call from a timer of an earlier run (the flicker was stopped or restarted since) does
    // nothing, and neither does the rest of this run once a callback stopped or restarted it.
    const auto current = [&] { return timer && this->timer.get() == timer && object; };
    if (!current()) return;
    object->set_visible(!object->visible);
    if (!progressCallback.isNull()) rt::callValue(progressCallback, rt::Value(this));
    // A loop count of zero or less, as from duration 0, never gets past this test, so such a run
    // lasts until it is stopped.
    if (!current() || timer->loops <= 0 || timer->get_elapsedLoops() != timer->loops) return;
    // Three toggles would leave a visible object hidden, so the final state is set explicitly,
    // before the completion callback can look at it.
    object->set_visible(endVisibility);
    if (!completionCallback.isNull()) rt::callValue(completionCallback, rt::Value(this));
    // If the completion callback restarted this instance, it has a new timer and must stay out of
    // the pool.
    if (current()) releaseToPool();
}

RT_REFLECT(OrbFlicker, "orb.effects.OrbFlicker", rt::Object) {
    r.construct([](rt::Args) { return rt::make<OrbFlicker>(); });
    r.field("object", &OrbFlicker::object);
    r.field("endVisibility", &OrbFlicker::endVisibility);
    r.field("timer", &OrbFlicker::timer);
    r.functionField("completionCallback", &OrbFlicker::completionCallback);
    r.functionField("progressCallback", &OrbFlicker::progressCallback);
    r.field("duration", &OrbFlicker::duration);
    r.field("interval", &OrbFlicker::interval);
    r.method("start", &OrbFlicker::start);
    r.method("stop", &OrbFlicker::stop);
    r.method("release", &OrbFlicker::releaseToPool);
    r.method("destroy", &OrbFlicker::destroy);
    r.method("flickerProgress", &OrbFlicker::flickerProgress);
    r.staticField("_pool", &OrbFlicker::pool());
    r.staticField("_boundObjects", &OrbFlicker::boundObjects());
    // With only an object given, the defaults make 1.0 / 0.04 = 25 loops, end visible and restart
    // a flicker already running.
    r.staticMethod("flicker", &OrbFlicker::flicker, {1.0, 0.04, true, true, rt::Value(), rt::Value()});
    r.staticMethod("isFlickering", &OrbFlicker::isFlickering);
    r.staticMethod("stopFlickering", &OrbFlicker::stopFlickering);
}
