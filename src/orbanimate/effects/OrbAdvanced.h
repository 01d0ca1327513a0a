#pragma once

#include "orbanimate/effects/OrbColorEffect.h"

// A free colour transform, copied in.
class OrbAdvanced : public OrbColorEffect {
    RT_CLASS(OrbAdvanced);

public:
    explicit OrbAdvanced(const platform::ColorTransform& value) { set_colorTransform(value); }

    // The effect's own transform, not the one copied in.
    rt::Ref<platform::ColorTransformObject> get_colorTransform() { return rt::Ref(&transform()); }
    // Copies the eight values in; the given transform is not kept.
    platform::ColorTransform set_colorTransform(const platform::ColorTransform& value) {
        static_cast<platform::ColorTransform&>(transform()) = value;
        return value;
    }
};
