/*
 * Checks point arithmetic, geometry queries, predicates and the pooling rules around them. Most
 * tests are tables of named lambdas that one loop runs, so a failure prints the name of its case.
 * Operands come from a shared pool: a point made with get stays with its holder, while one made
 * with weak is given back by the operations that consume it. The later tests look at that release,
 * at the order in which coordinates are written through setters, at null arguments and at exchange
 * with platform points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "orb/math/OrbCallbackPoint.h"
#include "orb/math/OrbMatrix.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRect.h"

namespace {

using P = OrbPoint::Ref;
constexpr double kPi = std::numbers::pi;

// Makes a normal, non-weak operand, so an operation that releases weak arguments leaves it with
// the caller.
P pt(double x, double y) { return OrbPoint::get(x, y); }

// A NaN expectation means that the coordinate must be NaN, since EXPECT_NEAR can't succeed with
// NaN. The tolerance is absolute: it absorbs trigonometric residue such as 1.2e-16 in place of 0,
// yet is small enough to tell the 1e-08 of the tiny normalize case from 0.
void expectPoint(const P& p, double x, double y, const std::string& what, double tolerance = 1e-9) {
    if (std::isnan(x)) EXPECT_TRUE(std::isnan(p->x)) << what;
    else EXPECT_NEAR(p->x, x, tolerance) << what;
    // The axes are judged separately, so a point with just one NaN coordinate can be expected too.
    if (std::isnan(y)) EXPECT_TRUE(std::isnan(p->y)) << what;
    else EXPECT_NEAR(p->y, y, tolerance) << what;
}

// Rounding sends halves towards positive infinity, so 2.5 gives 3 and -2.5 gives -2. Results also
// wrap to 32 bits: 3e9 - 4294967296 = -1294967296. Points without a usable direction stay as they
// are: normalize leaves (1e-08, -1e-08) alone, and setting a length or an angle on (0, 0) keeps
// (0, 0). projectTo differs, as projecting onto a zero vector gives NaN.
TEST(OrbPoint, OperationsGiveTheirPoints) {
    // The "into itself" rows pass one point as both source and result, so both coordinates must be
    // read before either is written. For (1, 2), writing x = -2 first and then taking y from the
    // new x would give (-2, -2) instead of (-2, 1).
    struct Case {
        const char* name;
        // Setters that change a point in place are wrapped to return that point, so they fit the
        // same signature as operations that return their result.
        std::function<P()> op;
        // The point version of rotateWithTrig takes the sine first: (1, 0) with arguments 1, 0
        // becomes (0, 1). The matrix method of the same name takes the cosine first, and there 1,
        // 0 is the identity. Swapping the arguments between the two turns a quarter rotation into
        // none.
        double x, y;
    };
    // Intersection arguments are direction and start of one line, then start and direction of the
    // other. From (0, 0) along (2, 0), the line through (1, -1) along (0, 2) is met halfway, at
    // (1, 0). The bounded form excludes the start of the first segment but includes its end: a
    // crossing at (0, 0) gives NaN, one at (2, 0) is kept. Parallel lines give NaN. For bounces,
    // the default friction factor drops the part along the wall, so (1, -1) against normal (0, 1)
    // leaves as (0, 1); factor 1 keeps it, giving (1, 1).
    const Case cases[] = {
        {"scale one factor", [] { return OrbPoint::scale(pt(1, 2), 2); }, 2, 4},
        {"scale two factors", [] { return OrbPoint::scale(pt(1, 2), 2, 3); }, 2, 6},
        {"add", [] { return OrbPoint::add(pt(1, 2), 3, 4); }, 4, 6},
        {"subtractPoint", [] { return OrbPoint::subtractPoint(pt(1, 2), pt(3, 5)); }, -2, -3},
        {"scalePoint", [] { return OrbPoint::scalePoint(pt(2, 3), pt(4, 5)); }, 8, 15},
        {"negate", [] { return OrbPoint::negate(pt(1, -2)); }, -1, 2},
        {"plusOp", [] { return OrbPoint::plusOp(pt(1, 2), pt(3, 4)); }, 4, 6},
        {"divideOp", [] { return OrbPoint::divideOp(pt(3, 6), 3); }, 1, 2},
        {"minusFlashOp2", [] { return OrbPoint::minusFlashOp2({10, 10}, pt(3, 4)); }, 7, 6},
        {"plusEqualFlashOp", [] { return OrbPoint::plusEqualFlashOp(pt(1, 2), {3, 4}); }, 4, 6},
        {"round", [] { return OrbPoint::round(pt(2.5, -2.5)); }, 3, -2},
        {"floor", [] { return OrbPoint::floor(pt(-0.5, 1.9)); }, -1, 1},
        {"ceil", [] { return OrbPoint::ceil(pt(-0.5, 1.1)); }, 0, 2},
        {"round beyond int", [] { return OrbPoint::round(pt(3e9, 0)); }, -1294967296, 0},
        {"normalize tiny", [] { return OrbPoint::normalize(pt(1e-08, -1e-08)); }, 1e-08, -1e-08},
        {"normalize", [] { return OrbPoint::normalize(pt(3, 4)); }, 0.6, 0.8},
        {"length of zero", [] { P p = pt(0, 0); OrbPoint::set_length(p, 10); return p; }, 0, 0},
        {"length", [] { P p = pt(3, 4); OrbPoint::set_length(p, 10); return p; }, 6, 8},
        {"radians of zero", [] { P p = pt(0, 0); OrbPoint::set_radians(p, 1); return p; }, 0, 0},
        {"degrees", [] { P p = pt(2, 0); OrbPoint::set_degrees(p, 90); return p; }, 1.2246467991473532e-16, 2},
        {"truncate shorter", [] { return OrbPoint::truncate(pt(6, 8), 5); }, 3, 4},
        {"truncate longer", [] { return OrbPoint::truncate(pt(6, 8), 20); }, 6, 8},
        {"pivotDegrees", [] { return OrbPoint::pivotDegrees(pt(2, 1), pt(1, 1), 90); }, 1, 2},
        {"rotateWithTrig", [] { return OrbPoint::rotateWithTrig(pt(1, 0), 1, 0); }, 0, 1},
        {"rotateByDegrees", [] { return OrbPoint::rotateByDegrees(pt(1, 0), 90); }, 0, 1},
        {"setPolarDegrees", [] { return OrbPoint::setPolarDegrees(pt(0, 0), 2, 180); }, -2, 0},
        {"rightNormal", [] { return OrbPoint::rightNormal(pt(1, 2)); }, -2, 1},
        {"leftNormal", [] { return OrbPoint::leftNormal(pt(1, 2)); }, 2, -1},
        {"rightNormal into itself", [] { P p = pt(1, 2); return OrbPoint::rightNormal(p, p); }, -2, 1},
        {"leftNormal into itself", [] { P p = pt(1, 2); return OrbPoint::leftNormal(p, p); }, 2, -1},
        {"transform identity", [] { return OrbPoint::transform(pt(3, 4), OrbMatrix()); }, 3, 4},
        {"transform translation", [] { return OrbPoint::transform(pt(3, 4), OrbMatrix(1, 0, 0, 1, 10, 20)); }, 13, 24},
        {"projectTo", [] { return OrbPoint::projectTo(pt(2, 3), pt(1, 0)); }, 2, 0},
        {"projectTo long", [] { return OrbPoint::projectTo(pt(2, 3), pt(2, 0)); }, 2, 0},
        {"projectTo zero", [] { return OrbPoint::projectTo(pt(2, 3), pt(0, 0)); }, NAN, NAN},
        {"bounce", [] { return OrbPoint::bounce(pt(1, -1), pt(0, 1)); }, 1, 1},
        {"bounce half", [] { return OrbPoint::bounce(pt(1, -1), pt(0, 1), 0.5); }, 1, 0.5},
        {"bounceWithFriction", [] { return OrbPoint::bounceWithFriction(pt(1, -1), pt(0, 1)); }, 0, 1},
        {"bounceWithFriction f=1", [] { return OrbPoint::bounceWithFriction(pt(1, -1), pt(0, 1), 1, 1); }, 1, 1},
        {"findIntersection",
         [] { return OrbPoint::findIntersection(pt(2, 0), pt(0, 0), pt(1, -1), pt(0, 2)); }, 1, 0},
        {"findIntersectionInBounds",
         [] { return OrbPoint::findIntersectionInBounds(pt(2, 0), pt(0, 0), pt(1, -1), pt(0, 2)); }, 1, 0},
        {"findIntersection at a",
         [] { return OrbPoint::findIntersection(pt(2, 0), pt(0, 0), pt(0, -1), pt(0, 2)); }, 0, 0},
        {"findIntersectionInBounds at a",
         [] { return OrbPoint::findIntersectionInBounds(pt(2, 0), pt(0, 0), pt(0, -1), pt(0, 2)); }, NAN, NAN},
        {"findIntersectionInBounds at end",
         [] { return OrbPoint::findIntersectionInBounds(pt(2, 0), pt(0, 0), pt(2, -1), pt(0, 2)); }, 2, 0},
        {"findIntersection parallel",
         [] { return OrbPoint::findIntersection(pt(2, 0), pt(0, 0), pt(0, 1), pt(1, 0)); }, NAN, NAN},
    };
    // The operation runs here, not when the table is built, so its points are taken from the pool
    // case by case.
    for (const auto& c : cases) expectPoint(c.op(), c.x, c.y, c.name);
}

// radiansTo and degreesTo measure from the positive x axis, while angleBetween measures from
// straight up, with y growing downwards. It matches degreesTo plus 90, wrapped into the half turn
// on either side: left is 180 + 90 = 270, reported as -90, and down left is 135 + 90 = 225,
// reported as -135. Two equal points give 0.
TEST(OrbPoint, Queries) {
    // perpProduct has the opposite sign to crossProductLength, because it uses the left normal:
    // (1, 0) has left normal (0, -1), whose dot product with (0, 1) is -1. A zero vector is
    // handled differently by different queries: dotProdWithNormalizing returns 0, radiansBetween
    // returns NaN.
    const struct {
        const char* name;
        // sign yields a whole number and is cast to double to share this signature. It is 1 on the
        // side of growing y for a line running along positive x, and 0 on the line, even past the
        // second point: (2, 0) lies beyond (1, 0).
        std::function<double()> op;
        double expected;
    } cases[] = {
        {"distanceTo", [] { return OrbPoint::distanceTo(pt(0, 0), pt(3, 4)); }, 5},
        {"dist", [] { return OrbPoint::dist(pt(0, 0), pt(3, 4)); }, 5},
        {"distSquared", [] { return OrbPoint::distSquared(pt(0, 0), pt(3, 4)); }, 25},
        {"radiansTo", [] { return OrbPoint::radiansTo(pt(0, 0), pt(0, 1)); }, kPi / 2},
        {"radiansFrom", [] { return OrbPoint::radiansFrom(pt(0, 0), pt(0, 1)); }, -kPi / 2},
        {"degreesTo", [] { return OrbPoint::degreesTo(pt(0, 0), pt(0, 1)); }, 90},
        {"angleBetween up", [] { return OrbPoint::angleBetween(pt(0, 0), pt(0, -1)); }, 0},
        {"angleBetween right", [] { return OrbPoint::angleBetween(pt(0, 0), pt(1, 0)); }, 90},
        {"angleBetween down", [] { return OrbPoint::angleBetween(pt(0, 0), pt(0, 1)); }, 180},
        {"angleBetween left", [] { return OrbPoint::angleBetween(pt(0, 0), pt(-1, 0)); }, -90},
        {"angleBetween up right", [] { return OrbPoint::angleBetween(pt(0, 0), pt(1, -1)); }, 45},
        {"angleBetween down left", [] { return OrbPoint::angleBetween(pt(0, 0), pt(-1, 1)); }, -135},
        {"angleBetween same", [] { return OrbPoint::angleBetween(pt(0, 0), pt(0, 0)); }, 0},
        {"radiansBetween", [] { return OrbPoint::radiansBetween(pt(1, 0), pt(0, 2)); }, kPi / 2},
        {"radiansBetween zero", [] { return OrbPoint::radiansBetween(pt(0, 0), pt(0, 2)); }, NAN},
        {"dot", [] { return OrbPoint::dot(pt(1, 2), pt(3, 4)); }, 11},
        {"crossProductLength", [] { return OrbPoint::crossProductLength(pt(1, 0), pt(0, 1)); }, 1},
        {"perpProduct", [] { return OrbPoint::perpProduct(pt(1, 0), pt(0, 1)); }, -1},
        {"dotProdWithNormalizing", [] { return OrbPoint::dotProdWithNormalizing(pt(1, 2), pt(0, 5)); }, 2},
        {"dotProdWithNormalizing zero", [] { return OrbPoint::dotProdWithNormalizing(pt(1, 2), pt(0, 0)); }, 0},
        {"ratio", [] { return OrbPoint::ratio(pt(2, 0), pt(0, 0), pt(1, -1), pt(0, 2)); }, 0.5},
        {"ratio parallel", [] { return OrbPoint::ratio(pt(2, 0), pt(0, 0), pt(0, 1), pt(1, 0)); }, NAN},
        {"sign left", [] { return double(OrbPoint::sign(pt(0, 1), pt(0, 0), pt(1, 0))); }, 1},
        {"sign right", [] { return double(OrbPoint::sign(pt(0, -1), pt(0, 0), pt(1, 0))); }, -1},
        {"sign on line", [] { return double(OrbPoint::sign(pt(2, 0), pt(0, 0), pt(1, 0))); }, 0},
        {"dx", [] { return OrbPoint::get_dx(pt(3, 4)); }, 0.6},
        {"dy of zero", [] { return OrbPoint::get_dy(pt(0, 0)); }, 0},
        {"rx", [] { return OrbPoint::get_rx(pt(1, 2)); }, -2},
        {"ry", [] { return OrbPoint::get_ry(pt(1, 2)); }, 1},
        {"lx", [] { return OrbPoint::get_lx(pt(1, 2)); }, 2},
        {"ly", [] { return OrbPoint::get_ly(pt(1, 2)); }, -1},
    };
    for (const auto& c : cases) {
        // NaN compares unequal to itself, so these cases need their own test. ratio gives NaN for
        // parallel directions; otherwise it is the fraction of the first direction at which the
        // lines meet, 0.5 for a crossing at (1, 0) along (2, 0).
        if (std::isnan(c.expected)) EXPECT_TRUE(std::isnan(c.op())) << c.name;
        else EXPECT_NEAR(c.op(), c.expected, 1e-9) << c.name;
    }
}

// The limits matter here. isZero is strict, so a coordinate of exactly 1e-07 is not zero but 5e-08
// is. Rectangle checks include the far corner, so (10, 10) is inside a 10 by 10 area. A zero
// vector counts as both parallel and perpendicular to another vector, since both products are 0.
// isValid fails if either coordinate is NaN or infinite.
TEST(OrbPoint, Tests) {
    // Both inRect cases capture this rectangle by reference, so it has to live until the loop has
    // finished.
    auto rect = OrbRect::get(0, 0, 10, 10);
    const struct {
        const char* name;
        std::function<bool()> op;
        bool expected;
    } cases[] = {
        {"isZero strict", [] { return OrbPoint::isZero(pt(1e-07, 0)); }, false},
        {"isZero", [] { return OrbPoint::isZero(pt(5e-08, -5e-08)); }, true},
        {"isNormalized", [] { return OrbPoint::isNormalized(OrbPoint::normalize(pt(3, 4))); }, true},
        {"isParallel", [] { return OrbPoint::isParallel(pt(1, 2), pt(2, 4)); }, true},
        {"isParallel zero", [] { return OrbPoint::isParallel(pt(1, 2), pt(0, 0)); }, true},
        {"isPerpendicular", [] { return OrbPoint::isPerpendicular(pt(1, 0), pt(0, 5)); }, true},
        {"isPerpendicular zero", [] { return OrbPoint::isPerpendicular(pt(1, 2), pt(0, 0)); }, true},
        {"inCoords corner", [] { return OrbPoint::inCoords(pt(10, 10), 0, 0, 10, 10); }, true},
        {"inCoords origin", [] { return OrbPoint::inCoords(pt(0, 0), 0, 0, 10, 10); }, true},
        {"inCoords outside", [] { return OrbPoint::inCoords(pt(10.5, 5), 0, 0, 10, 10); }, false},
        {"inRect corner", [&] { return OrbPoint::inRect(pt(10, 10), rect); }, true},
        {"inRect outside", [&] { return OrbPoint::inRect(pt(10.5, 5), rect); }, false},
        {"isValid", [] { return OrbPoint::isValid(pt(0, 0)); }, true},
        {"isValid NaN", [] { return OrbPoint::isValid(pt(NAN, 0)); }, false},
        {"isValid infinite", [] { return OrbPoint::isValid(pt(0, INFINITY)); }, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.op(), c.expected) << c.name;
}

// Multiplying 1e-07 by itself in double precision gives a value slightly below the literal 1e-14.
// Writing the constant as 1e-14 would move comparisons that fall right at the limit.
TEST(OrbPoint, ToleranceConstants) {
    EXPECT_EQ(OrbPoint::EPSILON_SQUARED, 1e-07 * 1e-07);
    EXPECT_EQ(OrbPoint::EPSILON_SQUARED, 9.999999999999998e-15);
    EXPECT_NE(OrbPoint::EPSILON_SQUARED, 1e-14);
}

// Each case passes `arg` to one operation; `releases` tells whether a weak `arg` goes back.
TEST(OrbPoint, WeakArgumentsGoBackToThePool) {
    using Op = std::function<void(const P& arg)>;
    // Operands that are only read are mostly released, but there are exceptions to know before
    // changing a call. Methods ending in Weak leave the argument alone, which lets a caller go on
    // using it. The point being changed by plusEqualOp or plusEqualFlashOp and the destination of
    // copyTo are kept, because they carry the result. radiansTo keeps its argument too, although
    // distanceTo releases it.
    const struct {
        const char* name;
        Op op;
        // The parallel ratio row covers the path where no ratio exists: the weak argument (1, 0)
        // is parallel to (2, 0), and it must be released there as well.
        bool releases;
    } cases[] = {
        {"addPoint", [](const P& a) { OrbPoint::addPoint(pt(1, 1), a); }, true},
        {"subtractPoint", [](const P& a) { OrbPoint::subtractPoint(pt(1, 1), a); }, true},
        {"scalePoint", [](const P& a) { OrbPoint::scalePoint(pt(1, 1), a); }, true},
        {"addNew", [](const P& a) { OrbPoint::addNew(pt(1, 1), a); }, true},
        {"subtractNew", [](const P& a) { OrbPoint::subtractNew(pt(1, 1), a); }, true},
        {"plusOp first", [](const P& a) { OrbPoint::plusOp(a, pt(1, 1)); }, true},
        {"plusOp second", [](const P& a) { OrbPoint::plusOp(pt(1, 1), a); }, true},
        {"minusOp second", [](const P& a) { OrbPoint::minusOp(pt(1, 1), a); }, true},
        {"scaleOp", [](const P& a) { OrbPoint::scaleOp(a, 2); }, true},
        {"divideOp", [](const P& a) { OrbPoint::divideOp(a, 2); }, true},
        {"plusEqualOp receiver", [](const P& a) { OrbPoint::plusEqualOp(a, pt(1, 1)); }, false},
        {"plusEqualOp operand", [](const P& a) { OrbPoint::plusEqualOp(pt(1, 1), a); }, true},
        {"minusFlashOp", [](const P& a) { OrbPoint::minusFlashOp(a, {1, 1}); }, true},
        {"minusFlashOp2", [](const P& a) { OrbPoint::minusFlashOp2({1, 1}, a); }, true},
        {"plusEqualFlashOp", [](const P& a) { OrbPoint::plusEqualFlashOp(a, {1, 1}); }, false},
        {"copyFrom", [](const P& a) { OrbPoint::copyFrom(pt(1, 1), a); }, true},
        {"copyTo", [](const P& a) { OrbPoint::copyTo(pt(1, 1), a); }, false},
        {"pivotDegrees", [](const P& a) { OrbPoint::pivotDegrees(pt(2, 1), a, 90); }, true},
        {"distanceTo", [](const P& a) { OrbPoint::distanceTo(pt(1, 1), a); }, true},
        {"radiansTo", [](const P& a) { OrbPoint::radiansTo(pt(1, 1), a); }, false},
        {"angleBetween", [](const P& a) { OrbPoint::angleBetween(pt(1, 1), a); }, true},
        {"degreesBetween", [](const P& a) { OrbPoint::degreesBetween(pt(1, 1), a); }, true},
        {"dotProduct", [](const P& a) { OrbPoint::dotProduct(pt(1, 1), a); }, true},
        {"dotProductWeak", [](const P& a) { OrbPoint::dotProductWeak(pt(1, 1), a); }, false},
        {"dotProdWithNormalizing", [](const P& a) { OrbPoint::dotProdWithNormalizing(pt(1, 1), a); }, true},
        {"crossProductLengthWeak", [](const P& a) { OrbPoint::crossProductLengthWeak(pt(1, 1), a); }, false},
        {"perpProduct", [](const P& a) { OrbPoint::perpProduct(pt(1, 1), a); }, true},
        {"isParallelWeak", [](const P& a) { OrbPoint::isParallelWeak(pt(1, 1), a); }, false},
        {"projectTo", [](const P& a) { OrbPoint::projectTo(pt(1, 1), a); }, true},
        {"projectToNormalizedWeak", [](const P& a) { OrbPoint::projectToNormalizedWeak(pt(1, 1), a); }, false},
        {"ratio a", [](const P& a) { OrbPoint::ratio(pt(2, 0), a, pt(1, -1), pt(0, 2)); }, true},
        {"ratio v when parallel", [](const P& a) { OrbPoint::ratio(pt(2, 0), pt(0, 0), pt(1, 1), a); }, true},
        {"ratioWeak", [](const P& a) { OrbPoint::ratioWeak(pt(2, 0), a, pt(1, -1), pt(0, 2)); }, false},
        {"findIntersectionInBounds b",
         [](const P& a) { OrbPoint::findIntersectionInBounds(pt(2, 0), pt(0, 0), a, pt(0, 2)); }, true},
        {"bounce", [](const P& a) { OrbPoint::bounce(pt(1, -1), a); }, true},
        {"bounceWithFriction", [](const P& a) { OrbPoint::bounceWithFriction(pt(1, -1), a); }, true},
        {"sign b", [](const P& a) { OrbPoint::sign(pt(0, 1), pt(0, 0), a); }, true},
        {"equals", [](const P& a) { pt(1, 1)->equals(a); }, true},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh weak point, because one that has gone back to the pool may be
        // handed out again.
        P weak = OrbPoint::weak(1, 0);
        c.op(weak);
        // The local reference still refers to the point after its release, so the pool flag can be
        // read directly.
        EXPECT_EQ(weak->_inPool, c.releases) << c.name;
        // The same operation must leave a normal point out of the pool. Without this second run,
        // an operation that put back its argument unconditionally would pass.
        P normal = OrbPoint::get(1, 0);
        c.op(normal);
        EXPECT_FALSE(normal->_inPool) << c.name;
    }
}

// Rotating about a pivot uses it twice, once to take the offset and once to add it back, so a
// release tied to each use would come too early or twice. The pool flag looks the same after one
// put or two, which is why the pool length is compared.
TEST(OrbPoint, WeakPivotGoesBackOnce) {
    P pivot = OrbPoint::weak(1, 1);
    // Read after the pivot exists, since making it can itself take a point from the pool.
    const int32_t before = OrbBasePoint::pool()->get_length();
    OrbPoint::pivotDegrees(pt(2, 1), pivot, 90);
    EXPECT_EQ(OrbBasePoint::pool()->get_length(), before + 1);
}

// A callback point reports its writes, so the log shows both that the setters are used and in what
// order. Code that listens to a point can depend on this order.
TEST(OrbPoint, WritesGoThroughTheSetters) {
    std::vector<char> writes;
    // The axis is captured by value because it is a parameter that ends when log returns. The
    // vector is captured by reference and is declared before the point, so it outlives the
    // callbacks that the point holds.
    auto log = [&](char axis) {
        return rt::makeFunction("log", 1, [&writes, axis](std::span<const rt::Value>) {
            writes.push_back(axis);
            return rt::Value();
        });
    };
    P p = rt::make<OrbCallbackPoint>(log('x'), log('y'), log('s'));
    OrbPoint::zero(p);
    OrbPoint::add(p, 1, 1);
    OrbPoint::set(p, 2, 2);
    OrbPoint::copyFromFlash(p, {3, 3});
    // The string splits into yx for zero, which writes y first, then xy for add, xy for set, and
    // xys for copyFromFlash, where a single combined callback follows the two axis writes.
    EXPECT_EQ(std::string(writes.begin(), writes.end()), "yxxyxyxys");
}

// Null raises a runtime error whether it stands for the receiver, as in add, or for a later
// operand, as in ratio.
TEST(OrbPoint, NullArgumentsRaise) {
    EXPECT_THROW(OrbPoint::addPoint(pt(1, 1), nullptr), rt::Error);
    EXPECT_THROW(OrbPoint::add(nullptr, 1, 1), rt::Error);
    EXPECT_THROW(OrbPoint::ratio(pt(1, 1), pt(0, 0), nullptr, pt(0, 1)), rt::Error);
}

TEST(OrbPoint, DisplayListPoints) {
    platform::Point target{1, 1};
    // The address is compared because the call must fill and return the given target, not a new
    // point. Without a target it returns a point of its own.
    EXPECT_EQ(&OrbPoint::copyToFlash(pt(3, 4), target), &target);
    EXPECT_EQ(target, (platform::Point{3, 4}));
    EXPECT_EQ(OrbPoint::copyToFlash(pt(5, 6)), (platform::Point{5, 6}));
    // These calls change the target in place and build on each other: (3, 4) plus (1, 2) is (4,
    // 6), and taking away (4, 6) leaves (0, 0).
    OrbPoint::addToFlash(pt(1, 2), target);
    EXPECT_EQ(target, (platform::Point{4, 6}));
    OrbPoint::subtractFromFlash(pt(4, 6), target);
    EXPECT_EQ(target, (platform::Point{0, 0}));
}

}  // namespace
