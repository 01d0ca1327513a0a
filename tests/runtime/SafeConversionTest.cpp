/*
 * Checks how script values turn into C++ integers and how a null reference fails, using a small
 * reflected class as the target. The tests build a Counter by its registered name, write fields or
 * call methods through reflection with script values, then read the C++ members or the returned
 * value directly. The expected numbers cover NaN, infinities, negatives, fractions, null and
 * values too large for the field.
 */
#include <gtest/gtest.h>

#include "ErrorOf.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Reflect.h"

namespace rt::test {

// A class whose integer fields and parameters a script fills.
class Counter : public Object {
    RT_CLASS(Counter);

public:
    int32_t count = 0;
    uint32_t color = 0;
    size_t size = 0;
    int64_t wide = 0;
    int16_t narrow = 0;
    Ref<Array> items = make<Array>();
    // The cap at 7 lets the result tell the two ends apart: a size of 0 returns 0, while a huge
    // one returns 7. A -1 that wrapped round to a huge size would therefore show up as 7.
    int32_t resize(size_t n) { return static_cast<int32_t>(std::min<size_t>(n, 7)); }
    // Dereferences items with no null check of its own, so the error has to come from the
    // reference.
    int32_t firstItem() { return items->length(); }
};

RT_REFLECT(Counter, "test.Counter", Object) {
    r.construct([](Args) { return make<Counter>(); });
    r.field("count", &Counter::count);
    r.field("color", &Counter::color);
    r.field("size", &Counter::size);
    r.field("wide", &Counter::wide);
    r.field("narrow", &Counter::narrow);
    r.field("items", &Counter::items);
    r.method("resize", &Counter::resize);
    r.method("firstItem", &Counter::firstItem);
}

TEST(SafeReference, ReachingThroughNullRaisesTheRuntimeError) {
    const Ref<Array> none;
    EXPECT_EQ(errorOf([&] { return none->length(); }), kNullObjectReference);
    EXPECT_EQ(errorOf([&] { return (*none).length(); }), kNullObjectReference);
    // A field a script set to null, used by the object later.
    const Value counter = ClassInfo::byName("test.Counter")->construct({});
    // items starts as a real array, so the null has to be written before the call.
    setField(counter, "items", Value());
    EXPECT_EQ(errorOf([&] { callMethod(counter, "firstItem", {}); }), kNullObjectReference);
}

TEST(SafeConversion, ScriptNumbersBecomeIntegersWithoutUndefinedResults) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        Value given;
        int32_t count;
        size_t size;
        int64_t wide;
        int16_t narrow;
    };
    // Fractions drop toward zero, so -1.5 gives -1, and null counts as 0. 70000 fits three of the
    // fields but stops at 32767 in the 16-bit one.
    const std::vector<Case> cases = {
        {Value(nan), 0, 0, 0, 0},
        {Value(1e308), 0x7FFFFFFF, SIZE_MAX, INT64_MAX, INT16_MAX},
        {Value(-1e308), INT32_MIN, 0, INT64_MIN, INT16_MIN},
        {Value(inf), 0x7FFFFFFF, SIZE_MAX, INT64_MAX, INT16_MAX},
        {Value(-inf), INT32_MIN, 0, INT64_MIN, INT16_MIN},
        {Value(-1), -1, 0, -1, -1},
        {Value(-1.5), -1, 0, -1, -1},
        {Value(70000), 70000, 70000, 70000, INT16_MAX},
        {Value(), 0, 0, 0, 0},
    };
    const Value counter = ClassInfo::byName("test.Counter")->construct({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toString());
        // One counter serves all rows; writing the four fields every time keeps a previous row's
        // result from passing for this one.
        for (const char* field : {"count", "size", "wide", "narrow"}) setField(counter, field, c.given);
        const Counter& k = *counter.as<Counter>();
        EXPECT_EQ(k.count, c.count);
        EXPECT_EQ(k.size, c.size);
        EXPECT_EQ(k.wide, c.wide);
        EXPECT_EQ(k.narrow, c.narrow);
        EXPECT_EQ(Args(std::vector<Value>{c.given}).integer(0), c.count);
    }
    // Sizes passed to operations saturate alike.
    EXPECT_EQ(callMethod(counter, "resize", std::vector<Value>{Value(nan)}).toInt(), 0);
    EXPECT_EQ(callMethod(counter, "resize", std::vector<Value>{Value(-1)}).toInt(), 0);
    EXPECT_EQ(callMethod(counter, "resize", std::vector<Value>{Value(1e308)}).toInt(), 7);
}

TEST(SafeConversion, ColoursKeepTheirBits) {
    // Lua passes 0xFFFF0000 as a float; HScript writes it as a negative Int.
    const Value counter = ClassInfo::byName("test.Counter")->construct({});
    // Both values carry the same 32 bits: 4294901760 is 2^32 - 65536, and the Int is -65536. Here
    // count must wrap to -65536 although 1e308 saturates it, and color must keep the bits of a
    // negative that size would turn into 0.
    for (const Value& red : {Value(4294901760.0), Value(static_cast<int32_t>(0xFFFF0000))}) {
        setField(counter, "color", red);
        setField(counter, "count", red);
        EXPECT_EQ(counter.as<Counter>()->color, 0xFFFF0000u);
        EXPECT_EQ(static_cast<uint32_t>(counter.as<Counter>()->count), 0xFFFF0000u);
    }
}

}  // namespace rt::test
