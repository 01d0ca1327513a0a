/*
 * Exercises the conversions between the engine's points, rectangles and matrices and their
 * display-list counterparts, reaching them by name as a script would. Objects are constructed and
 * methods called through the runtime's class registry, so registration, argument conversion and
 * arithmetic are tested together. Besides the numbers, the tests check identity: which object is
 * written to, and which one is returned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../runtime/ErrorOf.h"
#include "orb/math/OrbMatrix.h"
#include "platform/geom/PointObject.h"
#include "runtime/ClassInfo.h"

using rt::Value;
using Args = std::vector<Value>;

namespace {

Value cls(const char* name) { return Value(rt::ClassInfo::byName(name)); }
Value make(const char* name, Args args = {}) { return rt::ClassInfo::byName(name)->construct(args); }
Value point(double x, double y) { return make("openfl.geom.Point", {x, y}); }
// Reads x and y by field name, so it works for engine points and display-list points alike.
// Comparing text keeps the expected values in the case table short.
std::string xy(const Value& p) { return rt::getField(p, "x").toString() + "," + rt::getField(p, "y").toString(); }

}  // namespace

TEST(FlashGeomByName, PointOperationsWithDisplayListPoints) {
    const Value ops = cls("orb.math._OrbPoint.OrbPoint_Impl_");
    const Value base = cls("orb.math.OrbBasePoint");
    auto orbPoint = [&](double x, double y) { return rt::callMethod(base, "get", Args{x, y}); };
    struct Case {
        const char* op;
        Args args;
        std::string result;
    };
    // Operand order is what separates the subtractions. minusFlashOp takes the display-list point
    // from the engine point, 1 - 10 and 2 - 20, giving -9,-18; minusFlashOp2 and subtractFromFlash
    // go the other way and give 9,18. The transform doubles and then shifts by one: 1 * 2 + 1 = 3
    // and 2 * 2 + 1 = 5.
    const std::vector<Case> cases = {
        {"plusFlashOp", {orbPoint(1, 2), point(10, 20)}, "11,22"},
        {"minusFlashOp", {orbPoint(1, 2), point(10, 20)}, "-9,-18"},
        {"minusFlashOp2", {point(10, 20), orbPoint(1, 2)}, "9,18"},
        {"plusEqualFlashOp", {orbPoint(1, 2), point(10, 20)}, "11,22"},
        {"minusEqualFlashOp", {orbPoint(1, 2), point(10, 20)}, "-9,-18"},
        {"copyFromFlash", {orbPoint(1, 2), point(10, 20)}, "10,20"},
        {"copyToFlash", {orbPoint(1, 2)}, "1,2"},
        {"copyToFlash", {orbPoint(1, 2), point(10, 20)}, "1,2"},
        {"addToFlash", {orbPoint(1, 2), point(10, 20)}, "11,22"},
        {"subtractFromFlash", {orbPoint(1, 2), point(10, 20)}, "9,18"},
        {"transform", {orbPoint(1, 2), make("openfl.geom.Matrix", {2, 0, 0, 2, 1, 1})}, "3,5"},
    };
    for (const Case& c : cases) EXPECT_EQ(xy(rt::callMethod(ops, c.op, c.args)), c.result) << c.op;

    // The display-list point given is the one written and returned.
    const Value target = point(10, 20);
    // Compares object addresses, since equal coordinates in a new point would not show that the
    // caller's own point was used.
    EXPECT_EQ(rt::callMethod(ops, "addToFlash", Args{orbPoint(1, 1), target}).as<platform::PointObject>(),
              target.as<platform::PointObject>());
    EXPECT_EQ(xy(target), "11,21");
    // Operator forms keep the receiver; the equal forms write into it.
    const Value receiver = orbPoint(1, 2);
    rt::callMethod(ops, "plusEqualFlashOp", Args{receiver, point(1, 1)});
    EXPECT_EQ(xy(receiver), "2,3");
    // A null display-list point must surface as a script error with this text.
    for (const char* op : {"plusFlashOp", "addToFlash", "copyFromFlash"})
        EXPECT_EQ(rt::test::errorOf([&] { rt::callMethod(ops, op, Args{orbPoint(0, 0), Value()}); }), "Null Object Reference") << op;
}

TEST(FlashGeomByName, RectanglesAndMatrices) {
    const Value rect = make("orb.math.OrbRect", {1, 2, 3, 4});
    // Without a target a new rectangle is created. Its bottom is derived as y + height, 2 + 4 = 6.
    const Value copy = rt::callMethod(rect, "copyToFlash", Args{});
    EXPECT_EQ(rt::className(copy), "openfl.geom.Rectangle");
    EXPECT_EQ(rt::getProperty(copy, "bottom").toFloat(), 6);
    const Value given = make("openfl.geom.Rectangle");
    EXPECT_EQ(rt::callMethod(rect, "copyToFlash", Args{given}).rawObject(), given.rawObject());
    EXPECT_EQ(rt::getField(given, "width").toFloat(), 3);
    rt::callMethod(rect, "copyFromFlash", Args{make("openfl.geom.Rectangle", {5, 6, 7, 8})});
    EXPECT_EQ(rt::getField(rect, "height").toFloat(), 8);

    const Value math = cls("orb.math.OrbMath");
    for (double x : {0.0, 10.0, 10.5}) {
        const bool inside = rt::callMethod(math, "pointInRectangle", Args{x, 5, make("openfl.geom.Rectangle", {0, 0, 10, 10})}).toBool();
        EXPECT_EQ(inside, x <= 10) << x;  // all four edges belong to the rectangle
    }

    // The orb matrix is a display-list matrix to scripts and to conversion.
    const Value orbMatrix = make("orb.math.OrbMatrix", {1, 0, 0, 1, 3, 4});
    EXPECT_TRUE(rt::isInstanceOf(orbMatrix, rt::ClassInfo::byName("openfl.geom.Matrix")));
    // Scaling by two turns (1, 0, 0, 1, 3, 4) into (2, 0, 0, 2, 6, 8), translation included, and
    // the half turn then negates it to (-2, 0, 0, -2, -6, -8).
    rt::callMethod(orbMatrix, "scale", Args{2, 2});
    rt::callMethod(orbMatrix, "rotateBy180", Args{});
    EXPECT_EQ(rt::Convert<platform::Matrix>::fromValue(orbMatrix), (platform::Matrix{-2, 0, 0, -2, -6, -8}));
    const Value plain = make("openfl.geom.Matrix");
    // Concatenating onto an identity matrix yields the argument itself, so ty must be the -8
    // computed above.
    rt::callMethod(plain, "concat", Args{orbMatrix});
    EXPECT_EQ(rt::getField(plain, "ty").toFloat(), -8);
}
