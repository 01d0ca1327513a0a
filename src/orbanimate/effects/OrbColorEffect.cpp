#include "orbanimate/effects/OrbColorEffect.h"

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
    r.method("process", &OrbColorEffect::process);
}
