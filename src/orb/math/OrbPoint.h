#pragma once

#include <optional>

#include "orb/math/OrbBasePoint.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Reflect.h"

class OrbRect;

// The engine's 2D point and vector operations on pooled points (OrbBasePoint).
//
// Every operation takes the point it works on (the receiver) first. Conventions:
// - coordinates are written through the point's virtual `set_x` and `set_y`, x first, so that a
//   callback point sees every change;
// - operations marked "releases" call `putWeak` on those arguments once they have read them, in
//   argument order, never on the receiver;
// - an optional result point that is null is replaced by a new pooled point, which the caller
//   then owns; the operation returns the point it wrote into;
// - nothing allocates except `_new`, `copyToFlash` and the point pool when it is empty: scratch
//   vectors live in `_point1` to `_point3`;
// - a null point argument (other than an optional result) raises "Null Object Reference".
class OrbPoint : public rt::Object {
    RT_CLASS(OrbPoint);

public:
    using Ref = rt::Ref<OrbBasePoint>;

    static constexpr double EPSILON = 1e-07;
    // One unit in the last place below 1e-14, as the double product gives it.
    static constexpr double EPSILON_SQUARED = EPSILON * EPSILON;
    // Scratch points of the operations that need intermediate vectors; never pooled.
    static OrbBasePoint& _point1();
    static OrbBasePoint& _point2();
    static OrbBasePoint& _point3();

    // Construction.
    static Ref get(double x = 0, double y = 0) { return OrbBasePoint::get(x, y); }
    static Ref weak(double x = 0, double y = 0) { return OrbBasePoint::weak(x, y); }
    // A point outside the pool.
    static Ref _new(double x = 0, double y = 0) { return rt::make<OrbBasePoint>(x, y); }

    // Properties.
    static double get_x(const Ref& p);
    static double set_x(const Ref& p, double x);
    static double get_y(const Ref& p);
    static double set_y(const Ref& p, double y);
    static double get_dx(const Ref& p);
    static double get_dy(const Ref& p);
    static double get_length(const Ref& p);
    // A point within EPSILON of the origin keeps its place.
    static double set_length(const Ref& p, double length);
    static double get_lengthSquared(const Ref& p);
    static double get_radians(const Ref& p);
    static double set_radians(const Ref& p, double radians);
    static double get_degrees(const Ref& p);
    static double set_degrees(const Ref& p, double degrees);
    static double get_rx(const Ref& p);
    static double get_ry(const Ref& p);
    static double get_lx(const Ref& p);
    static double get_ly(const Ref& p);

    // In place.
    static Ref set(const Ref& p, double x = 0, double y = 0);
    static Ref add(const Ref& p, double x = 0, double y = 0);
    static Ref subtract(const Ref& p, double x = 0, double y = 0);
    static Ref addPoint(const Ref& p, const Ref& point);       // releases point
    static Ref subtractPoint(const Ref& p, const Ref& point);  // releases point
    // Both axes by kx, or y by ky when given.
    static Ref scale(const Ref& p, double kx, std::optional<double> ky = std::nullopt);
    static Ref scalePoint(const Ref& p, const Ref& point);  // releases point
    static Ref negate(const Ref& p);
    // Writes y first, then x.
    static Ref zero(const Ref& p);

    // New pooled points, starting as copies of the receiver.
    static Ref addNew(const Ref& p, const Ref& point);       // releases point
    static Ref subtractNew(const Ref& p, const Ref& point);  // releases point
    static Ref scaleNew(const Ref& p, double k);
    static Ref negateNew(const Ref& p);

    // Operator forms.
    static Ref plusOp(const Ref& a, const Ref& b);   // new point; releases a, then b
    static Ref minusOp(const Ref& a, const Ref& b);  // new point; releases a, then b
    static Ref scaleOp(const Ref& a, double k);      // new point; releases a
    static Ref divideOp(const Ref& a, double k);     // new point; releases a
    static Ref plusEqualOp(const Ref& a, const Ref& b);   // releases b
    static Ref minusEqualOp(const Ref& a, const Ref& b);  // releases b
    static Ref scaleEqualOp(const Ref& a, double k);
    static Ref plusFlashOp(const Ref& a, const platform::Point& b);    // new point; releases a
    static Ref minusFlashOp(const Ref& a, const platform::Point& b);   // new point; releases a
    static Ref minusFlashOp2(const platform::Point& a, const Ref& b);  // new point; releases b
    static Ref plusEqualFlashOp(const Ref& a, const platform::Point& b);
    static Ref minusEqualFlashOp(const Ref& a, const platform::Point& b);

    // Copies and display-list points.
    static Ref copyFrom(const Ref& p, const Ref& point);  // releases point
    static Ref copyTo(const Ref& p, Ref result = nullptr);
    static Ref clone(const Ref& p, Ref result = nullptr) { return copyTo(p, std::move(result)); }
    // One call of the point's virtual `set`.
    static Ref copyFromFlash(const Ref& p, const platform::Point& point);
    static platform::Point copyToFlash(const Ref& p);
    static platform::Point& copyToFlash(const Ref& p, platform::Point& point);
    static platform::Point& addToFlash(const Ref& p, platform::Point& point);
    static platform::Point& subtractFromFlash(const Ref& p, platform::Point& point);

