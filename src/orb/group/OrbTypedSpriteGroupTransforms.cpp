// How a sprite group keeps its members in step: its setters, the per-member transforms they
// apply and the callbacks of its four points.
#include <algorithm>

#include "orb/OrbCamera.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "runtime/Function.h"

// Members change first and the field last, so a transform still sees the group's old value while
// it runs. When `exists` is false or the value is unchanged, the members are left alone but the
// field is still written. Bringing the group back later passes on `exists` alone, not values
// stored in the meantime. The base class setter is not called on this path.
template <class V>
V OrbTypedSpriteGroup::storeAndPassOn(V& field, V value, Transform<V> transform) {
    if (exists && value != field) transformChildren(transform, value);
    return field = value;
}

double OrbTypedSpriteGroup::set_x(double value) {
    // The step is taken from the old `x`, so it has to be worked out before the store below. With
    // the group at 10 and a member at 25, setting 40 passes on 30: the member lands on 55 and
    // keeps its offset of 15.
    if (exists && value != x) transformChildren(&OrbTypedSpriteGroup::xTransform, value - x);
    return x = value;
}

double OrbTypedSpriteGroup::set_y(double value) {
    if (exists && value != y) transformChildren(&OrbTypedSpriteGroup::yTransform, value - y);
    return y = value;
}

double OrbTypedSpriteGroup::set_angle(double value) {
    // Only the turn is passed on, so members keep their own angles relative to the group: going
    // from 30 to 90 adds 60 to a member at 15, giving 75. Member positions are not rotated around
    // the group here.
    if (exists && value != angle) transformChildren(&OrbTypedSpriteGroup::angleTransform, value - angle);
    return angle = value;
}

double OrbTypedSpriteGroup::set_alpha(double value) {
    // Clamping comes before the comparison, so asking for 1.5 on a group already at 1 counts as no
    // change and the members are not walked.
    value = std::clamp(value, 0.0, 1.0);
    if (exists && value != alpha) {
        // A group at 0 offers no ratio to scale by, so the new value is given to the members
        // directly. Going from 0.5 to 0.25 gives the factor 0.5 and takes a member at 0.8 to 0.4;
        // going from 0 to 0.6 sets members to 0.6, whatever differences they had before.
        if (!directAlpha && alpha != 0) {
            const double factor = alpha > 0 ? value / alpha : 0;
            transformChildren(&OrbTypedSpriteGroup::alphaTransform, factor);
        } else {
            transformChildren(&OrbTypedSpriteGroup::directAlphaTransform, value);
        }
    }
    return alpha = value;
}

int32_t OrbTypedSpriteGroup::set_facing(int32_t value) {
    return storeAndPassOn(facing, value, &OrbTypedSpriteGroup::facingTransform);
}

bool OrbTypedSpriteGroup::set_flipX(bool value) {
    return storeAndPassOn(flipX, value, &OrbTypedSpriteGroup::flipXTransform);
}

bool OrbTypedSpriteGroup::set_flipY(bool value) {
    return storeAndPassOn(flipY, value, &OrbTypedSpriteGroup::flipYTransform);
}

bool OrbTypedSpriteGroup::set_moves(bool value) {
    return storeAndPassOn(moves, value, &OrbTypedSpriteGroup::movesTransform);
}

bool OrbTypedSpriteGroup::set_immovable(bool value) {
    return storeAndPassOn(immovable, value, &OrbTypedSpriteGroup::immovableTransform);
}

bool OrbTypedSpriteGroup::set_solid(bool value) {
    // The old state is read through `get_solid()` rather than a field, and storing the new one is
    // left to the base setter, which therefore runs after the members have been told.
    if (exists && value != get_solid()) transformChildren(&OrbTypedSpriteGroup::solidTransform, value);
    return OrbSprite::set_solid(value);
}

std::optional<bool> OrbTypedSpriteGroup::set_pixelPerfectRender(std::optional<bool> value) {
    // An empty optional differs from one holding false, so moving from unset to false is a change
    // and reaches the members.
    if (exists && value != pixelPerfectRender)
        transformChildren(&OrbTypedSpriteGroup::pixelPerfectTransform, value);
    return OrbSprite::set_pixelPerfectRender(value);
}

uint32_t OrbTypedSpriteGroup::set_color(uint32_t value) {
    // The colour replaces each member's own instead of being mixed with it, so individual tints
    // are lost once the group's colour changes.
    return storeAndPassOn(color, value, &OrbTypedSpriteGroup::gColorTransform);
}

std::optional<platform::BlendMode> OrbTypedSpriteGroup::set_blend(std::optional<platform::BlendMode> value) {
    return storeAndPassOn(blend, value, &OrbTypedSpriteGroup::blendTransform);
}

rt::Ref<OrbRect> OrbTypedSpriteGroup::set_clipRect(rt::Ref<OrbRect> rect) {
    // The members' copies are made before the sprite's setter rounds the group's rectangle.
    if (exists) transformChildren<OrbRect*>(&OrbTypedSpriteGroup::clipRectTransform, rect.get());
    // There is no comparison with the current rectangle, so assigning the same one again rebuilds
    // the members' copies. `rect` is moved only here because the walk above uses a raw pointer
    // that it keeps alive.
    return OrbSprite::set_clipRect(std::move(rect));
}

