/*
 * Checks the script classes for matrices, rectangles, points and colour transforms by building
 * them by class name and calling their methods through the runtime. A helper reads named fields
 * into a list of doubles, so that an object is compared with one expected list. Results are
 * compared exactly, except where a sine or cosine enters and 1e-12 is allowed. The last test
 * converts between these objects and the native structs and checks the errors raised for values
 * that do not fit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "../../runtime/ErrorOf.h"
#include "platform/geom/ColorTransformObject.h"
#include "platform/geom/MatrixObject.h"
#include "platform/geom/PointObject.h"
#include "platform/geom/RectangleObject.h"
#include "runtime/ClassInfo.h"

using namespace platform;
using rt::Value;
using Args = std::vector<Value>;

namespace {

Value make(const char* className, Args args = {}) {
    const rt::ClassInfo* info = rt::ClassInfo::byName(className);
    // EXPECT and not ASSERT, as ASSERT needs a function that returns void. An unknown class is
    // thus reported by name and gives null.
    EXPECT_NE(info, nullptr) << className;
    return info ? info->construct(args) : Value();
}

Value call(const Value& target, const char* name, Args args = {}) { return rt::callMethod(target, name, args); }

// Reads through getProperty, so computed names such as right and bottom work like x and width. The
// result keeps the order of `names`.
std::vector<double> fields(const Value& v, std::vector<const char*> names) {
    std::vector<double> out;
    for (const char* n : names) out.push_back(rt::getProperty(v, n).toFloat());
    return out;
}

// The order is that of the constructor's arguments, so an expected list reads like the call that
// made the object.
const std::vector<const char*> kMatrix = {"a", "b", "c", "d", "tx", "ty"};
const std::vector<const char*> kRect = {"x", "y", "width", "height"};

}  // namespace

TEST(GeomObject, ConstructionDefaultsAndArguments) {
    struct Case {
        const char* cls;
        Args args;
        std::vector<const char*> names;
        std::vector<double> expected;
    };
    const std::vector<const char*> ct = {"redMultiplier", "greenMultiplier", "blueMultiplier", "alphaMultiplier",
                                         "redOffset",     "greenOffset",     "blueOffset",     "alphaOffset"};
    // Arguments left out take their defaults: Point with {5} gives (5, 0). A null in the middle
    // counts as left out too, so greenMultiplier is 1 in the last case while the arguments after
    // it are still used.
    const std::vector<Case> cases = {
        {"openfl.geom.Matrix", {}, kMatrix, {1, 0, 0, 1, 0, 0}},
        {"openfl.geom.Matrix", {2, 3, 4, 5, 6, 7}, kMatrix, {2, 3, 4, 5, 6, 7}},
        {"openfl.geom.Rectangle", {}, kRect, {0, 0, 0, 0}},
        {"openfl.geom.Rectangle", {1, 2, 3, 4}, kRect, {1, 2, 3, 4}},
        {"openfl.geom.Point", {5}, {"x", "y"}, {5, 0}},
        {"openfl.geom.ColorTransform", {}, ct, {1, 1, 1, 1, 0, 0, 0, 0}},
        {"openfl.geom.ColorTransform", {0.5, Value(), 2, 3, 10, 20, 30, 40}, ct, {0.5, 1, 2, 3, 10, 20, 30, 40}},
    };
    for (const Case& c : cases) EXPECT_EQ(fields(make(c.cls, c.args), c.names), c.expected) << c.cls;
}

TEST(GeomObject, MatrixMethods) {
    const Value m = make("openfl.geom.Matrix");
    call(m, "translate", {10, 20});
    // Scaling after the move scales the offset as well: (10, 20) becomes (10 * 2, 20 * 3) = (20,
    // 60). In the other order it would stay (10, 20).
    call(m, "scale", {2, 3});
    EXPECT_EQ(fields(m, kMatrix), (std::vector<double>{2, 0, 0, 3, 20, 60}));
    const Value copy = call(m, "clone");
    EXPECT_NE(copy.as<MatrixObject>(), m.as<MatrixObject>());
    // invert works in place and gives back the same object; only the copy changes, as `m` is
    // needed below.
    EXPECT_EQ(call(copy, "invert").as<MatrixObject>(), copy.as<MatrixObject>());
    // The inverse has the offset (-10, -20), which `m` takes to -10 * 2 + 20 = 0 and -20 * 3 + 60
    // = 0.
    call(copy, "concat", {m});  // inverse, then the matrix: identity
    EXPECT_EQ(fields(copy, kMatrix), (std::vector<double>{1, 0, 0, 1, 0, 0}));

    // Replaces what the matrix held. At a quarter turn the cosine is 0 and the sine 1, so a and d
    // vanish, b is the vertical scale 3 and c minus the horizontal scale 2. The cosine of pi / 2
    // is not quite 0 in doubles, hence the tolerance.
    call(m, "createBox", {2, 3, std::numbers::pi / 2, 5});
    const std::vector<double> box = fields(m, kMatrix);
    const std::vector<double> expected = {0, 3, -2, 0, 5, 0};
    for (size_t i = 0; i < box.size(); ++i) EXPECT_NEAR(box[i], expected[i], 1e-12) << kMatrix[i];

    call(m, "setTo", {1, 2, 3, 4, 5, 6});
    call(m, "identity");
    EXPECT_EQ(fields(m, kMatrix), (std::vector<double>{1, 0, 0, 1, 0, 0}));
    call(m, "rotate", {std::numbers::pi});
    EXPECT_NEAR(rt::getField(m, "a").toFloat(), -1, 1e-12);
}

TEST(GeomObject, RectangleMethodsAndEdges) {
    const Value r = make("openfl.geom.Rectangle", {0, 0, 10, 10});
    const Value touching = make("openfl.geom.Rectangle", {10, 0, 5, 5});
    const Value inside = make("openfl.geom.Rectangle", {5, 5, 10, 10});
    // The corner (0, 0) belongs to the rectangle, but its right edge at x = 10 does not, so a
    // neighbour that starts at x = 10 does not intersect it.
    EXPECT_TRUE(call(r, "contains", {0, 0}).toBool());
    EXPECT_FALSE(call(r, "contains", {10, 5}).toBool());
    EXPECT_FALSE(call(r, "intersects", {touching}).toBool());
    EXPECT_TRUE(call(r, "intersects", {inside}).toBool());
    EXPECT_EQ(fields(call(r, "intersection", {inside}), kRect), (std::vector<double>{5, 5, 5, 5}));
    EXPECT_EQ(fields(call(r, "union", {inside}), kRect), (std::vector<double>{0, 0, 15, 15}));
    // An empty rectangle adds nothing to a union; if its (0, 0) counted, the result would be {0,
    // 0, 15, 15}.
    EXPECT_EQ(fields(call(make("openfl.geom.Rectangle"), "union", {inside}), kRect), (std::vector<double>{5, 5, 10, 10}));
    // One side of 0 is enough to be empty.
    EXPECT_TRUE(call(make("openfl.geom.Rectangle", {0, 0, 0, 5}), "isEmpty").toBool());

    const Value edges = call(r, "clone");
    // Moving an edge keeps the opposite one and changes the size: left = 2 makes the width 8,
    // bottom = 8 the height 8, then top = 1 the height 7.
    rt::setProperty(edges, "left", 2);
    rt::setProperty(edges, "bottom", 8);
    rt::setProperty(edges, "top", 1);
    EXPECT_EQ(fields(edges, kRect), (std::vector<double>{2, 1, 8, 7}));
    EXPECT_EQ(fields(edges, {"right", "bottom"}), (std::vector<double>{10, 8}));
    EXPECT_EQ(fields(r, kRect), (std::vector<double>{0, 0, 10, 10}));  // the clone is a copy
    call(r, "setTo", {1, 2, 3, 4});
    EXPECT_EQ(fields(r, kRect), (std::vector<double>{1, 2, 3, 4}));
}

TEST(GeomObject, PointAndColorTransform) {
    const Value p = make("openfl.geom.Point", {3, 4});
    EXPECT_EQ(rt::getProperty(p, "length").toFloat(), 5);
    const Value q = call(p, "clone");
    call(q, "setTo", {6, 8});
    // distance is static, so it is called on the class itself. From (3, 4) to (6, 8) it is the
    // root of 9 + 16, which is 5; had setTo changed `p` through its clone, it would be 0.
    EXPECT_EQ(rt::callMethod(Value(rt::ClassInfo::byName("openfl.geom.Point")), "distance", Args{p, q}).toFloat(), 5);

    const Value outer = make("openfl.geom.ColorTransform", {2, 1, 1, 0.5, 10});
    // The argument's transform applies first: its red offset 4 is scaled by 2 and added to 10,
    // giving 18. The other order would give 10 * 0.5 + 4 = 9.
    call(outer, "concat", {make("openfl.geom.ColorTransform", {0.5, 1, 1, 1, 4})});
    EXPECT_EQ(fields(outer, {"redMultiplier", "redOffset", "alphaMultiplier"}), (std::vector<double>{1, 18, 0.5}));
    // The colour takes over from the multipliers: red's falls to 0 and green's offset becomes the
    // middle byte 0x34, while alpha keeps its 0.5.
    rt::setProperty(outer, "color", 0x123456);
    EXPECT_EQ(rt::getProperty(outer, "color").toInt(), 0x123456);
    EXPECT_EQ(fields(outer, {"redMultiplier", "greenOffset", "alphaMultiplier"}), (std::vector<double>{0, 0x34, 0.5}));
}

TEST(GeomObject, ValueConversion) {
    const Matrix m = rt::Convert<Matrix>::fromValue(make("openfl.geom.Matrix", {2}));
    EXPECT_EQ(m, (Matrix{2, 0, 0, 1, 0, 0}));
    const Value back = rt::Convert<Rectangle>::toValue(Rectangle{1, 2, 3, 4});
    EXPECT_EQ(rt::className(back), "openfl.geom.Rectangle");
    // Null fits where a pointer is asked for, in both directions. A struct needs an object of its
    // own class: null gives one error, a number or an object of another class the other.
    EXPECT_EQ(rt::Convert<const Point*>::fromValue(Value()), nullptr);
    EXPECT_TRUE(rt::Convert<const ColorTransform*>::toValue(nullptr).isNull());
    EXPECT_EQ(rt::test::errorOf([] { rt::Convert<Point>::fromValue(Value()); }), "Null Object Reference");
    EXPECT_EQ(rt::test::errorOf([] { rt::Convert<Point>::fromValue(Value(1)); }), "Invalid Cast");
    EXPECT_EQ(rt::test::errorOf([] { rt::Convert<Point>::fromValue(make("openfl.geom.Matrix")); }), "Invalid Cast");
}
