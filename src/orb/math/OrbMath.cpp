/*
 * Holds the numeric helpers that touch other engine types or need several steps: rectangle tests,
 * integer wrapping, distances and decimal counting. The distance functions share one path: a small
 * local struct reads the two positions and leaves an offset dx, dy, which goes either to
 * `vectorLength` and truncation or to `within`, which compares squares. The struct for a point
 * target also releases that target, so the functions built on it need not.
 */
#include "orb/math/OrbMath.h"

#include <cstdio>
#include <cstring>

#include "orb/OrbG.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/input/touch/OrbTouch.h"
#include "orb/math/OrbRect.h"
#include "orb/math/SpriteOrigin.h"
#include "platform/geom/RectangleObject.h"

bool OrbMath::pointInOrbRect(double pointX, double pointY, const rt::Ref<OrbRect>& rect) {
    if (!rect) rt::throwNullReference();
    return pointInCoordinates(pointX, pointY, rect->x, rect->y, rect->width, rect->height);
}

bool OrbMath::mouseInOrbRect(bool useWorldCoords, const rt::Ref<OrbRect>& rect) {
    // No rectangle means no restriction here, while `pointInOrbRect` throws on null; the test
    // therefore has to come first.
    if (!rect) return true;
    const OrbMouse& mouse = rt::deref(OrbG::mouse);
    return useWorldCoords ? pointInOrbRect(mouse.x, mouse.y, rect) : pointInOrbRect(mouse.screenX, mouse.screenY, rect);
}

int32_t OrbMath::wrap(int32_t value, int32_t min, int32_t max) {
    // Both ends belong to the range, so min 0 and max 9 give 10.
    const int32_t range = rt::wrapAdd(rt::wrapSub(max, min), 1);
    if (value < min) {
        // Lifts a value below min by enough whole ranges that the remainder below is taken of a
        // number that is not negative. With min 0, max 9 and value -13, k is 13 / 10 + 1 = 2.3,
        // cut to 2, and -13 + 20 gives 7. The division is done in doubles, so a range of 0 is left
        // for `intMod` to report.
        const double k = static_cast<double>(rt::wrapSub(min, value)) / range + 1;
        value = rt::wrapAdd(value, rt::wrapMul(range, rt::toInt32(k)));
    }
    return rt::wrapAdd(min, rt::intMod(rt::wrapSub(value, min), range));
}

namespace {
// Squares save the root and skip the truncation of the distance functions. An offset of (3, 4.5)
// is about 5.41 long: `distanceBetween` would say 5, yet it is not within 5, as 29.25 exceeds 25.
// An offset of (3, 4) is within 5 only with `includeEqual`.
bool within(double dx, double dy, double distance, bool includeEqual) {
    const double limit = distance * distance, squared = dx * dx + dy * dy;
    return includeEqual ? limit >= squared : limit > squared;
}

// The offset from the target to the sprite's origin point; a weak target goes back to its pool.
struct ToPoint {
    double dx, dy;
    ToPoint(const rt::Ref<OrbSprite>& sprite, const rt::Ref<OrbBasePoint>& target) {
        const SpriteOrigin from(sprite);
        dx = from.x - rt::deref(target).x;
        dy = from.y - target->y;
        // The release follows both reads. A caller that passed a weak target must not use it after
        // the distance call.
        target->putWeak();
    }
};

// The offset from the pointer's screen position to the sprite's origin point.
struct ToPointer {
    double dx, dy;
    // Takes the base pointer type, so the mouse and the touch functions share it; the pointer is
    // read here and not kept.
    ToPointer(const rt::Ref<OrbSprite>& sprite, const OrbPointer* pointer) {
        const SpriteOrigin from(sprite);
        dx = from.x - rt::deref(pointer).screenX;
        dy = from.y - pointer->screenY;
    }
};

// The offset from spriteB's origin point to spriteA's.
struct Between {
    double dx, dy;
    Between(const rt::Ref<OrbSprite>& spriteA, const rt::Ref<OrbSprite>& spriteB) {
        const SpriteOrigin a(spriteA), b(spriteB);
        // Swapping the sprites flips both signs, which squaring removes, so the order of A and B
        // does not affect a distance.
        dx = a.x - b.x;
        dy = a.y - b.y;
    }
};
}  // namespace

int32_t OrbMath::distanceBetween(const rt::Ref<OrbSprite>& spriteA, const rt::Ref<OrbSprite>& spriteB) {
    const Between d(spriteA, spriteB);
    return rt::toInt32(vectorLength(d.dx, d.dy));
}

bool OrbMath::isDistanceWithin(const rt::Ref<OrbSprite>& spriteA, const rt::Ref<OrbSprite>& spriteB, double distance,
                               bool includeEqual) {
    const Between d(spriteA, spriteB);
    return within(d.dx, d.dy, distance, includeEqual);
}

int32_t OrbMath::distanceToPoint(const rt::Ref<OrbSprite>& sprite, const rt::Ref<OrbBasePoint>& target) {
    const ToPoint d(sprite, target);
    return rt::toInt32(vectorLength(d.dx, d.dy));
}