bool OrbTypedSpriteGroup::set_visible(bool value) {
    if (exists && value != visible) transformChildren(&OrbTypedSpriteGroup::visibleTransform, value);
    return OrbSprite::set_visible(value);
}

bool OrbTypedSpriteGroup::set_active(bool value) {
    if (exists && value != active) transformChildren(&OrbTypedSpriteGroup::activeTransform, value);
    return OrbSprite::set_active(value);
}

// `alive` and `exists` reach the members even while the group itself does not exist.
bool OrbTypedSpriteGroup::set_alive(bool value) {
    if (value != alive) transformChildren(&OrbTypedSpriteGroup::aliveTransform, value);
    return OrbSprite::set_alive(value);
}

bool OrbTypedSpriteGroup::set_exists(bool value) {
    // Testing `exists` as a gate, as other setters do, would block the change from false to true,
    // and members could never be brought back through the group.
    if (value != exists) transformChildren(&OrbTypedSpriteGroup::existsTransform, value);
    return OrbSprite::set_exists(value);
}

rt::Ref<OrbCamera> OrbTypedSpriteGroup::set_camera(rt::Ref<OrbCamera> camera) {
    // The members are handed copies of the reference, which leaves `camera` intact for the move
    // into the base setter below.
    if (camera != get_camera()) transformChildren(&OrbTypedSpriteGroup::cameraTransform, camera);
    return OrbSprite::set_camera(std::move(camera));
}

rt::Ref<rt::Array> OrbTypedSpriteGroup::set_cameras(rt::Ref<rt::Array> cameras) {
    if (cameras != get_cameras()) transformChildren(&OrbTypedSpriteGroup::camerasTransform, cameras);
    return OrbSprite::set_cameras(std::move(cameras));
}

// The object expression is evaluated before the arguments, so `sprite` goes through `rt::deref`
// before `sprite->x` is read.
void OrbTypedSpriteGroup::xTransform(OrbSprite* sprite, double dx) { rt::deref(sprite).set_x(sprite->x + dx); }
void OrbTypedSpriteGroup::yTransform(OrbSprite* sprite, double dy) { rt::deref(sprite).set_y(sprite->y + dy); }
void OrbTypedSpriteGroup::angleTransform(OrbSprite* sprite, double da) {
    rt::deref(sprite).set_angle(sprite->angle + da);
}

void OrbTypedSpriteGroup::alphaTransform(OrbSprite* sprite, double factor) {
    OrbSprite& s = rt::deref(sprite);
    // A member at 0 cannot be scaled: it takes the inverse of the factor.
    if (s.alpha != 0 || factor == 0) s.set_alpha(s.alpha * factor);
    else s.set_alpha(1 / factor);
}

void OrbTypedSpriteGroup::directAlphaTransform(OrbSprite* sprite, double value) { rt::deref(sprite).set_alpha(value); }
void OrbTypedSpriteGroup::facingTransform(OrbSprite* sprite, int32_t value) { rt::deref(sprite).set_facing(value); }
void OrbTypedSpriteGroup::flipXTransform(OrbSprite* sprite, bool value) { rt::deref(sprite).set_flipX(value); }
void OrbTypedSpriteGroup::flipYTransform(OrbSprite* sprite, bool value) { rt::deref(sprite).set_flipY(value); }
void OrbTypedSpriteGroup::movesTransform(OrbSprite* sprite, bool value) { rt::deref(sprite).set_moves(value); }
void OrbTypedSpriteGroup::pixelPerfectTransform(OrbSprite* sprite, std::optional<bool> value) {
    rt::deref(sprite).set_pixelPerfectRender(value);
}
void OrbTypedSpriteGroup::gColorTransform(OrbSprite* sprite, uint32_t value) { rt::deref(sprite).set_color(value); }
void OrbTypedSpriteGroup::blendTransform(OrbSprite* sprite, std::optional<platform::BlendMode> value) {
    rt::deref(sprite).set_blend(value);
}
void OrbTypedSpriteGroup::immovableTransform(OrbSprite* sprite, bool value) { rt::deref(sprite).set_immovable(value); }
void OrbTypedSpriteGroup::visibleTransform(OrbSprite* sprite, bool value) { rt::deref(sprite).set_visible(value); }
void OrbTypedSpriteGroup::activeTransform(OrbSprite* sprite, bool value) { rt::deref(sprite).set_active(value); }
void OrbTypedSpriteGroup::solidTransform(OrbSprite* sprite, bool value) { rt::deref(sprite).set_solid(value); }
void OrbTypedSpriteGroup::aliveTransform(OrbSprite* sprite, bool value) { rt::deref(sprite).set_alive(value); }
void OrbTypedSpriteGroup::existsTransform(OrbSprite* sprite, bool value) { rt::deref(sprite).set_exists(value); }
void OrbTypedSpriteGroup::cameraTransform(OrbSprite* sprite, rt::Ref<OrbCamera> camera) {
    // The move consumes this call's own copy of the reference, so the next member in the walk
    // still receives the camera.
    rt::deref(sprite).set_camera(std::move(camera));
}
void OrbTypedSpriteGroup::camerasTransform(OrbSprite* sprite, rt::Ref<rt::Array> cameras) {
    rt::deref(sprite).set_cameras(std::move(cameras));
}

