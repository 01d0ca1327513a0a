/*
 * Implements point arithmetic as static functions whose first argument is usually the point worked
 * on. In-place operations write through the virtual setters, so callback points are notified, and
 * return the same point for chaining; others fill a given result or take a point from the pool.
 * Many release a weak second point through `putWeak`, while functions whose names end in `Weak`
 * leave that to the caller. Three static scratch points hold intermediate values and are shared by
 * several functions, so nothing may be kept in them across calls, and concurrent calls would
 * overwrite each other.
 */
#include "orb/math/OrbPoint.h"

#include <cmath>
#include <numbers>

#include "orb/math/OrbMath.h"
#include "orb/math/OrbMatrix.h"
#include "orb/math/OrbRect.h"
#include "platform/geom/PointObject.h"
#include "runtime/Numbers.h"

namespace {

constexpr double kToRad = std::numbers::pi / 180;
constexpr double kToDeg = 180 / std::numbers::pi;

// Turns a null reference into the runtime's null error. In an in-place operation such as
// `addPoint` both checks run before the first write, so a null argument leaves the point as it
// was.
OrbBasePoint& at(const OrbPoint::Ref& p) {
    if (!p) rt::throwNullReference();
    return *p;
}

// Without a given result the caller receives a point from the pool, and it is then the caller's to
// put back.
OrbPoint::Ref orNew(OrbPoint::Ref result) { return result ? result : OrbBasePoint::get(); }

// Writes x, then y, through the setters.
const OrbPoint::Ref& write(const OrbPoint::Ref& p, double x, double y) {
    // Takes finished numbers, so the arguments are worked out from the old coordinates before
    // either one changes. That matters wherever the new y depends on the old x. There is no null
    // check here; callers do it first.
    p->set_x(x);
    p->set_y(y);
    return p;
}

}  // namespace

// Made on first call and kept until the program ends. It is not taken from the point pool and is
// not weak, so `putWeak` leaves it alone. `pivotRadians`, `dotProdWithNormalizing`, `ratioWeak`
// and `bounceWithFriction` all write to it: what one leaves here is gone once another runs.
OrbBasePoint& OrbPoint::_point1() {
    static const Ref point = rt::make<OrbBasePoint>();
    return *point;
}

OrbBasePoint& OrbPoint::_point2() {
    static const Ref point = rt::make<OrbBasePoint>();
    return *point;
}

OrbBasePoint& OrbPoint::_point3() {
    static const Ref point = rt::make<OrbBasePoint>();
    return *point;
}

// Properties.

double OrbPoint::get_x(const Ref& p) { return at(p).x; }
double OrbPoint::set_x(const Ref& p, double x) { return at(p).set_x(x); }
double OrbPoint::get_y(const Ref& p) { return at(p).y; }
double OrbPoint::set_y(const Ref& p, double y) { return at(p).set_y(y); }
// The x part of the unit vector; (3, 4) gives 0.6 here and 0.8 from `get_dy`. A vector near zero
// gives 0 instead of a division by zero.
double OrbPoint::get_dx(const Ref& p) { return isZero(p) ? 0 : p->x / get_length(p); }
double OrbPoint::get_dy(const Ref& p) { return isZero(p) ? 0 : p->y / get_length(p); }
double OrbPoint::get_length(const Ref& p) { return std::sqrt(at(p).x * p->x + p->y * p->y); }

double OrbPoint::set_length(const Ref& p, double length) {
    // Keeps the direction, so (3, 4) set to length 10 becomes (6, 8). A zero vector has no
    // direction to keep and stays unchanged. The angle is read before the first write, since
    // changing x alone would turn the vector.
    if (!isZero(p)) {
        const double a = std::atan2(p->y, p->x);
        p->set_x(std::cos(a) * length);
        p->set_y(length * std::sin(a));
    }
    return length;
}

double OrbPoint::get_lengthSquared(const Ref& p) { return at(p).x * p->x + p->y * p->y; }
double OrbPoint::get_radians(const Ref& p) { return std::atan2(at(p).y, p->x); }

double OrbPoint::set_radians(const Ref& p, double radians) {
    // Measured before x is written, for the same reason: afterwards the length would mix the new x
    // with the old y. A zero vector stays at zero whatever the angle.
    const double length = get_length(p);
    p->set_x(std::cos(radians) * length);
    p->set_y(length * std::sin(radians));
    return radians;
}

double OrbPoint::get_degrees(const Ref& p) { return get_radians(p) * kToDeg; }

double OrbPoint::set_degrees(const Ref& p, double degrees) {
    set_radians(p, kToRad * degrees);
    return degrees;
}

// These four give the two normals without making a point: for (3, 4) the right one is (-4, 3) and
// the left one (4, -3). With y growing downward, right means a clockwise quarter turn.
double OrbPoint::get_rx(const Ref& p) { return -at(p).y; }
double OrbPoint::get_ry(const Ref& p) { return at(p).x; }
double OrbPoint::get_lx(const Ref& p) { return at(p).y; }
double OrbPoint::get_ly(const Ref& p) { return -at(p).x; }

