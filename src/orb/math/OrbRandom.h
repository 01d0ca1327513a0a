#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Convert.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"

// The seeded generator behind every random choice of the engine and the game: the Park-Miller
// minimal standard generator (multiplier 48271, modulus 2^31 - 1) held in a double. The state is
// always a whole number in [1, 2147483646], where the product stays exact, so the sequence is the
// integer one with period 2^31 - 2. Writing `initialSeed` restarts a sequence; reading
// `currentSeed` and writing it back later resumes one.
class OrbRandom : public rt::Object {
    RT_CLASS(OrbRandom);

public:
    static constexpr double MULTIPLIER = 48271.0;
    static constexpr int32_t MODULUS = 2147483647;
    // Weights of the last `getObject` pick, shared by all generators; null before the first.
    static rt::Ref<rt::Array> _arrayFloatHelper;

    // Seeded with `initialSeed`, or from the run's random source when none is given.
    explicit OrbRandom(std::optional<int32_t> initialSeed = std::nullopt);

    // A seed brought into [1, 2147483646].
    static int32_t rangeBound(int32_t value);

    // Reseeds from the run's random source; result the new initial seed.
    int32_t resetInitialSeed();
    int32_t set_initialSeed(int32_t seed);
    int32_t get_currentSeed() const { return rt::toInt32(internalSeed); }
    int32_t set_currentSeed(int32_t seed);
    // One step; result the new state.
    double generate() { return internalSeed = std::fmod(internalSeed * MULTIPLIER, 2147483647.0); }
    // An integer in [min, max] (either order), drawn again while it is excluded. An excludes
    // list that leaves no value of the range raises an error instead of drawing forever.
    int32_t int_(int32_t min = 0, int32_t max = MODULUS, const std::vector<int32_t>* excludes = nullptr);
    // A float between min and max (either order), drawn again while it is excluded; as `int_`
    // when nothing can be drawn.
    double float_(double min = 0, double max = 1, const std::vector<double>* excludes = nullptr);
    bool bool_(double chance = 50) { return float_(0, 100) < chance; }
    int32_t sign(double chance = 50) { return float_(0, 100) < chance ? 1 : -1; }
    // Box-Muller; the second value of each pair is kept for the next call.
    double floatNormal(double mean = 0, double stdDev = 1);
    // An index, each with a chance proportional to its weight; 0 when no weight is positive.
    int32_t weightedPick(std::span<const double> weights) {
        return pickByWeight(weights.size(), [&](size_t i) { return weights[i]; });
    }
    int32_t weightedPick(const rt::Array& weights) {
        return pickByWeight(weights.items.size(), [&](size_t i) { return weights.items[i].toFloat(); });
    }
    // An element from startIndex to endIndex (clamped, either order), by weight (uniform by
    // default); none for an empty list.
    template <class T>
    T getObject(const std::vector<T>& objects, const std::vector<double>* weights = nullptr, int32_t startIndex = 0,
                std::optional<int32_t> endIndex = std::nullopt);
    // A colour (ARGB) with channels drawn in [min, max] channel-wise, red, green, blue, alpha
    // in that order; a given alpha is used as it is, each channel clamped to 0..255.
    int32_t color(std::optional<int32_t> min = std::nullopt, std::optional<int32_t> max = std::nullopt,
                  std::optional<int32_t> alpha = std::nullopt, bool greyScale = false);

    // By-name forms of the operations that take lists or absent limits, with the arguments as
    // scripts pass them.
    int32_t scriptInt(rt::Args args);
    double scriptFloat(rt::Args args);
    int32_t scriptWeightedPick(rt::Args args);
    rt::Value scriptGetObject(rt::Args args);
    int32_t scriptColor(rt::Args args);

    int32_t initialSeed = 1;
    bool _hasFloatNormalSpare = false;
    double _floatNormalRand1 = 0;
    double _floatNormalRand2 = 0;
    double _twoPI = 0;
    double _floatNormalRho = 0;
    double internalSeed = 1.0;

private:
    template <class WeightAt>
    int32_t pickByWeight(size_t count, WeightAt weightAt) {
        double total = 0;
        for (size_t i = 0; i < count; ++i) total += weightAt(i);
        double r = float_(0, total);
        for (size_t i = 0; i < count; ++i) {
            if (weightAt(i) > r) return static_cast<int32_t>(i);
            r -= weightAt(i);
        }
        return 0;
    }
    double fraction() { return generate() / 2147483647.0; }
    // Called when a draw was excluded: raises when no value of the range is left to draw.
    static void checkDrawable(int64_t lo, int64_t hi, const std::vector<int32_t>& excludes);
    static void checkDrawable(double lo, double hi, const std::vector<double>& excludes);
};

template <class T>
T OrbRandom::getObject(const std::vector<T>& objects, const std::vector<double>* weights, int32_t startIndex,
                       std::optional<int32_t> endIndex) {
    if (objects.empty()) return T();
    const int32_t last = static_cast<int32_t>(objects.size()) - 1;
    std::vector<double> ones;
    if (!weights) {
        ones.assign(objects.size(), 1.0);
        weights = &ones;
    }
    int32_t start = startIndex < 0 ? 0 : (startIndex > last ? last : startIndex);
    int32_t end = endIndex.value_or(last);
    end = end < 0 ? 0 : (end > last ? last : end);
    if (end < start) std::swap(start, end);
    const int32_t lastWeight = static_cast<int32_t>(weights->size()) - 1;
    if (end > lastWeight) end = lastWeight;
    _arrayFloatHelper = rt::make<rt::Array>();
    for (int32_t i = start; i <= end; ++i) _arrayFloatHelper->push((*weights)[static_cast<size_t>(i)]);
    return objects[static_cast<size_t>(start + weightedPick(*_arrayFloatHelper))];
}
