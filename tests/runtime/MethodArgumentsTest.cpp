// A native method's arguments reach its parameters as Convert converts them, whatever a script
// passes for each parameter type: numbers of either kind (the ones a call converts in place), and
// every other kind of value, a missing or null one taking the parameter's default.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Reflect.h"

namespace rt::test {
namespace {

// Static methods that give back the parameter they were called with.
class Echo : public Object {
    RT_CLASS(Echo);

public:
    static double f64(double x) { return x; }
    static float f32(float x) { return x; }
    static int32_t i32(int32_t x) { return x; }
    static uint32_t u32(uint32_t x) { return x; }
    static int64_t i64(int64_t x) { return x; }
    static int16_t i16(int16_t x) { return x; }
    static std::vector<double> pair(int32_t a, double b) { return {static_cast<double>(a), b}; }
};

}  // namespace

RT_REFLECT(Echo, "test.Echo", Object) {
    r.staticMethod("f64", &Echo::f64);
    r.staticMethod("f32", &Echo::f32);
    r.staticMethod("i32", &Echo::i32);
    r.staticMethod("u32", &Echo::u32);
    r.staticMethod("i64", &Echo::i64);
    r.staticMethod("i16", &Echo::i16);
    r.staticMethod("pair", &Echo::pair, {Value(5), Value(0.25)});
}

namespace {

// What the method gives for `given`, and what Convert makes of it for P, both as texts (NaN
// compares equal so).
template <class P>
void expectConverted(const char* method, const Value& given) {
    const Value echo(ClassInfo::byName("test.Echo"));
    const Value args[] = {given};
    const Value got = callMethod(echo, method, args);
    const Value expected = Convert<P>::toValue(Convert<P>::fromValue(given));
    EXPECT_EQ(got.kind(), expected.kind()) << method << "(" << given.toString() << ")";
    EXPECT_EQ(got.toString(), expected.toString()) << method << "(" << given.toString() << ")";
}

TEST(MethodArguments, EachKindReachesEachNumberParameterAsConvertMakesIt) {
    const std::vector<Value> given = {
        Value(), Value(true), Value(false), Value(0), Value(-7), Value(std::numeric_limits<int32_t>::min()),
        Value(std::numeric_limits<int32_t>::max()), Value(2.7), Value(-2.7), Value(1e12), Value(-1e12),
        Value(4294967295.0), Value(std::nan("")), Value(0.1), Value(std::string("3")), Value(make<Array>())};
    for (const Value& v : given) {
        expectConverted<double>("f64", v);
        expectConverted<float>("f32", v);
        expectConverted<int32_t>("i32", v);
        expectConverted<uint32_t>("u32", v);
        expectConverted<int64_t>("i64", v);
        expectConverted<int16_t>("i16", v);
    }
}

TEST(MethodArguments, MissingAndNullArgumentsTakeTheDefaults) {
    const Value echo(ClassInfo::byName("test.Echo"));
    const auto pair = [&](std::vector<Value> args) { return callMethod(echo, "pair", args).toString(); };
    EXPECT_EQ(pair({}), "[5,0.25]");
    EXPECT_EQ(pair({Value(), Value()}), "[5,0.25]");
    EXPECT_EQ(pair({Value(3)}), "[3,0.25]");
    EXPECT_EQ(pair({Value(2.9), Value(4)}), "[2,4]");
    EXPECT_EQ(pair({Value(-1), Value(true)}), "[-1,1]");
}

}  // namespace
}  // namespace rt::test