    // Rounding through a 32-bit integer; `round` sends halves upward.
    static Ref floor(const Ref& p);
    static Ref ceil(const Ref& p);
    static Ref round(const Ref& p);

    // Rotation and polar form.
    static Ref rotateByRadians(const Ref& p, double angle);
    static Ref rotateByDegrees(const Ref& p, double angle);
    static Ref rotateWithTrig(const Ref& p, double sin, double cos);
    static Ref pivotRadians(const Ref& p, const Ref& pivot, double angle);  // releases pivot
    static Ref pivotDegrees(const Ref& p, const Ref& pivot, double angle);  // releases pivot
    static Ref rotate(const Ref& p, const Ref& pivot, double angle) { return pivotDegrees(p, pivot, angle); }
    static Ref setPolarRadians(const Ref& p, double length, double angle);
    static Ref setPolarDegrees(const Ref& p, double length, double angle);

    // Normals; the result may be the receiver itself.
    static Ref rightNormal(const Ref& p, Ref result = nullptr);
    static Ref leftNormal(const Ref& p, Ref result = nullptr);

    // Length tests and normalisation.
    static bool isZero(const Ref& p);
    static Ref normalize(const Ref& p);
    static bool isNormalized(const Ref& p);
    static Ref truncate(const Ref& p, double max);

    static Ref transform(const Ref& p, const platform::Matrix& matrix);

    // Distances and angles.
    static double distanceTo(const Ref& p, const Ref& point);   // releases point
    static double dist(const Ref& p, const Ref& point);         // releases point
    static double distSquared(const Ref& p, const Ref& point);  // releases point
    static double radiansTo(const Ref& p, const Ref& point);
    static double radiansFrom(const Ref& p, const Ref& point);
    static double degreesTo(const Ref& p, const Ref& point);
    static double degreesFrom(const Ref& p, const Ref& point);
    // Bearing in degrees without trigonometry (within about 4.1 degrees): 0 straight above,
    // 90 to the right, 180 below, -90 to the left.
    static double angleBetween(const Ref& p, const Ref& point);    // releases point
    static double radiansBetween(const Ref& p, const Ref& point);  // releases point
    static double degreesBetween(const Ref& p, const Ref& point);  // releases point

    // Products and tests.
    static double dot(const Ref& p, const Ref& point);         // releases point
    static double dotProduct(const Ref& p, const Ref& point);  // releases point
    static double dotProductWeak(const Ref& p, const Ref& point);
    static double dotProdWithNormalizing(const Ref& p, const Ref& point);  // releases point
    static double crossProductLength(const Ref& p, const Ref& point);      // releases point
    static double crossProductLengthWeak(const Ref& p, const Ref& point);
    static double perpProduct(const Ref& p, const Ref& point);  // releases point
    static double perpProductWeak(const Ref& p, const Ref& point);
    static bool isPerpendicular(const Ref& p, const Ref& point);  // releases point
    static bool isParallel(const Ref& p, const Ref& point);       // releases point
    static bool isParallelWeak(const Ref& p, const Ref& point);

    // Projection.
    static Ref projectTo(const Ref& p, const Ref& point, Ref result = nullptr);            // releases point
    static Ref projectToNormalized(const Ref& p, const Ref& point, Ref result = nullptr);  // releases point
    static Ref projectToNormalizedWeak(const Ref& p, const Ref& point, Ref result = nullptr);

    // Lines: the receiver is the direction of line A through a; line B runs through b along v.
    // NaN for parallel or too short directions.
    static double ratio(const Ref& p, const Ref& a, const Ref& b, const Ref& v);  // releases a, b, v
    static double ratioWeak(const Ref& p, const Ref& a, const Ref& b, const Ref& v);
    static Ref findIntersection(const Ref& p, const Ref& a, const Ref& b, const Ref& v,
                                Ref result = nullptr);  // releases a, b, v
    // The crossing of the segments a..a+receiver and b..b+v (start points excluded, end points
    // included), or (NaN, NaN).
    static Ref findIntersectionInBounds(const Ref& p, const Ref& a, const Ref& b, const Ref& v,
                                        Ref result = nullptr);  // releases a, b, v

    // Reflection off a unit normal.
    static Ref bounce(const Ref& p, const Ref& normal, double k = 1);  // releases normal
    static Ref bounceWithFriction(const Ref& p, const Ref& normal, double k = 1, double f = 0);  // releases normal

    // Side and containment.
    static int32_t sign(const Ref& p, const Ref& a, const Ref& b);  // releases a, then b
    static bool inCoords(const Ref& p, double left, double top, double width, double height);
    static bool inRect(const Ref& p, const rt::Ref<OrbRect>& rect);
    static bool isValid(const Ref& p);
};
