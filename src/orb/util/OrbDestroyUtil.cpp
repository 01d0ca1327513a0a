/*
 * Holds the bitmap and display-list helpers that need no template, and the script entries for the
 * whole class. Those entries look up the destroy and put interfaces at run time, where the native
 * templates rely on the static type.
 */
#include "orb/util/OrbDestroyUtil.h"

#include "runtime/Array.h"

rt::Ref<platform::BitmapData> OrbDestroyUtil::disposeIfNotEqual(platform::BitmapData* bitmap, double wantedWidth,
                                                                double wantedHeight) {
    if (!bitmap) return nullptr;
    // The integer sizes are widened to double, so a fractional size never matches: a bitmap 100
    // wide is kept for 100 and disposed for 100.5.
    if (static_cast<double>(bitmap->width()) == wantedWidth && static_cast<double>(bitmap->height()) == wantedHeight)
        return rt::Ref<platform::BitmapData>(bitmap);
    bitmap->dispose();
    return nullptr;
}

rt::Ref<platform::DisplayObject> OrbDestroyUtil::removeChild(platform::DisplayObjectContainer* container,
                                                             platform::DisplayObject* child) {
    if (container && child && container->contains(child)) container->removeChild(child);
    return nullptr;
}

// By name, each argument counts as null unless it is of the declared kind.
RT_REFLECT(OrbDestroyUtil, "orb.util.OrbDestroyUtil", rt::Object) {
    r.staticMethod("destroy", [](const rt::Value& object) {
        // An object without the interface makes the cast null and is passed over.
        if (auto* d = dynamic_cast<IOrbDestroyable*>(object.rawObject())) d->destroy();
        return rt::Value();
    });
    r.staticMethod("destroyArray", [](rt::Array* array) {
        // The address of the script array's own storage is passed, so that array is emptied in
        // place.
        OrbDestroyUtil::destroyArray(array ? &array->items : nullptr);
        return rt::Value();
    });
    r.staticMethod("put", [](const rt::Value& object) {
        if (auto* p = dynamic_cast<IOrbPooled*>(object.rawObject())) p->put();
        return rt::Value();
    });
    r.staticMethod("putArray", [](rt::Array* array) {
        OrbDestroyUtil::putArray(array ? &array->items : nullptr);
        return rt::Value();
    });
    r.staticMethod("dispose", &OrbDestroyUtil::dispose);
    r.staticMethod("disposeIfNotEqual", &OrbDestroyUtil::disposeIfNotEqual);
    r.staticMethod("removeChild", &OrbDestroyUtil::removeChild);
}
