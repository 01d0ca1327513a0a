#pragma once

#include "orb/util/IOrbDestroyable.h"
#include "runtime/Maps.h"
#include "runtime/Reflect.h"

class OrbObject;
class OrbPool;
class OrbTimer;

// Makes an object blink: toggles its `visible` once per interval for a duration, then leaves it
// at `endVisibility` and calls the completion callback. At most one flicker runs per object;
// running flickers are bound to their objects in `_boundObjects`, idle ones wait in `_pool`, so
// callers go through the static `flicker`, `isFlickering` and `stopFlickering`.
class OrbFlicker : public rt::Object, public IOrbDestroyable {
    RT_CLASS(OrbFlicker);

public:
    // Idle flickers; hands out the most recently returned one first.
    static rt::Ref<OrbPool>& pool();
    // Object (by identity) → its running flicker.
    static rt::Ref<rt::ObjectMap>& boundObjects();

    // Starts a flicker on the object and returns it. A flicker already running for the object
    // is stopped and started anew with `forceRestart`, else returned untouched. An interval of
    // 0 or below means one step (`OrbG.elapsed`). Null for a null object.
    static rt::Ref<OrbFlicker> flicker(OrbObject* object, double duration = 1, double interval = 0.04,
                                       bool endVisibility = true, bool forceRestart = true,
                                       const rt::Value& completionCallback = {},
                                       const rt::Value& progressCallback = {});
    static bool isFlickering(OrbObject* object);
    static void stopFlickering(OrbObject* object);

    rt::Ref<OrbObject> object;
    bool endVisibility = false;
    rt::Ref<OrbTimer> timer;
    // Functions taking this flicker.
    rt::Value completionCallback;
    rt::Value progressCallback;
    // A duration shorter than one interval flickers until stopped.
    double duration = 0;
    double interval = 0;

    // Stores the settings and starts a timer on the global manager with trunc(duration /
    // interval) loops; the object keeps its visibility until the first interval has passed.
    // Raises the null-reference error for a null object, before changing anything.
    void start(OrbObject* object, double duration, double interval, bool endVisibility,
               const rt::Value& completionCallback, const rt::Value& progressCallback);
    // Ends early and shows the object; no completion callback.
    void stop();
    // Unbinds from the object and goes back to the pool; "release" by name (rt::Object's
    // `release` is the reference count's).
    void releaseToPool();
    // Drops the references; the numbers and `endVisibility` stay.
    void destroy() override;
    // The timer's completion function: one toggle, and the end after the last loop.
    void flickerProgress(OrbTimer* timer);

private:
    // The flicker running for the object, or null.
    static OrbFlicker* boundTo(OrbObject* object);
};
