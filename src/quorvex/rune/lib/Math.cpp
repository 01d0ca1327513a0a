/*
 * Provides the numeric constants and functions of the script Math class, mostly as thin lambdas
 * over the C++ standard library. The exceptions are min and max, which handle NaN themselves, and
 * the rounding functions, which come in two forms: round, floor and ceil convert to a 32-bit
 * integer, while fround, ffloor and fceil keep the result a double. Only random holds state, an
 * engine shared by all its callers.
 */
#include "quorvex/rune/lib/Math.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "runtime/Numbers.h"

namespace quorvex::rune::lib {

double Math::random() {
    // The engine is seeded once, on the first call, and later calls continue its sequence;
    // Std::random draws from it too.
    static std::mt19937_64 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

// Adding a half before the floor sends ties upward for both signs: 2.5 becomes 3 and -2.5 becomes
// -2, where std::round would give -3.
int32_t Math::round(double v) { return rt::toInt32(std::floor(v + 0.5)); }

RT_REFLECT(Math, "Math", rt::Object) {
    r.staticProperty("PI", [] { return std::numbers::pi; });
    r.staticProperty("NaN", [] { return std::numeric_limits<double>::quiet_NaN(); });
    r.staticProperty("POSITIVE_INFINITY", [] { return std::numeric_limits<double>::infinity(); });
    r.staticProperty("NEGATIVE_INFINITY", [] { return -std::numeric_limits<double>::infinity(); });
    r.scriptFreeStaticMethod("abs", [](double v) { return std::fabs(v); });
    // std::fmin and std::fmax return the other operand when one is NaN, so NaN is tested first to
    // make it carry through to the result.
    r.scriptFreeStaticMethod("min", [](double a, double b) { return std::isnan(a) || std::isnan(b) ? std::nan("") : std::fmin(a, b); });
    r.scriptFreeStaticMethod("max", [](double a, double b) { return std::isnan(a) || std::isnan(b) ? std::nan("") : std::fmax(a, b); });
    r.scriptFreeStaticMethod("sin", [](double v) { return std::sin(v); });
    r.scriptFreeStaticMethod("cos", [](double v) { return std::cos(v); });
    r.scriptFreeStaticMethod("tan", [](double v) { return std::tan(v); });
    r.scriptFreeStaticMethod("asin", [](double v) { return std::asin(v); });
    r.scriptFreeStaticMethod("acos", [](double v) { return std::acos(v); });
    r.scriptFreeStaticMethod("atan", [](double v) { return std::atan(v); });
    r.scriptFreeStaticMethod("atan2", [](double y, double x) { return std::atan2(y, x); });
    r.scriptFreeStaticMethod("exp", [](double v) { return std::exp(v); });
    r.scriptFreeStaticMethod("log", [](double v) { return std::log(v); });
    r.scriptFreeStaticMethod("pow", [](double v, double e) { return std::pow(v, e); });
    r.scriptFreeStaticMethod("sqrt", [](double v) { return std::sqrt(v); });
    r.scriptFreeStaticMethod("round", &Math::round);
    r.scriptFreeStaticMethod("floor", [](double v) { return rt::toInt32(std::floor(v)); });
    r.scriptFreeStaticMethod("ceil", [](double v) { return rt::toInt32(std::ceil(v)); });
    // With no integer conversion, values beyond the 32-bit range survive: 3000000000.2 gives
    // 3000000000.0.
    r.scriptFreeStaticMethod("fround", [](double v) { return std::floor(v + 0.5); });
    r.scriptFreeStaticMethod("ffloor", [](double v) { return std::floor(v); });
    r.scriptFreeStaticMethod("fceil", [](double v) { return std::ceil(v); });
    r.scriptFreeStaticMethod("random", &Math::random);
    r.scriptFreeStaticMethod("isNaN", [](double v) { return std::isnan(v); });
    r.scriptFreeStaticMethod("isFinite", [](double v) { return std::isfinite(v); });
}

}  // namespace quorvex::rune::lib