// In place.

OrbPoint::Ref OrbPoint::set(const Ref& p, double x, double y) {
    // Sets the coordinates one by one and not through the point's own `set`, so a callback point
    // fires its x and y callbacks but not the xy one.
    at(p);
    return write(p, x, y);
}

OrbPoint::Ref OrbPoint::add(const Ref& p, double x, double y) {
    at(p).set_x(p->x + x);
    p->set_y(p->y + y);
    return p;
}

OrbPoint::Ref OrbPoint::subtract(const Ref& p, double x, double y) {
    at(p).set_x(p->x - x);
    p->set_y(p->y - y);
    return p;
}

OrbPoint::Ref OrbPoint::addPoint(const Ref& p, const Ref& point) {
    // `point` may be p itself: each axis reads only its own coordinate, so (2, 3) added to itself
    // gives (4, 6).
    at(p).set_x(at(point).x + p->x);
    p->set_y(p->y + point->y);
    point->putWeak();
    return p;
}

OrbPoint::Ref OrbPoint::subtractPoint(const Ref& p, const Ref& point) {
    at(p).set_x(p->x - at(point).x);
    p->set_y(p->y - point->y);
    point->putWeak();
    return p;
}

OrbPoint::Ref OrbPoint::scale(const Ref& p, double kx, std::optional<double> ky) {
    at(p).set_x(kx * p->x);
    // An absent `ky` means the same factor as x, whereas 0 is a real factor: (2, 3) scaled by 2
    // gives (4, 6), scaled by 2 and 0 gives (4, 0).
    p->set_y(ky.value_or(kx) * p->y);
    return p;
}

OrbPoint::Ref OrbPoint::scalePoint(const Ref& p, const Ref& point) {
    at(p).set_x(at(point).x * p->x);
    p->set_y(point->y * p->y);
    point->putWeak();
    return p;
}

OrbPoint::Ref OrbPoint::negate(const Ref& p) {
    at(p).set_x(p->x * -1);
    p->set_y(p->y * -1);
    return p;
}

OrbPoint::Ref OrbPoint::zero(const Ref& p) {
    // Clears y before x, the reverse of the other operations, so the x callback of a callback
    // point is the one that sees both at zero.
    at(p).set_y(0);
    p->set_x(0);
    return p;
}

// New points.

OrbPoint::Ref OrbPoint::addNew(const Ref& p, const Ref& point) { return addPoint(clone(p), point); }
// The `New` forms run the in-place operation on a clone, so the clone takes the writes. The
// in-place operation also releases a weak `point`.
OrbPoint::Ref OrbPoint::subtractNew(const Ref& p, const Ref& point) { return subtractPoint(clone(p), point); }
OrbPoint::Ref OrbPoint::scaleNew(const Ref& p, double k) { return scale(clone(p), k); }
OrbPoint::Ref OrbPoint::negateNew(const Ref& p) { return negate(clone(p)); }

// Operator forms.

OrbPoint::Ref OrbPoint::plusOp(const Ref& a, const Ref& b) {
    // The result is taken from the pool while both operands are still out. Releasing them first
    // would let `get` hand one of them back as the result. If a and b are the same weak point, the
    // second release finds `_weak` cleared and does nothing.
    Ref result = get(at(a).x + at(b).x, a->y + b->y);
    a->putWeak();
    b->putWeak();
    return result;
}

OrbPoint::Ref OrbPoint::minusOp(const Ref& a, const Ref& b) {
    Ref result = get(at(a).x - at(b).x, a->y - b->y);
    a->putWeak();
    b->putWeak();
    return result;
}

OrbPoint::Ref OrbPoint::scaleOp(const Ref& a, double k) {
    Ref result = get(at(a).x * k, k * a->y);
    a->putWeak();
    return result;
}

OrbPoint::Ref OrbPoint::divideOp(const Ref& a, double k) {
    Ref result = get(at(a).x / k, a->y / k);
    a->putWeak();
    return result;
}

OrbPoint::Ref OrbPoint::plusEqualOp(const Ref& a, const Ref& b) { return addPoint(a, b); }
// In the assigning forms a is also the result, so it is not released even when weak; b is.
OrbPoint::Ref OrbPoint::minusEqualOp(const Ref& a, const Ref& b) { return subtractPoint(a, b); }
OrbPoint::Ref OrbPoint::scaleEqualOp(const Ref& a, double k) { return scale(a, k); }

OrbPoint::Ref OrbPoint::plusFlashOp(const Ref& a, const platform::Point& b) {
    // The display list's point is a plain value, so there is only the pooled operand to release.
    Ref result = get(at(a).x + b.x, a->y + b.y);
    a->putWeak();
    return result;
}

OrbPoint::Ref OrbPoint::minusFlashOp(const Ref& a, const platform::Point& b) {
    Ref result = get(at(a).x - b.x, a->y - b.y);
    a->putWeak();
    return result;
}

