// Members of number types are read and written as numbers (Member::readNumber, writeNumber) with
// what property access by name gives: a class of members in every form the builder registers,
// each member it reflects written every number of a table both ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "runtime/Reflect.h"

namespace rt::test {

class Gauges : public Object {
    RT_CLASS(Gauges);

public:
    int8_t i8 = 0;
    uint8_t u8 = 0;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    float f32 = 0;
    double f64 = 0;
    const int32_t fixed = 7;
    bool flag = false;
    Value any;

    // What ran of the class's own code besides loads and stores.
    int32_t ran = 0;

    double clamped = 0;
    double set_clamped(double v) {
        ++ran;
        return clamped = std::isnan(v) ? 0 : std::fmin(std::fmax(v, -10), 10);
    }
    int32_t doubled = 0;
    int32_t get_doubled() {
        ++ran;
        return doubled * 2;
    }
    int32_t set_doubled(int32_t v) {
        ++ran;
        return doubled = v / 2;
    }
    double get_half() {
        ++ran;
        return f64 / 2;
    }
    double set_half(double v) {
        ++ran;
        return f64 = v * 2;
    }
    void set_level(uint16_t v) {
        ++ran;
        level = v;
    }
    uint16_t level = 0;
    int32_t lazy = 0;
    void settle() { ++ran; }
    double converted = 0;
    int32_t written = 0;
    void set_written(Value v) {
        ++ran;
        written = v.toInt();
    }

    static int64_t total;
    static double ratio;
    static double get_share() { return ratio / 4; }
    static void set_share(double v) { ratio = v * 4; }
};
int64_t Gauges::total = 0;
double Gauges::ratio = 0;

RT_REFLECT(Gauges, "test.Gauges", Object) {
    r.field("i8", &Gauges::i8);
    r.field("u8", &Gauges::u8);
    r.field("i16", &Gauges::i16);
    r.field("u16", &Gauges::u16);
    r.field("i32", &Gauges::i32);
    r.field("u32", &Gauges::u32);
    r.field("i64", &Gauges::i64);
    r.field("u64", &Gauges::u64);
    r.field("f32", &Gauges::f32);
    r.field("f64", &Gauges::f64);
    r.field("fixed", &Gauges::fixed);
    r.field("flag", &Gauges::flag);
    r.field("any", &Gauges::any);
    r.property("clamped", &Gauges::clamped, nullptr, &Gauges::set_clamped);
    r.property("doubled", &Gauges::doubled, &Gauges::get_doubled, &Gauges::set_doubled);
    r.property("half", &Gauges::get_half, &Gauges::set_half);
    r.field("level", &Gauges::level, &Gauges::set_level);
    r.field("lazy", &Gauges::lazy, &Gauges::settle);
    r.field("converted", &Gauges::converted, [](const Value& v) { return Value(v.toFloat() + 1); });
    r.property("written", &Gauges::written, nullptr, &Gauges::set_written);
    r.property("receiverFirst", &Gauges::f32, nullptr, [](Gauges* g, float v) {
        ++g->ran;
        g->f32 = v;
    });
    r.staticField("total", &Gauges::total);
    r.staticProperty("ratio", &Gauges::ratio, nullptr, nullptr);
    r.staticProperty("share", &Gauges::get_share, &Gauges::set_share);
}

namespace {

// The numbers written: Ints of the ends of each range, Floats whole and not, past each range,
// infinite and NaN.
std::vector<Value> numbers() {
    const double inf = std::numeric_limits<double>::infinity();
    return {Value(0),           Value(-1),          Value(1),        Value(127),       Value(-129),
            Value(255),         Value(40000),       Value(-40000),   Value(INT32_MAX), Value(INT32_MIN),
            Value(0.5),         Value(-2.7),        Value(2.7),      Value(-0.0),      Value(3e9),
            Value(-3e9),        Value(4294967296.5), Value(1e19),    Value(-1e19),     Value(1e308),
            Value(-1e308),      Value(inf),         Value(-inf),     Value(std::nan(""))};
}

// The same value: the same kind and the same bits.
bool same(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    if (a.isFloat()) {
        const double x = a.rawFloat(), y = b.rawFloat();
        return std::isnan(x) ? std::isnan(y) : std::signbit(x) == std::signbit(y) && x == y;
    }
    if (a.isInt()) return a.rawInt() == b.rawInt();
    return a.toString() == b.toString();
}

std::vector<const Member*> membersOf(const ClassInfo& c) {
    std::vector<const Member*> out;
    for (const Member& m : c.ownInstanceMembers()) out.push_back(&m);
    for (const Member& m : c.ownStaticMembers()) out.push_back(&m);
    return out;
}

TEST(NumberAccess, WritesAndReadsAsPropertyAccessByName) {
    const ClassInfo& c = *Gauges::staticClass();
    const Value byName(make<Gauges>()), asNumber(make<Gauges>());
    const Value cls(&c);
    for (const Member* m : membersOf(c)) {
        if (m->kind == Member::Kind::Method) continue;
        const Value& a = m->isStatic ? cls : byName;
        const Value& b = m->isStatic ? cls : asNumber;
        Object* self = m->isStatic ? nullptr : b.rawObject();
        for (const Value& n : numbers()) {
            const std::string what = m->name.str() + " <- " + n.toString();
            if (m->writeNumber) {
                setProperty(a, m->name, n);
                const Value wrote = getProperty(a, m->name);
                m->writeNumber(*m, self, n.toFloat());
                EXPECT_TRUE(same(getProperty(b, m->name), wrote)) << what << ": " << getProperty(b, m->name).toString()
                                                                   << " against " << wrote.toString();
            }
            if (m->readNumber) {
                const Value read = getProperty(b, m->name);
                EXPECT_TRUE(same(m->numberValue(m->readNumber(*m, self)), read)) << what << ": " << read.toString();
            }
        }
    }
}

// A member has a number read where property access reads it as a number, and a number write
// unless it is read-only, of no number type, or written through something that takes a Value; the
// accessors load and store alone exactly when none of the class's code runs.
TEST(NumberAccess, LoadAndStoreAloneWhenNoCodeOfTheClassRuns) {
    const ClassInfo& c = *Gauges::staticClass();
    auto g = make<Gauges>();
    const std::vector<std::string> takeNoNumber = {"fixed", "flag", "any", "converted", "written"};
    for (const Member* m : membersOf(c)) {
        if (m->kind == Member::Kind::Method || m->isStatic) continue;
        const bool takesNumbers = std::find(takeNoNumber.begin(), takeNoNumber.end(), m->name.str()) == takeNoNumber.end();
        const bool readsNumbers = getProperty(Value(g), m->name).isNumber();
        EXPECT_EQ(m->readNumber != nullptr, readsNumbers) << m->name.str();
        if (m->readNumber) {
            const int32_t before = g->ran;
            m->readNumber(*m, g.get());
            EXPECT_EQ(m->numberReadLoads, g->ran == before) << m->name.str();
        }
        if (m->writeNumber) {
            const int32_t before = g->ran;
            m->writeNumber(*m, g.get(), 3);
            EXPECT_EQ(m->numberWriteStores, g->ran == before) << m->name.str();
        }
        EXPECT_EQ(m->writeNumber != nullptr, takesNumbers) << m->name.str();
    }
}

}  // namespace
}  // namespace rt::test