bool OrbMath::isDistanceToPointWithin(const rt::Ref<OrbSprite>& sprite, const rt::Ref<OrbBasePoint>& target,
                                      double distance, bool includeEqual) {
    const ToPoint d(sprite, target);
    return within(d.dx, d.dy, distance, includeEqual);
}

int32_t OrbMath::distanceToMouse(const rt::Ref<OrbSprite>& sprite) {
    const ToPointer d(sprite, OrbG::mouse.get());
    return rt::toInt32(vectorLength(d.dx, d.dy));
}

bool OrbMath::isDistanceToMouseWithin(const rt::Ref<OrbSprite>& sprite, double distance, bool includeEqual) {
    const ToPointer d(sprite, OrbG::mouse.get());
    return within(d.dx, d.dy, distance, includeEqual);
}

int32_t OrbMath::distanceToTouch(const rt::Ref<OrbSprite>& sprite, const rt::Ref<OrbTouch>& touch) {
    const ToPointer d(sprite, touch.get());
    return rt::toInt32(vectorLength(d.dx, d.dy));
}

bool OrbMath::isDistanceToTouchWithin(const rt::Ref<OrbSprite>& sprite, const rt::Ref<OrbTouch>& touch,
                                      double distance, bool includeEqual) {
    const ToPointer d(sprite, touch.get());
    return within(d.dx, d.dy, distance, includeEqual);
}

int32_t OrbMath::getDecimals(double n) {
    char text[32];
    // Fifteen significant digits hide binary rounding noise, and %g drops trailing zeros: 0.1 +
    // 0.2 prints as "0.3" and gives 1, while 3 has no dot and gives 0. The longest such text, with
    // sign and exponent, fits the buffer.
    std::snprintf(text, sizeof text, "%.15g", n);
    const char* dot = std::strchr(text, '.');
    return dot ? static_cast<int32_t>(std::strlen(dot + 1)) : 0;
}

namespace {
// Keeps a script's null apart from 0: null becomes an absent limit, which `bound` and `inBounds`
// skip, while 0 is a real limit.
std::optional<double> optionalNumber(const rt::Value& v) {
    return v.isNull() ? std::nullopt : std::optional(v.toFloat());
}
}  // namespace

// The constants are engine-side only: by name the class answers its functions.
RT_REFLECT(OrbMath, "orb.math.OrbMath", rt::Object) {
    r.staticMethod("roundDecimal", &OrbMath::roundDecimal);
    r.staticMethod("bound", [](double value, const rt::Value& min, const rt::Value& max) {
        return OrbMath::bound(value, optionalNumber(min), optionalNumber(max));
    });
    r.staticMethod("lerp", &OrbMath::lerp);
    r.staticMethod("inBounds", [](double value, const rt::Value& lower, const rt::Value& upper) {
        return OrbMath::inBounds(value, optionalNumber(lower), optionalNumber(upper));
    });
    r.staticMethod("isOdd", &OrbMath::isOdd);
    r.staticMethod("isEven", &OrbMath::isEven);
    r.staticMethod("numericComparison", &OrbMath::numericComparison);
    r.staticMethod("pointInCoordinates", &OrbMath::pointInCoordinates);
    r.staticMethod("pointInOrbRect", &OrbMath::pointInOrbRect);
    r.staticMethod("mouseInOrbRect", &OrbMath::mouseInOrbRect);
    r.staticMethod("pointInRectangle", &OrbMath::pointInRectangle);
    // The braces give the defaults of the trailing parameters. A function pointer carries none, so
    // a default changed in the declaration has to be changed here too.
    r.staticMethod("maxAdd", &OrbMath::maxAdd, {0});
    r.staticMethod("wrap", &OrbMath::wrap);
    r.staticMethod("remapToRange", &OrbMath::remapToRange);
    r.staticMethod("dotProduct", &OrbMath::dotProduct);
    r.staticMethod("vectorLength", &OrbMath::vectorLength);
    r.staticMethod("distanceBetween", &OrbMath::distanceBetween);
    r.staticMethod("isDistanceWithin", &OrbMath::isDistanceWithin, {false});
    r.staticMethod("distanceToPoint", &OrbMath::distanceToPoint);
    r.staticMethod("isDistanceToPointWithin", &OrbMath::isDistanceToPointWithin, {false});
    r.staticMethod("distanceToMouse", &OrbMath::distanceToMouse);
    r.staticMethod("isDistanceToMouseWithin", &OrbMath::isDistanceToMouseWithin, {false});
    r.staticMethod("distanceToTouch", &OrbMath::distanceToTouch);
    r.staticMethod("isDistanceToTouchWithin", &OrbMath::isDistanceToTouchWithin, {false});
    r.staticMethod("getDecimals", &OrbMath::getDecimals);
    r.staticMethod("equal", &OrbMath::equal, {OrbMath::EPSILON});
    r.staticMethod("signOf", &OrbMath::signOf);
    r.staticMethod("sameSign", &OrbMath::sameSign);
    r.staticMethod("fastSin", &OrbMath::fastSin);
    r.staticMethod("fastCos", &OrbMath::fastCos);
    r.staticMethod("sinh", &OrbMath::sinh);
    r.staticMethod("maxInt", &OrbMath::maxInt);
    r.staticMethod("minInt", &OrbMath::minInt);
    r.staticMethod("absInt", &OrbMath::absInt);
}
