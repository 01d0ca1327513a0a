#pragma once

#include "platform/geom/ColorTransformObject.h"
#include "runtime/Reflect.h"

// A colour effect of an atlas symbol instance or keyframe: a few settings turned into one
// cached colour transform, recomputed only after a setting changed.
class OrbColorEffect : public rt::Object {
    RT_CLASS(OrbColorEffect);

public:
    OrbColorEffect() = default;

    // The settings changed since `c_Transform` was last computed.
    bool renderDirty = true;
    // The effect's one transform: scripts that read it by name hold this object and change the
    // effect through it.
    rt::Ref<platform::ColorTransformObject> c_Transform = rt::make<platform::ColorTransformObject>();

    // Recomputes `c_Transform` from the settings; the plain effect leaves the identity.
    virtual void process() {}
    // The transform, recomputed first when a setting changed.
    platform::ColorTransformObject& __create();
    // The transform as it stands; a new identity one when a script cleared the field.
    platform::ColorTransformObject& transform();

protected:
    // Subclasses set their values before computing the first transform.
    void start() { process(); }
};
