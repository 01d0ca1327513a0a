/*
 * Forwards each read or write to the display object in owner_ and keeps no transform itself, so a
 * result shows that object as it is at the call.
 */
#include "platform/geom/Transform.h"

#include "platform/display/DisplayObject.h"
#include "platform/geom/ColorTransformObject.h"
#include "platform/geom/MatrixObject.h"

namespace platform {

Transform::Transform(rt::Ref<DisplayObject> owner) : owner_(std::move(owner)) {}

ColorTransform Transform::get_colorTransform() const { return owner_->colorTransform; }

// Returns what the owner holds after the assignment.
ColorTransform Transform::set_colorTransform(const ColorTransform& value) { return owner_->colorTransform = value; }

Matrix Transform::get_matrix() const { return owner_->matrix(); }

Matrix Transform::get_concatenatedMatrix() const { return owner_->concatenatedMatrix(); }

RT_REFLECT(Transform, "openfl.geom.Transform", rt::Object) {
    r.property("colorTransform", &Transform::get_colorTransform, &Transform::set_colorTransform);
    // Registered with a getter alone, like concatenatedMatrix below.
    r.property("matrix", &Transform::get_matrix);
    r.property("concatenatedMatrix", &Transform::get_concatenatedMatrix);
}

}  // namespace platform