namespace {

// target takes the source's x, then its y, through its setters; a weak source goes back to
// its pool once read.
void copyPoint(OrbBasePoint* target, OrbBasePoint* source) {
    OrbBasePoint& from = rt::deref(source);
    // Setters are used instead of plain writes because a nested sprite group's points carry
    // callbacks that hand the change to its own members.
    rt::deref(target).set_x(from.x);
    target->set_y(from.y);
    // This must follow both reads: once back in the pool, the point may be reused with other
    // coordinates.
    from.putWeak();
}

}  // namespace

void OrbTypedSpriteGroup::offsetTransform(OrbSprite* sprite, OrbBasePoint* offset) {
    copyPoint(rt::deref(sprite).offset.get(), offset);
}
void OrbTypedSpriteGroup::originTransform(OrbSprite* sprite, OrbBasePoint* origin) {
    copyPoint(rt::deref(sprite).origin.get(), origin);
}
void OrbTypedSpriteGroup::scaleTransform(OrbSprite* sprite, OrbBasePoint* scale) {
    copyPoint(rt::deref(sprite).scale.get(), scale);
}
void OrbTypedSpriteGroup::scrollFactorTransform(OrbSprite* sprite, OrbBasePoint* scrollFactor) {
    copyPoint(rt::deref(sprite).scrollFactor.get(), scrollFactor);
}

void OrbTypedSpriteGroup::clipRectTransform(OrbSprite* sprite, OrbRect* clipRect) {
    OrbSprite& s = rt::deref(sprite);
    if (!clipRect) {
        s.set_clipRect(nullptr);
        return;
    }
    // Adding the group's position turns the rectangle into world coordinates, and subtracting the
    // member's makes it local to that member. With the group at x 100, a member at 130 and a clip
    // x of 50, the result is 50 - 130 + 100 = 20, which is world x 150 either way. The result
    // depends on the member's offset, so moving the whole group keeps it valid, but moving one
    // member alone does not.
    s.set_clipRect(OrbRect::get(clipRect->x - s.x + x, clipRect->y - s.y + y, clipRect->width, clipRect->height));
}

// The four callbacks pass on the whole point, not a difference, so a member's own value is
// overwritten. They do not test `exists`, so a group that does not exist still updates its members
// this way.
void OrbTypedSpriteGroup::offsetCallback(OrbBasePoint* offset) {
    transformChildren(&OrbTypedSpriteGroup::offsetTransform, offset);
}
void OrbTypedSpriteGroup::originCallback(OrbBasePoint* origin) {
    transformChildren(&OrbTypedSpriteGroup::originTransform, origin);
}
void OrbTypedSpriteGroup::scaleCallback(OrbBasePoint* scale) {
    transformChildren(&OrbTypedSpriteGroup::scaleTransform, scale);
}
void OrbTypedSpriteGroup::scrollFactorCallback(OrbBasePoint* scrollFactor) {
    transformChildren(&OrbTypedSpriteGroup::scrollFactorTransform, scrollFactor);
}

void OrbTypedSpriteGroup::transformChildren(const rt::Value& transform, const rt::Value& value) {
    if (_skipTransformChildren || !group) return;
    eachSprite([&](OrbSprite* sprite) { rt::callValue(transform, rt::Value(sprite), value); });
}

void OrbTypedSpriteGroup::multiTransformChildren(std::span<const Transform<double>> transforms,
                                                 std::span<const double> values) {
    // The size check up front keeps `values[i]` in range below. Surplus values are ignored: with
    // two transforms and three values, the third is never read.
    if (_skipTransformChildren || !group || values.size() < transforms.size()) return;
    eachSprite([&](OrbSprite* sprite) {
        // `exists` is tested once per member, before its first transform, so a transform that
        // clears it does not stop the remaining ones for that member.
        if (!sprite->exists) return;
        for (size_t i = 0; i < transforms.size(); ++i) (this->*transforms[i])(sprite, values[i]);
    });
}

void OrbTypedSpriteGroup::multiTransformChildren_Float(const rt::Ref<rt::Array>& transforms,
                                                       const rt::Ref<rt::Array>& values) {
    if (_skipTransformChildren || !group) return;
    // The arrays are dereferenced after the guard, so a skipped or destroyed group returns without
    // looking at them.
    const rt::Array& t = rt::deref(transforms);
    const rt::Array& v = rt::deref(values);
    if (v.length() < t.length()) return;
    eachSprite([&](OrbSprite* sprite) {
        if (!sprite->exists) return;
        // Values are converted to floating point before the call, so an integer 3 reaches the
        // transform as 3.0.
        for (int32_t i = 0; i < t.length(); ++i)
            rt::callValue(t.get(i), rt::Value(sprite), rt::Value(v.get(i).toFloat()));
    });
}
