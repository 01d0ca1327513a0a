#include "orb/util/OrbDestroyUtil.h"

// By name, each argument counts as null unless it is of the declared kind.
RT_REFLECT(OrbDestroyUtil, "orb.util.OrbDestroyUtil", rt::Object) {
    r.staticMethod("destroy", [](const rt::Value& object) {
        if (auto* d = dynamic_cast<IOrbDestroyable*>(object.rawObject())) d->destroy();
        return rt::Value();
    });
    r.staticMethod("destroyArray", [](rt::Array* array) {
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
}
