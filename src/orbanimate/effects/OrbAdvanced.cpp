#include "orbanimate/effects/OrbAdvanced.h"

RT_REFLECT(OrbAdvanced, "orbanimate.effects.OrbAdvanced", OrbColorEffect) {
    r.construct([](rt::Args) { return rt::make<OrbAdvanced>(platform::ColorTransform()); });
}
