/*
 * Pins the value rules of the runtime as tables of inputs with their expected results: number
 * conversion, wrapping integer arithmetic, truth, text forms, equality and kinds. Most tests build
 * a table of Value objects and run the same check over each row, so a new rule is usually one more
 * row. Containers that hold themselves are built by hand and emptied again before their test ends,
 * because such a cycle keeps its own reference count above zero.
 */
#include <gtest/gtest.h>

#include "ErrorOf.h"

#include <cmath>
#include <limits>

#include "runtime/Array.h"
#include "runtime/Error.h"
#include "runtime/Maps.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"

namespace rt {
namespace {

// NaN is unequal even to itself, so a result that should be NaN is checked with std::isnan, not
// with EXPECT_EQ.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Finite numbers lose their fraction towards zero, then keep their low 32 bits as a signed value.
// 1e10 is 2 * 4294967296 + 1410065408, so 1410065408 remains. NaN and the infinities have fixed
// results of their own; a plain C++ cast of them, or of an out-of-range double, is undefined.
TEST(ValueRules, FloatToInt) {
    const struct {
        double in;
        int32_t out;
    } cases[] = {
        {3.7, 3},
        {-3.7, -3},
        {2147483647.0, 2147483647},
        {-2147483647.9, -2147483647},
        {2147483648.0, INT32_MIN},        // 2^31: low 32 bits
        {-2147483649.0, 2147483647},      // -2^31-1 wraps
        {-2147483648.0, INT32_MIN},
        {1e10, 1410065408},
        {4294967296.5, 0},
        {kNaN, INT32_MIN},
        {kInf, 0},
        {-kInf, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toInt32(c.in), c.out) << c.in;
        // The conversion inside Value must agree with the free function on every row.
        EXPECT_EQ(Value(c.in).toInt(), c.out) << c.in;
    }
}

// Signed overflow is undefined in C++, so the wrapping helpers must not rely on plain int
// operators. 65536 * 65536 is 2^32, whose low 32 bits are 0.
TEST(ValueRules, IntegerArithmetic) {
    EXPECT_EQ(wrapAdd(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(wrapSub(INT32_MIN, 1), INT32_MAX);
    EXPECT_EQ(wrapMul(65536, 65536), 0);
    EXPECT_EQ(wrapMul(-3, 7), -21);

    // The remainder takes the sign of the left operand: -7 mod 3 is -1, but 7 mod -3 is 1.
    // INT32_MIN with -1 needs its own care, as the quotient 2^31 does not fit an int32_t and the
    // built-in % is undefined there.
    const struct {
        int32_t a, b, out;
    } mods[] = {{7, 3, 1}, {-7, 3, -1}, {7, -3, 1}, {-7, -3, -1}, {0, 5, 0}, {INT32_MIN, -1, 0}};
    for (const auto& m : mods) EXPECT_EQ(intMod(m.a, m.b), m.out) << m.a << " % " << m.b;

    // Only the integer form raises an error for a zero divisor; the float form gives NaN.
    EXPECT_EQ(test::errorOf([] { intMod(5, 0); }), "Mod by 0 Error.");
    EXPECT_DOUBLE_EQ(floatMod(-7.5, 2), -1.5);
    EXPECT_TRUE(std::isnan(floatMod(1, 0)));
}

// Strings and objects are true even when empty, and text is not parsed: "12" reads as NaN and as
// 0. So toInt is not toInt32 of toFloat for them, since a NaN number gives INT32_MIN.
TEST(ValueRules, Conversions) {
    const struct {
        Value in;
        bool b;
        double f;  // NaN: expect NaN
        int32_t i;
    } cases[] = {
        {Value(), false, 0, 0},
        {Value(true), true, 1, 1},
        {Value(false), false, 0, 0},
        {Value(0), false, 0, 0},
        {Value(-5), true, -5, -5},
        {Value(0.0), false, 0, 0},
        {Value(kNaN), false, kNaN, INT32_MIN},
        {Value(-2.5), true, -2.5, -2},
        {Value("12"), true, kNaN, 0},
        {Value(""), true, kNaN, 0},
        {Value(make<Array>()), true, kNaN, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.toString());
        EXPECT_EQ(c.in.toBool(), c.b);
        if (std::isnan(c.f)) EXPECT_TRUE(std::isnan(c.in.toFloat()));
        else EXPECT_EQ(c.in.toFloat(), c.f);
        EXPECT_EQ(c.in.toInt(), c.i);
    }
}

// Floats print with up to 15 significant digits: 0.1 + 0.2 gives 0.3, and 999999999999999 stays
// plain while 1e15, one digit longer, takes an exponent. Records print as "{ a : 1 }" and maps as
// "{k => 1}".
TEST(ValueRules, StringForms) {
    auto record = make<Record>(std::initializer_list<std::pair<Name, Value>>{{"a", 1}, {"b", "x"}});
    auto nested = make<Record>(std::initializer_list<std::pair<Name, Value>>{
        {"list", make<Array>(std::initializer_list<Value>{1, 2})},
        {"inner", make<Record>(std::initializer_list<std::pair<Name, Value>>{{"c", true}})}});
    auto map = make<StringMap>();
    // "k" goes in before "j" and is expected first, so the text follows insertion and not sorted
    // order.
    map->set("k", 1);
    map->set("j", "v");
    auto selfHolding = make<Array>();
    selfHolding->push(selfHolding.get());

    const struct {
        Value in;
        const char* out;
    } cases[] = {
        {Value(), "null"},
        {Value(true), "true"},
        {Value(false), "false"},
        {Value(42), "42"},
        {Value(-7), "-7"},
        {Value(300.0), "300"},
        {Value(-2147483649.0), "-2147483649"},
        {Value(999999999999999.0), "999999999999999"},
        {Value(1e15), "1e+15"},
        {Value(-1e15), "-1e+15"},
        {Value(123456789012345.5), "123456789012346"},
        {Value(0.1 + 0.2), "0.3"},
        {Value(2.5), "2.5"},
        {Value(1.0 / 3), "0.333333333333333"},
        {Value(1e21), "1e+21"},
        {Value(1.5e-7), "1.5e-07"},
        {Value(kNaN), "NaN"},
        {Value(kInf), "Infinity"},
        {Value(-kInf), "-Infinity"},
        {Value(-0.0), "-0"},
        {Value("text"), "text"},
        {Value(make<Array>(std::initializer_list<Value>{1, "a", Value(), 2.5})), "[1,a,null,2.5]"},
        {Value(make<Array>(std::initializer_list<Value>{make<Array>(std::initializer_list<Value>{1}), make<Array>()})),
         "[[1],[]]"},
        {Value(record), "{ a : 1, b : x }"},
        {Value(nested), "{ list : [1,2], inner : { c : true } }"},
        {Value(make<Record>()), "{}"},
        {Value(map), "{k => 1, j => v}"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.in.toString(), c.out);

    // A list that holds itself prints a bounded text instead of overflowing the stack.
    EXPECT_NE(Value(selfHolding).toString().find("..."), std::string::npos);
    // Drops the array's reference to itself; otherwise it would never be freed.
    selfHolding->items.clear();
}

// A container met again on its own printing path prints "...": keys and values share one
// depth budget, and a value holding itself many times prints in time linear in its text.
TEST(ValueRules, SelfContainingValuesPrintOnce) {
    auto twice = make<Array>();
    twice->push(twice.get());
    twice->push(twice.get());
    // The second entry is not inside the first, so it prints in full again: a container counts as
    // met only while it is being printed.
    auto outer = make<Array>(std::initializer_list<Value>{twice.get(), twice.get()});
    auto keyed = make<ObjectMap>();
    keyed->set(Ref<Object>(keyed.get()), Value(1));
    auto wide = make<Array>();
    std::string wideText = "[";
    // Following each of the 64 references down to a depth limit would multiply the work by 64 per
    // level.
    for (int i = 0; i < 64; ++i) {
        wide->push(wide.get());
        wideText += i ? ",..." : "...";
    }
    wideText += "]";
    const struct {
        Value in;
        std::string out;
    } cases[] = {
        {Value(twice), "[...,...]"},
        {Value(outer), "[[...,...],[...,...]]"},
        {Value(keyed), "{... => 1}"},
        {Value(wide), wideText},
    };
    for (const auto& c : cases) EXPECT_EQ(c.in.toString(), c.out);
    twice->items.clear();
    keyed->clear();
    wide->items.clear();
}

// Numbers compare by value across int and float, strings by content and arrays by identity, so two
// empty arrays differ. A bool never equals the number 1 here, nor null the number 0.
TEST(ValueRules, Equality) {
    auto list = make<Array>();
    const struct {
        Value a, b;
        bool equal;
    } cases[] = {
        {Value(), Value(), true},
        {Value(1), Value(1.0), true},
        {Value(1), Value(true), false},
        {Value(kNaN), Value(kNaN), false},
        {Value("ab"), Value(std::string("ab")), true},
        {Value("ab"), Value("ba"), false},
        {Value(list), Value(list), true},
        {Value(list), Value(make<Array>()), false},
        {Value(), Value(0), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.a == c.b, c.equal) << c.a.toString() << " vs " << c.b.toString();
}

// The kind comes from the object held, so an empty Ref<Array> makes a plain null and not an array.
TEST(ValueRules, KindsFollowTheObject) {
    const struct {
        Value v;
        ValueKind kind;
    } cases[] = {
        {Value(), ValueKind::Null},
        {Value("s"), ValueKind::String},
        {Value(make<Array>()), ValueKind::Array},
        {Value(make<Record>()), ValueKind::Record},
        {Value(make<StringMap>()), ValueKind::StringMap},
        {Value(make<IntMap>()), ValueKind::IntMap},
        {Value(make<ObjectMap>()), ValueKind::ObjectMap},
        {Value(Ref<Array>()), ValueKind::Null},
    };
    for (const auto& c : cases) EXPECT_EQ(c.v.kind(), c.kind) << kindName(c.kind);
}

}  // namespace
}  // namespace rt
