/*
 * Drives the engine's classes as a script does, through names: a class is looked up in
 * rt::ClassInfo, built or used as a static receiver, and then read, written and called through
 * rt::getField, rt::getProperty, rt::callMethod and their write counterparts. Results come back as
 * rt::Value and are compared as numbers, debug text or error text. The tests lean on the split
 * between plain field access, which touches only storage, and property access, which runs getters
 * and setters. Left-out or null arguments check that defaults apply by name too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orb/OrbSprite.h"
#include "orb/math/OrbCallbackPoint.h"
#include "orb/math/OrbRandom.h"
#include "orb/math/OrbRect.h"
#include "orb/util/OrbPool.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Record.h"

namespace {

using rt::Value;
using Args = std::vector<Value>;

// Wraps the class itself, so that the value can stand as the receiver of static fields and
// methods. The check doesn't stop the test: with an unknown name it is reported and a null class
// pointer is wrapped, so a loop over names goes on and reports each missing one.
Value cls(const char* name) {
    const rt::ClassInfo* info = rt::ClassInfo::byName(name);
    EXPECT_NE(info, nullptr) << name;
    return Value(info);
}

// Dereferences the lookup without a check, so the name must be registered. Arguments left out at
// the end are left to the constructor's defaults.
Value make(const char* name, Args args = {}) { return rt::ClassInfo::byName(name)->construct(args); }

// Gives the message of the rt::Error raised by the call, or an empty string when it returns
// normally. Exceptions of other types pass through and fail the test.
std::string errorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const rt::Error& e) {
        return e.what();
    }
    return "";
}

TEST(ByName, EveryClassIsRegistered) {
    for (const char* name : {"orb.math.OrbBasePoint", "orb.math.OrbCallbackPoint", "orb.math._OrbPoint.OrbPoint_Impl_",
                             "orb.math.OrbRect", "orb.math.OrbMatrix", "orb.math.OrbMath", "orb.math.OrbAngle",
                             "orb.math.OrbVelocity", "orb.math.OrbRandom", "orb.util.OrbPool",
                             "orb.util._OrbPool.PoolFactory_Impl_", "orb.util.OrbDestroyUtil", "orb.util.OrbStringUtil",
                             "orb.util.LabelValuePair", "orb.util.OrbDirection", "orb.util.OrbDirectionFlags",
                             "orb.util.OrbAxes"})
        cls(name);
}

TEST(ByName, PointFieldsAndSetters) {
    // One argument fills x, and y takes its default of 0. The field list is compared as a vector,
    // so order counts as well as content.
    const Value p = make("orb.math.OrbBasePoint", {3});
    EXPECT_EQ(rt::fieldNames(p), (std::vector<std::string>{"x", "y", "_weak", "_inPool"}));
    EXPECT_EQ(rt::getField(p, "x").toFloat(), 3);
    EXPECT_EQ(rt::getField(p, "y").toFloat(), 0);
    EXPECT_EQ(p.toString(), "(x: 3 | y: 0)");

    int calls = 0;
    // Counts into a local by reference, so the function must not be called after the test body
    // ends. The comma expression counts first and then returns a null value.
    auto counter = rt::makeFunction("count", 1, [&](std::span<const Value>) { return ++calls, Value(); });
    const Value cp = make("orb.math.OrbCallbackPoint", {Value(counter)});
    // The plain write stores x behind the setter's back, so the callback stays silent; the
    // property write after it runs the setter and is counted once.
    rt::setField(cp, "x", 5);
    EXPECT_EQ(calls, 0);
    rt::setProperty(cp, "x", 6);
    EXPECT_EQ(calls, 1);
    // One call of set takes the count from 1 to 4: three notifications for two coordinates, though
    // the constructor was given a single callback.
    rt::callMethod(cp, "set", Args{1, 2});
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(rt::getField(cp, "y").toFloat(), 2);
}

TEST(ByName, PointStaticsAndOperations) {
    const Value base = cls("orb.math.OrbBasePoint");
    EXPECT_NE(rt::getField(base, "pool").as<OrbPool>(), nullptr);
    // A weak point is given back to its pool by the operation that consumes it. The flag is true
    // here, and the _inPool check after plusOp shows that the release took place.
    const Value weak = rt::callMethod(base, "weak", Args{1, 2});
    EXPECT_TRUE(rt::getField(weak, "_weak").toBool());

    const Value ops = cls("orb.math._OrbPoint.OrbPoint_Impl_");
    const Value sum = rt::callMethod(ops, "plusOp", Args{weak, rt::callMethod(base, "get", Args{3, 4})});
    EXPECT_EQ(sum.toString(), "(x: 4 | y: 6)");
    EXPECT_TRUE(rt::getField(weak, "_inPool").toBool());
    // The null third argument stands for one left out, so the single factor 2 applies to both
    // coordinates. The point is scaled in place: sum itself is now (8, 12), which the transform
    // below relies on.
    EXPECT_EQ(rt::callMethod(ops, "scale", Args{sum, 2, Value()}).toString(), "(x: 8 | y: 12)");
    // Reflects (1, -1) on the normal (0, 1): the dot product is -1, and taking away twice that
    // along the normal turns y from -1 to 1 while x stays.
    EXPECT_EQ(rt::callMethod(ops, "bounce", Args{rt::callMethod(base, "get", Args{1, -1}), rt::callMethod(base, "get", Args{0, 1})})
                  .toString(),
              "(x: 1 | y: 1)");
    // An identity matrix with a translation of (10, 20), so the scaled sum (8, 12) becomes (18,
    // 32).
    const Value matrix = make("orb.math.OrbMatrix", {1, 0, 0, 1, 10, 20});
    EXPECT_EQ(rt::callMethod(ops, "transform", Args{sum, matrix}).toString(), "(x: 18 | y: 32)");
    EXPECT_EQ(errorOf([&] { rt::callMethod(ops, "addPoint", Args{sum, Value()}); }), "Null Object Reference");
}

TEST(ByName, RectangleAccessors) {
    const Value r = make("orb.math.OrbRect", {0, 0, 10, 10});
    // The right edge is computed, not stored: the property read runs the getter and gives 0 + 10,
    // while the plain read finds no storage and gives null.
    EXPECT_EQ(rt::getProperty(r, "right").toFloat(), 10);
    EXPECT_TRUE(rt::getField(r, "right").isNull());
    // Moving the left edge keeps the right one at 10, so x becomes 2 and the width shrinks from 10
    // to 8.
    rt::setProperty(r, "left", 2);
    EXPECT_EQ(r.toString(), "(x: 2 | y: 0 | w: 8 | h: 10)");
    // The union grows the receiver in place. Horizontally it spans 2 to 20 + 5 = 25, a width of
    // 23; vertically 5 to 10 already lies inside 0 to 10.
    rt::callMethod(r, "union", Args{make("orb.math.OrbRect", {20, 5, 5, 5})});
    EXPECT_EQ(r.toString(), "(x: 2 | y: 0 | w: 23 | h: 10)");
    // Compares object identity: the pool reached by name must be the very one that C++ code uses,
    // not an equal copy.
    EXPECT_EQ(rt::getProperty(cls("orb.math.OrbRect"), "pool").rawObject(), OrbRect::_pool().get());
}

TEST(ByName, RandomSeedsAndDraws) {
    const Value r = make("orb.math.OrbRandom", {1});
    // From seed 1 the first draw is fully determined, and the state left behind equals the number
    // drawn. Like a rectangle's right edge, currentSeed is reached only as a property.
    EXPECT_EQ(rt::callMethod(r, "generate", {}).toFloat(), 48271);
    EXPECT_EQ(rt::getProperty(r, "currentSeed").toInt(), 48271);
    EXPECT_TRUE(rt::getField(r, "currentSeed").isNull());
    rt::setField(r, "initialSeed", 0);  // plain: stored as is, the state stays
    EXPECT_EQ(rt::getField(r, "initialSeed").toInt(), 0);
    EXPECT_EQ(rt::getProperty(r, "currentSeed").toInt(), 48271);
    rt::setProperty(r, "initialSeed", 0);  // through the setter: bounded and reseeded
    EXPECT_EQ(rt::getField(r, "initialSeed").toInt(), 1);
    EXPECT_EQ(rt::getProperty(r, "currentSeed").toInt(), 1);

    // With 1 and 3 excluded, 2 is the only value left in the range, which makes a random draw
    // predictable.
    auto excludes = rt::make<rt::Array>(std::vector<Value>{1, 3});
    EXPECT_EQ(rt::callMethod(r, "int", Args{1, 3, Value(excludes)}).toInt(), 2);
    // Excluding the whole range must end in an error that names the range, not in an endless
    // search for a free value.
    auto all = rt::make<rt::Array>(std::vector<Value>{1, 2});
    EXPECT_EQ(errorOf([&] { rt::callMethod(r, "int", Args{1, 2, Value(all)}); }),
              "OrbRandom.int: every value from 1 to 2 is excluded");
    auto objects = rt::make<rt::Array>(std::vector<Value>{"a", "b"});
    // The pick is random, so either element is accepted. The long method name is the one under
    // which the typed variant is registered.
    const std::string picked = rt::callMethod(r, "getObject_orb_group_OrbTypedGroup_T", Args{Value(objects)}).toString();
    EXPECT_TRUE(picked == "a" || picked == "b");
    EXPECT_EQ(errorOf([&] { rt::callMethod(r, "weightedPick", Args{Value()}); }), "Null Object Reference");
    // Zero is lifted to 1, the same bound that the initialSeed setter applied above.
    EXPECT_EQ(rt::callMethod(cls("orb.math.OrbRandom"), "rangeBound", Args{0}).toInt(), 1);
}

TEST(ByName, StaticHelpers) {
    const Value math = cls("orb.math.OrbMath");
    EXPECT_EQ(rt::callMethod(math, "bound", Args{5, Value(), 3}).toFloat(), 3);
    EXPECT_EQ(rt::callMethod(math, "maxAdd", Args{2, -5, 10}).toInt(), 0);
    // The two numbers differ by 0.00000005, which is within the default tolerance.
    EXPECT_TRUE(rt::callMethod(math, "equal", Args{1.0, 1.00000005}).toBool());
    // From 5 to 4 the inclusive range has 4 - 5 + 1 = 0 values, so wrapping would divide by zero
    // and raises a script error instead.
    EXPECT_EQ(errorOf([&] { rt::callMethod(math, "wrap", Args{5, 5, 4}); }), "Mod by 0 Error.");
    EXPECT_TRUE(rt::getField(math, "EPSILON").isNull());

    EXPECT_EQ(rt::getProperty(cls("orb.math.OrbAngle"), "TO_DEG").toFloat(), 57.29577951308232);
    // The velocity 100 gains 10 over an elapsed time of 1; the 50 and the 0 passed between them
    // don't alter the result.
    EXPECT_EQ(rt::callMethod(cls("orb.math.OrbVelocity"), "computeVelocity", Args{100, 10, 50, 0, 1}).toFloat(), 110);
    // The same bits 0x0011 are read by two classes: as flags they list both sides, but as a single
    // direction they match none and give null.
    EXPECT_EQ(rt::callMethod(cls("orb.util.OrbDirectionFlags"), "toString", Args{0x0011}).toString(), "L | R");
    EXPECT_TRUE(rt::callMethod(cls("orb.util.OrbDirection"), "toString", Args{0x0011}).isNull());
    EXPECT_EQ(rt::callMethod(cls("orb.util.OrbAxes"), "fromString", Args{Value()}).toInt(), 0);
    // Only the first argument is given, so a is 2 and d keeps its default of 1. After the quarter
    // turn the x axis, scaled by 2, points along y, so the point (1, 0) has a transformed y of 2.
    const Value matrix = make("orb.math.OrbMatrix", {2});
    EXPECT_EQ(rt::getField(matrix, "a").toFloat(), 2);
    EXPECT_EQ(rt::getField(matrix, "d").toFloat(), 1);
    rt::callMethod(matrix, "rotateByPositive90", {});
    EXPECT_EQ(rt::callMethod(matrix, "transformY", Args{1, 0}).toFloat(), 2);
}

// Scripts reach the sprite helpers with their defaults; an argument of another class is null.
TEST(ByName, SpriteHelpers) {
    const Value a = make("orb.OrbSprite"), b = make("orb.OrbSprite", {3, 4});
    EXPECT_EQ(rt::getField(b, "facing").toInt(), 0x0010);
    const Value math = cls("orb.math.OrbMath");
    EXPECT_EQ(rt::callMethod(math, "distanceBetween", Args{a, b}).toInt(), 5);
    // The sprites are exactly 5 apart, and without the last argument the comparison is strict, so
    // 5 isn't within 5. The point check below passes true to count equality as within.
    EXPECT_FALSE(rt::callMethod(math, "isDistanceWithin", Args{a, b, 5}).toBool());
    const Value point = rt::callMethod(cls("orb.math.OrbBasePoint"), "get", Args{3, 4});
    EXPECT_TRUE(rt::callMethod(math, "isDistanceToPointWithin", Args{a, point, 5, true}).toBool());
    EXPECT_EQ(errorOf([&] { rt::callMethod(math, "distanceToPoint", Args{a, b}); }), "Null Object Reference");
    const Value left = make("orb.OrbSprite", {-1});
    EXPECT_EQ(rt::callMethod(cls("orb.math.OrbAngle"), "degreesBetween", Args{a, left}).toFloat(), 180);

    const Value velocity = cls("orb.math.OrbVelocity");
    // The target lies straight down, so the default speed of 60 goes wholly into y. A method
    // without a result gives null by name.
    EXPECT_TRUE(rt::callMethod(velocity, "moveTowardsObject", Args{a, make("orb.OrbSprite", {0, 1})}).isNull());
    EXPECT_EQ(rt::getField(a, "velocity").toString(), "(x: 0 | y: 60)");
    // Starting an acceleration clears the velocity of (0, 60) left by the call above.
    rt::callMethod(velocity, "accelerateFromAngle", Args{a, 0, 1, 2});
    EXPECT_EQ(rt::getField(a, "velocity").toString(), "(x: 0 | y: 0)");
    // The sprite still has its default facing, right, so the speed 3 goes into positive x.
    EXPECT_EQ(rt::callMethod(velocity, "velocityFromFacing", Args{a, 3}).toString(), "(x: 3 | y: 0)");
}

TEST(ByName, PoolsAndReleases) {
    int made = 0;
    auto factory = rt::makeFunction("f", 0, [&](std::span<const Value>) {
        ++made;
        return Value(rt::make<OrbRect>());
    });
    const Value pool = make("orb.util.OrbPool", {Value(factory)});
    // The pool starts empty, so get has to call the factory; the object handed out is not counted
    // in length.
    rt::callMethod(pool, "get", {});
    EXPECT_EQ(made, 1);
    EXPECT_EQ(rt::getProperty(pool, "length").toInt(), 0);
    // Here the objects do stay in the pool, so the count of free ones becomes 2.
    rt::callMethod(pool, "preAllocate", Args{2});
    EXPECT_EQ(rt::getField(pool, "_count").toInt(), 2);

    const Value weakRect = rt::callMethod(cls("orb.math.OrbRect"), "weak", {});
    EXPECT_TRUE(rt::callMethod(cls("orb.util.OrbDestroyUtil"), "put", Args{weakRect}).isNull());
    EXPECT_TRUE(rt::getField(weakRect, "_inPool").toBool());
    rt::callMethod(cls("orb.util.OrbDestroyUtil"), "destroy", Args{5});  // not destroyable: nothing

    // The debug text rounds numbers to three decimals: 1.23456 is shown as 1.235.
    const Value pair = rt::callMethod(cls("orb.util.LabelValuePair"), "weak", Args{"n", 1.23456});
    auto pairs = rt::make<rt::Array>(std::vector<Value>{pair});
    EXPECT_EQ(rt::callMethod(cls("orb.util.OrbStringUtil"), "getDebugString", Args{Value(pairs)}).toString(),
              "(n: 1.235)");

    // Turns a class into a factory function. Calling the result must construct an OrbRect, as the
    // typed cast confirms.
    const Value fromClass = rt::callMethod(cls("orb.util._OrbPool.PoolFactory_Impl_"), "fromClass",
                                           Args{cls("orb.math.OrbRect")});
    EXPECT_NE(rt::callValue(fromClass).as<OrbRect>(), nullptr);
}

}  // namespace

// Function-valued fields are read and written by name but left out of field lists.
TEST(ByName, FieldListsLeaveOutFunctionValuedFields) {
    // Reads the names from the class description alone, so no timer or tween has to be
    // constructed.
    const auto listed = [](const char* className) {
        std::vector<std::string> names;
        for (const rt::Member* m : rt::ClassInfo::byName(className)->instanceFields()) names.push_back(m->name.str());
        return names;
    };
    EXPECT_EQ(listed("orb.util.OrbTimer"),
              (std::vector<std::string>{"manager", "time", "loops", "active", "finished", "timeLeft", "elapsedTime",
                                        "loopsLeft", "elapsedLoops", "progress", "_timeCounter", "_loopsCounter",
                                        "_inManager"}));
    EXPECT_EQ(listed("orb.tweens.OrbTween"),
              (std::vector<std::string>{"manager", "active", "duration", "type", "percent", "finished", "scale",
                                        "backward", "executions", "startDelay", "loopDelay", "_secondsSinceStart",
                                        "_delayToUse", "_running", "_waitingForRestart", "_chainedTweens",
                                        "_nextTweenInChain"}));

    auto point = rt::make<OrbCallbackPoint>();
    const rt::Value callback(rt::makeFunction("f", 1, [](std::span<const rt::Value>) { return rt::Value(); }));
    // The callback can be stored and read back as the same function, yet fieldNames still leaves
    // it out.
    rt::setField(rt::Value(point), "_setXCallback", callback);
    EXPECT_TRUE(rt::getField(rt::Value(point), "_setXCallback") == callback);
    EXPECT_EQ(rt::fieldNames(rt::Value(point)), (std::vector<std::string>{"x", "y", "_weak", "_inPool"}));
}

namespace {

// A by-name write that the target refuses names the field in its error; one it accepts stores.
TEST(ByName, WritesThatTheTargetDoesNotAcceptFailWithInvalidField) {
    const Value keyList = make("orb.input.keyboard.OrbKeyList", {1});
    const Value swipe = make("orb.input.OrbSwipe", {3});
    const Value interp = make("quorvex.hscript.Interp");
    const Value sprite = make("orb.OrbSprite");
    const Value keys = cls("orb.input.keyboard.OrbKey");
    struct Case {
        const char* what;
        Value target;
        const char* name;
        // Chooses the route of the write: true goes through setProperty, false through setField.
        bool property;
        const char* error;  // "" when the write is accepted
    };
    // The key list, swipe, interpreter and sprite each have an accepted write beside the refused
    // ones, which shows that the refusal depends on the field and not on the target.
    const Case cases[] = {
        {"key list ANY", keyList, "ANY", true, "Invalid field:ANY"},
        {"key list NONE", keyList, "NONE", false, "Invalid field:NONE"},
        {"key list key", keyList, "SPACE", true, "Invalid field:SPACE"},
        {"key list method", keyList, "check", true, "Invalid field:check"},
        {"key list status", keyList, "status", false, ""},
        {"swipe distance", swipe, "distance", true, "Invalid field:distance"},
        {"swipe ID", swipe, "ID", false, ""},
        {"interpreter unknown", interp, "hello", false, "Invalid field:hello"},
        {"interpreter operation", interp, "execute", true, "Invalid field:execute"},
        {"interpreter depth", interp, "depth", false, ""},
        {"sprite unknown", sprite, "notAField", true, "Invalid field:notAField"},
        {"sprite computed", sprite, "numFrames", true, "Invalid field:numFrames"},
        {"sprite setter", sprite, "alpha", true, ""},
        {"key constant", keys, "SPACE", false, "Invalid field:SPACE"},
        {"record gains the field", Value(rt::make<rt::Record>()), "anything", false, ""},
    };
    for (const Case& c : cases) {
        // Each row writes the number 0, and only the error text is compared. Targets are shared
        // between rows, so an accepted write stays in place for the rows after it.
        const std::string error = errorOf([&] {
            if (c.property) rt::setProperty(c.target, c.name, Value(0));
            else rt::setField(c.target, c.name, Value(0));
        });
        EXPECT_EQ(error, c.error) << c.what;
    }
}

}  // namespace
