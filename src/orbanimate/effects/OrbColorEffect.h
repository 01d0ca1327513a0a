#pragma once

#include "platform/geom/ColorTransform.h"
#include "runtime/Reflect.h"

// A colour effect of an atlas symbol instance or keyframe: a few settings turned into one
// cached colour transform, recomputed only after a setting changed.
class OrbColorEffect : public rt::Object {
    RT_CLASS(OrbColorEffect);

public:
    OrbColorEffect() = default;

    // The settings changed since `c_Transform` was last computed.
    bool renderDirty = true;
    platform::ColorTransform c_Transform;

    // Recomputes `c_Transform` from the settings; the plain effect leaves the identity.
    virtual void process() {}
    // The transform, recomputed first when a setting changed.
    const platform::ColorTransform& __create();

protected:
    // Subclasses set their values before computing the first transform.
    void start() { process(); }
};
