/*
 * Draws integers, floats, normally distributed values and ARGB colours from a seeded generator,
 * and registers them for script calls. The seed setters clamp a seed and store it in internalSeed;
 * the draws then go through fraction() or generate(), so the order of calls decides which number
 * each caller gets. Ranged draws reject excluded values and draw again, with checks that end the
 * loop by throwing when nothing can be drawn. The script wrappers at the end unpack loosely typed
 * arguments and forward to the typed methods.
 */
#include "orb/math/OrbRandom.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "runtime/Error.h"

namespace {

// The run's uniform source in [0, 1), seeded once; it only seeds generators made without a seed.
double runRandom() {
    static std::mt19937_64 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

// After this many draws the generator is back where it started and would repeat them all.
constexpr int64_t kPeriod = 2147483646;

// Linear search by exact equality, so an excluded float blocks just that one value, not its
// neighbours.
template <class T>
bool isExcluded(const std::vector<T>& excludes, T value) {
    return std::find(excludes.begin(), excludes.end(), value) != excludes.end();
}

[[noreturn]] void throwNothingToDraw(const std::string& what, const std::string& lo, const std::string& hi) {
    throw rt::Error(rt::Value("OrbRandom." + what + ": every value from " + lo + " to " + hi + " is excluded"));
}

}  // namespace

rt::Ref<rt::Array> OrbRandom::_arrayFloatHelper;

// A seed of 0 counts as given and is clamped to 1; only an absent seed takes a random one.
OrbRandom::OrbRandom(std::optional<int32_t> initialSeed) : _twoPI(std::numbers::pi * 2) {
    if (initialSeed) set_initialSeed(*initialSeed);
    else resetInitialSeed();
}

// Keeps seeds within 1 to MODULUS - 1: 0 and -5 both become 1, and MODULUS becomes MODULUS - 1.
int32_t OrbRandom::rangeBound(int32_t value) { return std::clamp(value, 1, MODULUS - 1); }

int32_t OrbRandom::resetInitialSeed() {
    return set_initialSeed(rangeBound(rt::toInt32(runRandom() * 2147483647.0)));
}

// Restarts the sequence: both fields take the clamped seed, so the return value can differ from
// the argument.
int32_t OrbRandom::set_initialSeed(int32_t seed) {
    const int32_t bounded = rangeBound(seed);
    internalSeed = bounded;
    initialSeed = bounded;
    return bounded;
}

// Moves the generator's position but leaves initialSeed as it was.
int32_t OrbRandom::set_currentSeed(int32_t seed) {
    internalSeed = rangeBound(seed);
    return rt::toInt32(internalSeed);
}

void OrbRandom::checkDrawable(int64_t lo, int64_t hi, const std::vector<int32_t>& excludes) {
    // Each value of the range needs its own entry, so this stops within excludes.size() + 1 steps.
    for (int64_t v = lo;; ++v) {
        if (!isExcluded(excludes, static_cast<int32_t>(v))) return;
        if (v == hi) throwNothingToDraw("int", std::to_string(lo), std::to_string(hi));
    }
}

// Walks the representable doubles upward from lo and returns at the first one not excluded. With
// 1.0 excluded from 1 to 2, the second step already finds a free value.
void OrbRandom::checkDrawable(double lo, double hi, const std::vector<double>& excludes) {
    for (double v = lo;; v = std::nextafter(v, hi)) {
        if (!isExcluded(excludes, v)) return;
        if (v == hi) throwNothingToDraw("float", rt::formatFloat(lo), rt::formatFloat(hi));
    }
}

// Both bounds are inclusive and may come in either order. Equal bounds return at once, without
// using up a draw or looking at excludes.
int32_t OrbRandom::int_(int32_t min, int32_t max, const std::vector<int32_t>* excludes) {
    if (min == 0 && max == MODULUS && !excludes) return rt::toInt32(generate());
    if (min == max) return min;
    // 64-bit arithmetic is needed because the full int32 range has 4294967296 values, which
    // overflows 32 bits.
    const int64_t lo = std::min(min, max), hi = std::max(min, max);
    const double span = static_cast<double>(hi - lo + 1);
    for (int64_t draws = 1;; ++draws) {
        // For bounds 6 and 1, lo is 1 and span is 6, so a fraction of 0.5 gives floor(0.5 * 6 + 1)
        // = 4. The floor also rounds negative results downward, which truncation would not.
        const int32_t r = rt::toInt32(std::floor(fraction() * span + static_cast<double>(lo)));
        if (!excludes || !isExcluded(*excludes, r)) return r;
        // Runs once, after the first rejection, so draws that succeed at once don't pay for the
        // scan.
        if (draws == 1) checkDrawable(lo, hi, *excludes);
        // A free value may exist that the generator never lands on; a full period of rejections
        // ends the search.
        if (draws == kPeriod) throwNothingToDraw("int", std::to_string(lo), std::to_string(hi));
    }
}

double OrbRandom::float_(double min, double max, const std::vector<double>* excludes) {
    if (min == 0 && max == 1 && !excludes) return fraction();
    if (min == max) return min;
    if (min > max) std::swap(min, max);
    for (int64_t draws = 1;; ++draws) {
        const double r = fraction() * (max - min) + min;
        if (!excludes || !isExcluded(*excludes, r)) return r;
        if (draws == 1) checkDrawable(min, max, *excludes);
        if (draws == kPeriod) throwNothingToDraw("float", rt::formatFloat(min), rt::formatFloat(max));
    }
}

// Box-Muller transform: two uniform draws give two normal values, and the second is kept for the
// next call. With mean 10, stdDev 2 and draws 0.25 and 0.5, theta is pi/2 and rho about 1.177, so
// this call returns about 10 and the next about 12.35.
double OrbRandom::floatNormal(double mean, double stdDev) {
    if (_hasFloatNormalSpare) {
        _hasFloatNormalSpare = false;
        // The spare is stored unscaled, so it takes this call's mean and stdDev, not those of the
        // call that drew it.
        return (stdDev * _floatNormalRho) * _floatNormalRand2 + mean;
    }
    _hasFloatNormalSpare = true;
    const double theta = fraction() * _twoPI;
    // Subtracting from 1 turns a draw of 0 into log(1), giving rho 0 instead of an infinite one.
    _floatNormalRho = std::sqrt(std::log(1 - fraction()) * -2);
    _floatNormalRand1 = std::cos(theta);
    _floatNormalRand2 = std::sin(theta);
    return (stdDev * _floatNormalRho) * _floatNormalRand1 + mean;
}

// Each channel is drawn between the matching bytes of min and max; a missing bound leaves that
// side at 0 or 255. Draws run red, green, blue, alpha, and reordering them would change the
// colours a seed produces.
int32_t OrbRandom::color(std::optional<int32_t> min, std::optional<int32_t> max, std::optional<int32_t> alpha,
                         bool greyScale) {
    const auto channel = [](std::optional<int32_t> c, int shift, int32_t absent) {
        return c ? static_cast<int32_t>((static_cast<uint32_t>(*c) >> shift) & 0xFF) : absent;
    };
    const int32_t red = int_(channel(min, 16, 0), channel(max, 16, 255));
    // With neither bound the grey-scale flag has no effect.
    const bool grey = greyScale && (min || max);
    // Grey reuses red, so the green and blue bounds are ignored and no draws are spent on them.
    const int32_t green = grey ? red : int_(channel(min, 8, 0), channel(max, 8, 255));
    const int32_t blue = grey ? red : int_(channel(min, 0, 0), channel(max, 0, 255));
    // A given alpha replaces the draw and is clamped below, so 300 becomes 255.
    const int32_t a = alpha ? *alpha : int_(channel(min, 24, 0), channel(max, 24, 255));
    const auto clamp = [](int32_t v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return static_cast<int32_t>(clamp(a) << 24 | clamp(red) << 16 | clamp(green) << 8 | clamp(blue));
}

namespace {

// A value that is not an array gives nullopt, which callers pass on as a null list; an empty array
// stays a list with no entries.
template <class T>
std::optional<std::vector<T>> listOf(const rt::Value& v) {
    const rt::Array* array = v.asArray();
    if (!array) return std::nullopt;
    std::vector<T> out;
    out.reserve(array->items.size());
    for (const rt::Value& item : array->items) out.push_back(rt::Convert<T>::fromValue(item));
    return out;
}

std::optional<int32_t> optionalInt(const rt::Args& args, size_t i) {
    return args.has(i) ? std::optional(args.integer(i)) : std::nullopt;
}

const rt::Array& requiredArray(const rt::Value& v) {
    if (!v.asArray()) rt::throwNullReference();
    return *v.asArray();
}

}  // namespace

// With no arguments the defaults 0 and MODULUS reach the shortcut in int_ that returns generate()
// directly.
int32_t OrbRandom::scriptInt(rt::Args args) {
    const auto excludes = listOf<int32_t>(args.value(2));
    return int_(args.integer(0, 0), args.integer(1, MODULUS), excludes ? &*excludes : nullptr);
}

double OrbRandom::scriptFloat(rt::Args args) {
    const auto excludes = listOf<double>(args.value(2));
    return float_(args.num(0, 0), args.num(1, 1), excludes ? &*excludes : nullptr);
}

int32_t OrbRandom::scriptWeightedPick(rt::Args args) { return weightedPick(requiredArray(args.value(0))); }

rt::Value OrbRandom::scriptGetObject(rt::Args args) {
    const auto weights = listOf<double>(args.value(1));
    return getObject(requiredArray(args.value(0)).items, weights ? &*weights : nullptr, args.integer(2, 0),
                     optionalInt(args, 3));
}

int32_t OrbRandom::scriptColor(rt::Args args) {
    return color(optionalInt(args, 0), optionalInt(args, 1), optionalInt(args, 2), args.flag(3));
}

RT_REFLECT(OrbRandom, "orb.math.OrbRandom", rt::Object) {
    r.construct([](rt::Args a) { return a.has(0) ? rt::make<OrbRandom>(a.integer(0)) : rt::make<OrbRandom>(); });
    // Registered with its setter, so a write is clamped and restarts the sequence.
    r.property("initialSeed", &OrbRandom::initialSeed, nullptr, &OrbRandom::set_initialSeed);
    r.property("currentSeed", &OrbRandom::get_currentSeed, &OrbRandom::set_currentSeed);
    r.field("_hasFloatNormalSpare", &OrbRandom::_hasFloatNormalSpare);
    r.field("_floatNormalRand1", &OrbRandom::_floatNormalRand1);
    r.field("_floatNormalRand2", &OrbRandom::_floatNormalRand2);
    r.field("_twoPI", &OrbRandom::_twoPI);
    r.field("_floatNormalRho", &OrbRandom::_floatNormalRho);
    r.field("internalSeed", &OrbRandom::internalSeed);
    r.method("resetInitialSeed", &OrbRandom::resetInitialSeed);
    r.method("generate", &OrbRandom::generate);
    r.method("int", &OrbRandom::scriptInt);
    r.method("float", &OrbRandom::scriptFloat);
    r.method("bool", &OrbRandom::bool_, {50.0});
    r.method("sign", &OrbRandom::sign, {50.0});
    r.method("floatNormal", &OrbRandom::floatNormal, {0.0, 1.0});
    r.method("weightedPick", &OrbRandom::scriptWeightedPick);
    r.method("getObject_orb_group_OrbTypedGroup_T", &OrbRandom::scriptGetObject);
    r.method("getObject_orb_sound_OrbSound", &OrbRandom::scriptGetObject);
    r.method("color", &OrbRandom::scriptColor);
    r.staticMethod("rangeBound", &OrbRandom::rangeBound);
    r.staticField("_arrayFloatHelper", &OrbRandom::_arrayFloatHelper);
}
