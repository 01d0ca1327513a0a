#pragma once

#include "orbanimate/effects/OrbColorEffect.h"

// A free colour transform, copied in.
class OrbAdvanced : public OrbColorEffect {
    RT_CLASS(OrbAdvanced);

public:
    explicit OrbAdvanced(const platform::ColorTransform& transform) { c_Transform = transform; }

    const platform::ColorTransform& get_colorTransform() const { return c_Transform; }
    platform::ColorTransform set_colorTransform(const platform::ColorTransform& value) { return c_Transform = value; }
};
