#include "quorvex/rune/lib/Math.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "runtime/Numbers.h"

namespace quorvex::rune::lib {

double Math::random() {
    static std::mt19937_64 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

int32_t Math::round(double v) { return rt::toInt32(std::floor(v + 0.5)); }

RT_REFLECT(Math, "Math", rt::Object) {
    r.staticProperty("PI", [] { return std::numbers::pi; });
    r.staticProperty("NaN", [] { return std::numeric_limits<double>::quiet_NaN(); });
    r.staticProperty("POSITIVE_INFINITY", [] { return std::numeric_limits<double>::infinity(); });
    r.staticProperty("NEGATIVE_INFINITY", [] { return -std::numeric_limits<double>::infinity(); });
    r.staticMethod("abs", [](double v) { return std::fabs(v); });
    r.staticMethod("min", [](double a, double b) { return std::isnan(a) || std::isnan(b) ? std::nan("") : std::fmin(a, b); });
    r.staticMethod("max", [](double a, double b) { return std::isnan(a) || std::isnan(b) ? std::nan("") : std::fmax(a, b); });
    r.staticMethod("sin", [](double v) { return std::sin(v); });
    r.staticMethod("cos", [](double v) { return std::cos(v); });
    r.staticMethod("tan", [](double v) { return std::tan(v); });
    r.staticMethod("asin", [](double v) { return std::asin(v); });
    r.staticMethod("acos", [](double v) { return std::acos(v); });
    r.staticMethod("atan", [](double v) { return std::atan(v); });
    r.staticMethod("atan2", [](double y, double x) { return std::atan2(y, x); });
    r.staticMethod("exp", [](double v) { return std::exp(v); });
    r.staticMethod("log", [](double v) { return std::log(v); });
    r.staticMethod("pow", [](double v, double e) { return std::pow(v, e); });
    r.staticMethod("sqrt", [](double v) { return std::sqrt(v); });
    r.staticMethod("round", &Math::round);
    r.staticMethod("floor", [](double v) { return rt::toInt32(std::floor(v)); });
    r.staticMethod("ceil", [](double v) { return rt::toInt32(std::ceil(v)); });
    r.staticMethod("fround", [](double v) { return std::floor(v + 0.5); });
    r.staticMethod("ffloor", [](double v) { return std::floor(v); });
    r.staticMethod("fceil", [](double v) { return std::ceil(v); });
    r.staticMethod("random", &Math::random);
    r.staticMethod("isNaN", [](double v) { return std::isnan(v); });
    r.staticMethod("isFinite", [](double v) { return std::isfinite(v); });
}

}  // namespace quorvex::rune::lib
