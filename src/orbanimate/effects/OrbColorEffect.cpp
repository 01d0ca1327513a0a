/*
 * Caches a colour transform behind a dirty flag: process() writes into the object that transform()
 * hands out, and __create() runs it when the flag is set.
 */
#include "orbanimate/effects/OrbColorEffect.h"

#include "platform/geom/ColorTransformObject.h"

platform::ColorTransformObject& OrbColorEffect::__create() {
    // start() does not clear the flag, so the first call recomputes even right after construction.
    if (renderDirty) {
        process();
        renderDirty = false;
    }
    return transform();
}

platform::ColorTransformObject& OrbColorEffect::transform() {
    if (!c_Transform) c_Transform = rt::make<platform::ColorTransformObject>();
    return *c_Transform;
}

RT_REFLECT(OrbColorEffect, "orbanimate.effects.OrbColorEffect", rt::Object) {
    r.construct([](rt::Args) { return rt::make<OrbColorEffect>(); });
    r.field("renderDirty", &OrbColorEffect::renderDirty);
    r.field("c_Transform", &OrbColorEffect::c_Transform);
    r.method("process", &OrbColorEffect::process);
    r.method("__create", [](OrbColorEffect* e) { return rt::Ref<platform::ColorTransformObject>(&e->__create()); });
}