OrbPoint::Ref OrbPoint::minusFlashOp2(const platform::Point& a, const Ref& b) {
    Ref result = get(a.x - at(b).x, a.y - b->y);
    b->putWeak();
    return result;
}

OrbPoint::Ref OrbPoint::plusEqualFlashOp(const Ref& a, const platform::Point& b) {
    at(a).set_x(a->x + b.x);
    a->set_y(a->y + b.y);
    return a;
}

OrbPoint::Ref OrbPoint::minusEqualFlashOp(const Ref& a, const platform::Point& b) {
    at(a).set_x(a->x - b.x);
    a->set_y(a->y - b.y);
    return a;
}

// Copies and display-list points.

OrbPoint::Ref OrbPoint::copyFrom(const Ref& p, const Ref& point) {
    at(p).set_x(at(point).x);
    p->set_y(point->y);
    point->putWeak();
    return p;
}

OrbPoint::Ref OrbPoint::copyTo(const Ref& p, Ref result) {
    // Checks p before a result is taken, so a null p does not cost the pool a point.
    at(p);
    result = orNew(std::move(result));
    return write(result, p->x, p->y);
}

OrbPoint::Ref OrbPoint::copyFromFlash(const Ref& p, const platform::Point& point) {
    // Goes through the virtual `set`, so a callback point fires its xy callback too, unlike
    // `copyFrom`, which uses the two setters.
    at(p).set(point.x, point.y);
    return p;
}

platform::Point OrbPoint::copyToFlash(const Ref& p) { return {at(p).x, p->y}; }

platform::Point& OrbPoint::copyToFlash(const Ref& p, platform::Point& point) {
    point.x = at(p).x;
    point.y = p->y;
    return point;
}

platform::Point& OrbPoint::addToFlash(const Ref& p, platform::Point& point) {
    // The display-list point is the one changed; p is only read and not released, even when weak.
    point.x += at(p).x;
    point.y += p->y;
    return point;
}

platform::Point& OrbPoint::subtractFromFlash(const Ref& p, platform::Point& point) {
    point.x -= at(p).x;
    point.y -= p->y;
    return point;
}

// Rounding.

OrbPoint::Ref OrbPoint::floor(const Ref& p) {
    // The result passes through a 32-bit integer, so coordinates are expected to fit that range.
    // Flooring goes down, not toward zero: -1.5 gives -2.
    at(p).set_x(rt::toInt32(std::floor(p->x)));
    p->set_y(rt::toInt32(std::floor(p->y)));
    return p;
}

OrbPoint::Ref OrbPoint::ceil(const Ref& p) {
    at(p).set_x(rt::toInt32(std::ceil(p->x)));
    p->set_y(rt::toInt32(std::ceil(p->y)));
    return p;
}

OrbPoint::Ref OrbPoint::round(const Ref& p) {
    // Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give
    // -3.
    at(p).set_x(rt::toInt32(std::floor(p->x + 0.5)));
    p->set_y(rt::toInt32(std::floor(p->y + 0.5)));
    return p;
}

// Rotation and polar form.

OrbPoint::Ref OrbPoint::rotateByRadians(const Ref& p, double angle) {
    return rotateWithTrig(p, std::sin(angle), std::cos(angle));
}

OrbPoint::Ref OrbPoint::rotateByDegrees(const Ref& p, double angle) { return rotateByRadians(p, kToRad * angle); }

OrbPoint::Ref OrbPoint::rotateWithTrig(const Ref& p, double sin, double cos) {
    // Both old coordinates are copied because each new one needs both. Mind the order of the
    // arguments: sine comes first here, cosine first in `OrbMatrix::rotateWithTrig`. With sin 1
    // and cos 0 the point (1, 0) becomes (0, 1), a clockwise quarter turn on screen.
    const double x = at(p).x, y = p->y;
    return write(p, cos * x - y * sin, cos * y + sin * x);
}

OrbPoint::Ref OrbPoint::pivotRadians(const Ref& p, const Ref& pivot, double angle) {
    // Works on the offset from the pivot, held in the scratch point: turn it by adding to its
    // polar angle, then add the pivot back. Turning (3, 1) about (1, 1) by a quarter turn takes
    // the offset from (2, 0) to (0, 2) and gives (1, 3). A point on the pivot has length 0 and
    // stays there.
    OrbBasePoint& scratch = _point1();
    write(Ref(&scratch), at(p).x, p->y);
    subtractPoint(Ref(&scratch), pivot);
    set_radians(Ref(&scratch), get_radians(Ref(&scratch)) + angle);
    write(p, pivot->x + scratch.x, pivot->y + scratch.y);
    pivot->putWeak();
    return p;
}

OrbPoint::Ref OrbPoint::pivotDegrees(const Ref& p, const Ref& pivot, double angle) {
    return pivotRadians(p, pivot, kToRad * angle);
}

