#pragma once

#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "runtime/Reflect.h"

namespace platform {

class DisplayObject;

// A display object's transforms as scripts reach them (`transform`): each read is a copy, and
// the colour transform is changed by assigning one.
class Transform : public rt::Object {
    RT_CLASS(Transform);

public:
    explicit Transform(rt::Ref<DisplayObject> owner);

    ColorTransform get_colorTransform() const;
    ColorTransform set_colorTransform(const ColorTransform& value);
    // Local coordinates to the parent's.
    Matrix get_matrix() const;
    // Local coordinates to the stage's.
    Matrix get_concatenatedMatrix() const;

private:
    rt::Ref<DisplayObject> owner_;
};

}  // namespace platform
