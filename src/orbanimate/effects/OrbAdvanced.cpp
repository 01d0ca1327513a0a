#include "orbanimate/effects/OrbAdvanced.h"

#include "platform/geom/ColorTransformObject.h"

RT_REFLECT(OrbAdvanced, "orbanimate.effects.OrbAdvanced", OrbColorEffect) {
    // The transform is copied in; none raises the null-object error.
    r.construct([](rt::Args a) {
        return rt::make<OrbAdvanced>(rt::Convert<platform::ColorTransform>::fromValue(a.value(0)));
    });
    r.property("colorTransform", &OrbAdvanced::get_colorTransform, &OrbAdvanced::set_colorTransform);
}