OrbPoint::Ref OrbPoint::setPolarRadians(const Ref& p, double length, double angle) {
    // Uses nothing of the old coordinates, so unlike `set_length` and `set_radians` it can also
    // move a zero vector.
    at(p).set_x(std::cos(angle) * length);
    p->set_y(length * std::sin(angle));
    return p;
}

OrbPoint::Ref OrbPoint::setPolarDegrees(const Ref& p, double length, double angle) {
    return setPolarRadians(p, length, kToRad * angle);
}

// Normals.

OrbPoint::Ref OrbPoint::rightNormal(const Ref& p, Ref result) {
    // Copied first so that `result` may be p itself.
    const double x = at(p).x, y = p->y;
    return write(orNew(std::move(result)), -y, x);
}

OrbPoint::Ref OrbPoint::leftNormal(const Ref& p, Ref result) {
    const double x = at(p).x, y = p->y;
    return write(orNew(std::move(result)), y, -x);
}

// Length tests and normalisation.

bool OrbPoint::isZero(const Ref& p) { return std::fabs(at(p).x) < EPSILON && std::fabs(p->y) < EPSILON; }

OrbPoint::Ref OrbPoint::normalize(const Ref& p) {
    // A vector near zero comes back unchanged, so the result is not of unit length in every case.
    // The inverse length is computed once, before the first write would alter it.
    if (isZero(p)) return p;
    const double inverse = 1 / std::sqrt(p->y * p->y + p->x * p->x);
    p->set_x(p->x * inverse);
    p->set_y(p->y * inverse);
    return p;
}

bool OrbPoint::isNormalized(const Ref& p) {
    // Compares the squared length with 1, which needs no root.
    return std::fabs(at(p).x * p->x + p->y * p->y - 1) < EPSILON_SQUARED;
}

OrbPoint::Ref OrbPoint::truncate(const Ref& p, double max) {
    const double length = get_length(p);
    // A comparison with NaN is false, so the extra test makes a NaN limit spread into the result
    // instead of being ignored. (6, 8) with max 5 becomes (3, 4). A shorter vector keeps its
    // length but is still rewritten through the setters, so callbacks fire then as well.
    const double m = length > max || std::isnan(max) ? max : length;
    if (isZero(p)) return p;
    const double a = std::atan2(p->y, p->x);
    p->set_x(std::cos(a) * m);
    p->set_y(std::sin(a) * m);
    return p;
}

OrbPoint::Ref OrbPoint::transform(const Ref& p, const platform::Matrix& m) {
    // Copies both coordinates because the new y also needs the old x. The translation is included,
    // so this suits positions; a direction would be shifted by tx, ty.
    const double x = at(p).x, y = p->y;
    return write(p, m.a * x + m.c * y + m.tx, m.d * y + m.b * x + m.ty);
}

// Distances and angles.

double OrbPoint::distanceTo(const Ref& p, const Ref& point) { return std::sqrt(distSquared(p, point)); }
double OrbPoint::dist(const Ref& p, const Ref& point) { return distanceTo(p, point); }

double OrbPoint::distSquared(const Ref& p, const Ref& point) {
    // `distanceTo` and `dist` end here, so the one release below serves all three. Comparing this
    // value with a squared limit avoids the root.
    const double dx = at(p).x - at(point).x, dy = p->y - point->y;
    point->putWeak();
    return dy * dy + dx * dx;
}

// Angle of the way from p to `point`: from (0, 0) to (0, 5) it is half pi, straight down on
// screen. `radiansFrom` looks the opposite way. Neither releases `point`, so it stays usable after
// the call, weak or not.
double OrbPoint::radiansTo(const Ref& p, const Ref& point) { return std::atan2(at(point).y - at(p).y, point->x - p->x); }
double OrbPoint::radiansFrom(const Ref& p, const Ref& point) { return std::atan2(at(p).y - at(point).y, p->x - point->x); }
double OrbPoint::degreesTo(const Ref& p, const Ref& point) { return radiansTo(p, point) * kToDeg; }
double OrbPoint::degreesFrom(const Ref& p, const Ref& point) { return radiansFrom(p, point) * kToDeg; }

double OrbPoint::angleBetween(const Ref& p, const Ref& point) {
    const double dx = at(point).x - at(p).x, dy = point->y - p->y;
    double result = 0;
    // Two equal positions have no direction and give 0; the guard also keeps the ratios below from
    // dividing 0 by 0.
    if (dx != 0 || dy != 0) {
        const double c = std::numbers::pi * 0.25;
        const double ay = dy < 0 ? -dy : dy;
        // Estimates the angle without trigonometry. For dx >= 0 the ratio falls from 1 on the x
        // axis to -1 on the y axis, which moves the angle from 0 to a quarter turn; the other
        // branch continues to a half turn. The result is exact at multiples of 45 degrees, apart
        // from rounding, and a few degrees off between them: a true 60 comes out near 57.
        double angle = dx >= 0 ? c - c * ((dx - ay) / (dx + ay)) : 3 * c - c * ((ay + dx) / (ay - dx));
        if (dy < 0) angle = -angle;
        const double degrees = kToDeg * angle;
        // Shifts the zero from right to up and keeps the result within -180 to 180: a target
        // straight above gives 0, one to the right 90, and one to the left 180 - 270 = -90.
        result = degrees > 90 ? degrees - 270 : degrees + 90;
    }
    point->putWeak();
    return result;
}

