#include "orbanimate/effects/OrbColorEffect.h"

#include "platform/geom/ColorTransformObject.h"

const platform::ColorTransform& OrbColorEffect::__create() {
    if (renderDirty) {
        process();
        renderDirty = false;
    }
    return c_Transform;
}

RT_REFLECT(OrbColorEffect, "orbanimate.effects.OrbColorEffect", rt::Object) {
    r.construct([](rt::Args) { return rt::make<OrbColorEffect>(); });
    r.field("renderDirty", &OrbColorEffect::renderDirty);
    r.field("c_Transform", &OrbColorEffect::c_Transform);
    r.method("process", &OrbColorEffect::process);
    r.method("__create", [](OrbColorEffect* e) { return e->__create(); });
}