double OrbPoint::radiansBetween(const Ref& p, const Ref& point) {
    // With all four numbers copied, the release can come before the arithmetic. The result lies
    // between 0 and pi and does not tell which vector is ahead; (1, 0) and (0, 2) give half pi. A
    // zero-length vector divides 0 by 0 and gives NaN.
    const double x = at(p).x, y = p->y, px = at(point).x, py = point->y;
    point->putWeak();
    return std::acos((px * x + py * y) / (std::sqrt(y * y + x * x) * std::sqrt(px * px + py * py)));
}

double OrbPoint::degreesBetween(const Ref& p, const Ref& point) { return radiansBetween(p, point) * kToDeg; }

// Products and tests.

double OrbPoint::dot(const Ref& p, const Ref& point) {
    // The plain form is the `Weak` form followed by a release, with the result held in a local in
    // between. Use the `Weak` form when the argument is needed again.
    const double result = dotProductWeak(p, point);
    point->putWeak();
    return result;
}

double OrbPoint::dotProduct(const Ref& p, const Ref& point) { return dot(p, point); }
double OrbPoint::dotProductWeak(const Ref& p, const Ref& point) { return at(p).x * at(point).x + p->y * point->y; }

double OrbPoint::dotProdWithNormalizing(const Ref& p, const Ref& point) {
    // Normalises a copy, so `point` keeps its length. The result is how far p reaches in that
    // direction: (3, 4) along (0, 5) gives 4.
    OrbBasePoint& scratch = _point1();
    write(Ref(&scratch), at(point).x, point->y);
    normalize(Ref(&scratch));
    point->putWeak();
    return at(p).x * scratch.x + p->y * scratch.y;
}

double OrbPoint::crossProductLength(const Ref& p, const Ref& point) {
    const double result = crossProductLengthWeak(p, point);
    point->putWeak();
    return result;
}

double OrbPoint::crossProductLengthWeak(const Ref& p, const Ref& point) {
    // Signed: p (1, 0) with `point` (0, 1) gives 1, and swapping them gives -1. `perpProductWeak`
    // computes the same amount with the opposite sign.
    return at(p).x * at(point).y - point->x * p->y;
}

double OrbPoint::perpProduct(const Ref& p, const Ref& point) {
    const double result = perpProductWeak(p, point);
    point->putWeak();
    return result;
}

double OrbPoint::perpProductWeak(const Ref& p, const Ref& point) { return at(p).y * at(point).x - point->y * p->x; }

bool OrbPoint::isPerpendicular(const Ref& p, const Ref& point) {
    // Tests the dot product itself and not a cosine, so the lengths count: longer vectors have to
    // be closer to a right angle to pass, and a zero vector passes with any finite partner.
    return std::fabs(dot(p, point)) < EPSILON_SQUARED;
}

bool OrbPoint::isParallel(const Ref& p, const Ref& point) {
    const bool result = isParallelWeak(p, point);
    point->putWeak();
    return result;
}

bool OrbPoint::isParallelWeak(const Ref& p, const Ref& point) {
    // The absolute value lets opposite directions count as parallel too.
    return std::fabs(crossProductLengthWeak(p, point)) < EPSILON_SQUARED;
}

// Projection.

OrbPoint::Ref OrbPoint::projectTo(const Ref& p, const Ref& point, Ref result) {
    const double px = at(point).x, py = point->y;
    // Both numbers are computed before the result is written, so `result` may be p itself.
    // Projecting (3, 4) on (2, 0) gives dp 6 and l 4, hence (3, 0). A zero-length `point` makes l
    // 0 and the result NaN.
    const double dp = at(p).x * px + p->y * py, l = px * px + py * py;
    result = orNew(std::move(result));
    write(result, (dp * px) / l, (dp * py) / l);
    point->putWeak();
    return result;
}

OrbPoint::Ref OrbPoint::projectToNormalized(const Ref& p, const Ref& point, Ref result) {
    result = projectToNormalizedWeak(p, point, std::move(result));
    point->putWeak();
    return result;
}

OrbPoint::Ref OrbPoint::projectToNormalizedWeak(const Ref& p, const Ref& point, Ref result) {
    const double px = at(point).x, py = point->y;
    // There is no division by the squared length, so `point` must already be a unit vector; one of
    // length 2 would give a result four times too large.
    const double dp = at(p).x * px + p->y * py;
    return write(orNew(std::move(result)), dp * px, dp * py);
}

// Lines.

double OrbPoint::ratio(const Ref& p, const Ref& a, const Ref& b, const Ref& v) {
    const double t = ratioWeak(p, a, b, v);
    a->putWeak();
    b->putWeak();
    v->putWeak();
    return t;
}

double OrbPoint::ratioWeak(const Ref& p, const Ref& a, const Ref& b, const Ref& v) {
    const double x = at(p).x, y = p->y, vx = at(v).x, vy = v->y;
    // Checks a and b before the early returns, so a null raises the error even when the lines are
    // parallel.
    at(a);
    at(b);
    // NaN stands for "no single crossing": the denominator at the end is this same cross product
    // with its sign reversed. Both intersection functions test for it.
    if (std::fabs(x * vy - y * vx) < EPSILON_SQUARED) return NAN;
    if (x * x + y * y < EPSILON_SQUARED) return NAN;
    if (vx * vx + vy * vy < EPSILON_SQUARED) return NAN;
    const Ref scratch(&_point1());
    write(scratch, b->x, b->y);
    subtract(scratch, a->x, a->y);
    // Solves a + t * p = b + s * v for t by taking the cross product of both sides with v, which
    // removes s. For a (0, 0), p (4, 0), b (2, -2) and v (0, 4) this is -8 / -16 = 0.5, halfway
    // along p at (2, 0).
    return (vx * scratch->y - vy * scratch->x) / (vx * y - x * vy);
}

OrbPoint::Ref OrbPoint::findIntersection(const Ref& p, const Ref& a, const Ref& b, const Ref& v, Ref result) {
    const double t = ratioWeak(p, a, b, v);
    // a, b and v are still out of the pool here, so a freshly taken result cannot be one of them.
    // That is why their release waits until the end.
    result = orNew(std::move(result));
    if (std::isnan(t)) write(result, NAN, NAN);
    else write(result, t * p->x + a->x, t * p->y + a->y);
    a->putWeak();
    b->putWeak();
    v->putWeak();
    return result;
}

OrbPoint::Ref OrbPoint::findIntersectionInBounds(const Ref& p, const Ref& a, const Ref& b, const Ref& v, Ref result) {
    result = orNew(std::move(result));
    const double t1 = ratioWeak(p, a, b, v);
    // The same crossing seen from the other line, with the roles swapped. This call overwrites the
    // scratch point of the first one, which is harmless because t1 is a plain number.
    const double t2 = ratioWeak(v, b, a, p);
    // Positions along both segments must lie above 0 and up to 1. A crossing at a segment's start
    // does not count and one at its end does, so a line through the joint of two consecutive
    // segments is found once, not twice.
    if (!std::isnan(t1) && !std::isnan(t2) && t1 > 0 && t1 <= 1 && t2 > 0 && t2 <= 1)
        write(result, t1 * p->x + a->x, t1 * p->y + a->y);
    else
        write(result, NAN, NAN);
    a->putWeak();
    b->putWeak();
    v->putWeak();
    return result;
}

// Reflection off a normal.

OrbPoint::Ref OrbPoint::bounce(const Ref& p, const Ref& normal, double k) {
    const double nx = at(normal).x, ny = normal->y;
    // Twice the part of p along the normal when k is 1, which mirrors p; k 0 merely removes that
    // part. For p (3, -4) and normal (0, 1), k 1 gives (3, 4) and k 0 gives (3, 0). The normal is
    // expected to have unit length.
    const double d = (1 + k) * (nx * at(p).x + ny * p->y);
    p->set_x(p->x - d * nx);
    p->set_y(p->y - d * ny);
    normal->putWeak();
    return p;
}

OrbPoint::Ref OrbPoint::bounceWithFriction(const Ref& p, const Ref& normal, double k, double f) {
    // Splits p into a part along the surface and a part across it, then scales them apart: f
    // multiplies the first, k reverses and multiplies the second. For p (3, -4), normal (0, 1), k
    // 0.5 and f 0.9 the parts are (3, 0) and (0, -4), and the result is (2.7, 2). So f is the
    // share of sliding speed kept, and 1 means no loss.
    const Ref surface(&_point3()), along(&_point1()), across(&_point2());
    write(surface, -at(normal).y, normal->x);
    const double x = at(p).x, y = p->y;
    const double s = y * surface->y + x * surface->x;
    write(along, s * surface->x, surface->y * s);
    const double q = normal->y * y + x * normal->x;
    write(across, q * normal->x, q * normal->y);
    p->set_x(f * along->x + k * (-across->x));
    p->set_y(f * along->y + k * (-across->y));
    normal->putWeak();
    return p;
}

// Side and containment.

int32_t OrbPoint::sign(const Ref& p, const Ref& a, const Ref& b) {
    const double x = at(p).x, y = p->y;
    // The cross product of the ways from p to a and to b; its sign tells on which side of the line
    // through a and b the point lies. For p (0, 0), a (1, 0) and b (0, 1) it is 1. Zero is tested
    // exactly, without tolerance, which also avoids dividing by it.
    const double c = (at(a).x - x) * (at(b).y - y) - (b->x - x) * (a->y - y);
    const int32_t result = c == 0 ? 0 : rt::toInt32(std::floor(c / std::fabs(c) + 0.5));
    a->putWeak();
    b->putWeak();
    return result;
}

bool OrbPoint::inCoords(const Ref& p, double left, double top, double width, double height) {
    return OrbMath::pointInCoordinates(at(p).x, p->y, left, top, width, height);
}

// A null rectangle raises an error here; it does not mean "anywhere" as in `mouseInOrbRect`.
bool OrbPoint::inRect(const Ref& p, const rt::Ref<OrbRect>& rect) { return OrbMath::pointInOrbRect(at(p).x, p->y, rect); }

bool OrbPoint::isValid(const Ref& p) {
    // Also recognises the NaN pair with which the intersection functions report that there is no
    // crossing.
    return !std::isnan(at(p).x) && !std::isnan(p->y) && std::isfinite(p->x) && std::isfinite(p->y);
}

// Operations taking the display list's Point (a plain value type, not reachable by name) are
// engine-side only; `transform` takes the reflected matrix.
RT_REFLECT(OrbPoint, "orb.math._OrbPoint.OrbPoint_Impl_", rt::Object) {
    r.staticMethod("get", &OrbPoint::get);
    r.staticMethod("weak", &OrbPoint::weak);
    r.staticMethod("_new", &OrbPoint::_new);
    r.staticMethod("get_x", &OrbPoint::get_x);
    r.staticMethod("set_x", &OrbPoint::set_x);
    r.staticMethod("get_y", &OrbPoint::get_y);
    r.staticMethod("set_y", &OrbPoint::set_y);
    r.staticMethod("get_dx", &OrbPoint::get_dx);
    r.staticMethod("get_dy", &OrbPoint::get_dy);
    r.staticMethod("get_length", &OrbPoint::get_length);
    r.staticMethod("set_length", &OrbPoint::set_length);
    r.staticMethod("get_lengthSquared", &OrbPoint::get_lengthSquared);
    r.staticMethod("get_radians", &OrbPoint::get_radians);
    r.staticMethod("set_radians", &OrbPoint::set_radians);
    r.staticMethod("get_degrees", &OrbPoint::get_degrees);
    r.staticMethod("set_degrees", &OrbPoint::set_degrees);
    r.staticMethod("get_rx", &OrbPoint::get_rx);
    r.staticMethod("get_ry", &OrbPoint::get_ry);
    r.staticMethod("get_lx", &OrbPoint::get_lx);
    r.staticMethod("get_ly", &OrbPoint::get_ly);
    r.staticMethod("set", &OrbPoint::set);
    r.staticMethod("add", &OrbPoint::add);
    r.staticMethod("subtract", &OrbPoint::subtract);
    r.staticMethod("addPoint", &OrbPoint::addPoint);
    r.staticMethod("subtractPoint", &OrbPoint::subtractPoint);
    // Wrapped so that a null `ky` becomes an absent one and x's factor is used, while 0 is passed
    // on as 0.
    r.staticMethod("scale", [](const OrbPoint::Ref& p, double kx, const rt::Value& ky) {
        return OrbPoint::scale(p, kx, ky.isNull() ? std::nullopt : std::optional(ky.toFloat()));
    });
    r.staticMethod("scalePoint", &OrbPoint::scalePoint);
    r.staticMethod("negate", &OrbPoint::negate);
    r.staticMethod("zero", &OrbPoint::zero);
    r.staticMethod("addNew", &OrbPoint::addNew);
    r.staticMethod("subtractNew", &OrbPoint::subtractNew);
    r.staticMethod("scaleNew", &OrbPoint::scaleNew);
    r.staticMethod("negateNew", &OrbPoint::negateNew);
    r.staticMethod("plusOp", &OrbPoint::plusOp);
    r.staticMethod("minusOp", &OrbPoint::minusOp);
    r.staticMethod("scaleOp", &OrbPoint::scaleOp);
    r.staticMethod("divideOp", &OrbPoint::divideOp);
    r.staticMethod("plusEqualOp", &OrbPoint::plusEqualOp);
    r.staticMethod("minusEqualOp", &OrbPoint::minusEqualOp);
    r.staticMethod("scaleEqualOp", &OrbPoint::scaleEqualOp);
    r.staticMethod("plusFlashOp", &OrbPoint::plusFlashOp);
    r.staticMethod("minusFlashOp", &OrbPoint::minusFlashOp);
    r.staticMethod("minusFlashOp2", &OrbPoint::minusFlashOp2);
    r.staticMethod("plusEqualFlashOp", &OrbPoint::plusEqualFlashOp);
    r.staticMethod("minusEqualFlashOp", &OrbPoint::minusEqualFlashOp);
    r.staticMethod("copyFrom", &OrbPoint::copyFrom);
    r.staticMethod("copyTo", &OrbPoint::copyTo);
    r.staticMethod("clone", &OrbPoint::clone);
    r.staticMethod("copyFromFlash", &OrbPoint::copyFromFlash);
    // The display-list point given is written in place (a new one when null) and returned.
    r.staticMethod("copyToFlash", [](const OrbPoint::Ref& p, platform::PointObject* point) {
        if (!point) return rt::make<platform::PointObject>(OrbPoint::copyToFlash(p));
        OrbPoint::copyToFlash(p, *point);
        return rt::Ref<platform::PointObject>(point);
    });
    // Needs an existing point, since its old coordinates enter the sum; only `copyToFlash` makes
    // one for null.
    r.staticMethod("addToFlash", [](const OrbPoint::Ref& p, platform::PointObject* point) {
        OrbPoint::addToFlash(p, rt::deref(point));
        return rt::Ref<platform::PointObject>(point);
    });
    r.staticMethod("subtractFromFlash", [](const OrbPoint::Ref& p, platform::PointObject* point) {
        OrbPoint::subtractFromFlash(p, rt::deref(point));
        return rt::Ref<platform::PointObject>(point);
    });
    r.staticMethod("floor", &OrbPoint::floor);
    r.staticMethod("ceil", &OrbPoint::ceil);
    r.staticMethod("round", &OrbPoint::round);
    r.staticMethod("rotateByRadians", &OrbPoint::rotateByRadians);
    r.staticMethod("rotateByDegrees", &OrbPoint::rotateByDegrees);
    r.staticMethod("rotateWithTrig", &OrbPoint::rotateWithTrig);
    r.staticMethod("pivotRadians", &OrbPoint::pivotRadians);
    r.staticMethod("pivotDegrees", &OrbPoint::pivotDegrees);
    r.staticMethod("rotate", &OrbPoint::rotate);
    r.staticMethod("setPolarRadians", &OrbPoint::setPolarRadians);
    r.staticMethod("setPolarDegrees", &OrbPoint::setPolarDegrees);
    r.staticMethod("rightNormal", &OrbPoint::rightNormal);
    r.staticMethod("leftNormal", &OrbPoint::leftNormal);
    r.staticMethod("isZero", &OrbPoint::isZero);
    r.staticMethod("normalize", &OrbPoint::normalize);
    r.staticMethod("isNormalized", &OrbPoint::isNormalized);
    r.staticMethod("truncate", &OrbPoint::truncate);
    r.staticMethod("transform", &OrbPoint::transform);
    r.staticMethod("distanceTo", &OrbPoint::distanceTo);
    r.staticMethod("dist", &OrbPoint::dist);
    r.staticMethod("distSquared", &OrbPoint::distSquared);
    r.staticMethod("radiansTo", &OrbPoint::radiansTo);
    r.staticMethod("radiansFrom", &OrbPoint::radiansFrom);
    r.staticMethod("degreesTo", &OrbPoint::degreesTo);
    r.staticMethod("degreesFrom", &OrbPoint::degreesFrom);
    r.staticMethod("angleBetween", &OrbPoint::angleBetween);
    r.staticMethod("radiansBetween", &OrbPoint::radiansBetween);
    r.staticMethod("degreesBetween", &OrbPoint::degreesBetween);
    r.staticMethod("dot", &OrbPoint::dot);
    r.staticMethod("dotProduct", &OrbPoint::dotProduct);
    r.staticMethod("dotProductWeak", &OrbPoint::dotProductWeak);
    r.staticMethod("dotProdWithNormalizing", &OrbPoint::dotProdWithNormalizing);
    r.staticMethod("crossProductLength", &OrbPoint::crossProductLength);
    r.staticMethod("crossProductLengthWeak", &OrbPoint::crossProductLengthWeak);
    r.staticMethod("perpProduct", &OrbPoint::perpProduct);
    r.staticMethod("perpProductWeak", &OrbPoint::perpProductWeak);
    r.staticMethod("isPerpendicular", &OrbPoint::isPerpendicular);
    r.staticMethod("isParallel", &OrbPoint::isParallel);
    r.staticMethod("isParallelWeak", &OrbPoint::isParallelWeak);
    r.staticMethod("projectTo", &OrbPoint::projectTo);
    r.staticMethod("projectToNormalized", &OrbPoint::projectToNormalized);
    r.staticMethod("projectToNormalizedWeak", &OrbPoint::projectToNormalizedWeak);
    r.staticMethod("ratio", &OrbPoint::ratio);
    r.staticMethod("ratioWeak", &OrbPoint::ratioWeak);
    r.staticMethod("findIntersection", &OrbPoint::findIntersection);
    r.staticMethod("findIntersectionInBounds", &OrbPoint::findIntersectionInBounds);
    r.staticMethod("bounce", &OrbPoint::bounce, {1.0});
    // With both trailing arguments left out, k is 1 and f is 0: the part across the surface is
    // reversed in full and the part along it is dropped.
    r.staticMethod("bounceWithFriction", &OrbPoint::bounceWithFriction, {1.0, 0.0});
    r.staticMethod("sign", &OrbPoint::sign);
    r.staticMethod("inCoords", &OrbPoint::inCoords);
    r.staticMethod("inRect", &OrbPoint::inRect);
    r.staticMethod("isValid", &OrbPoint::isValid);
}
