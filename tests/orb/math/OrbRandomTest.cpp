/*
 * Pins down a seeded generator: its number sequence, how draws are mapped to ranges, and when a
 * draw advances the seed. The seed is the whole state of the integer draws, so two generators with
 * equal seeds stay in step as long as they take equal numbers of steps. Many tests therefore
 * compare seeds as well as values, since an extra step would change the results that follow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "orb/math/OrbRandom.h"
#include "runtime/Error.h"

namespace {

// Each step multiplies the state by 48271 modulo 2147483647. From 48271 the product is 2330089441,
// and subtracting 2147483647 gives 182605794.
TEST(OrbRandom, MinimalStandardSequence) {
    OrbRandom r(1);
    EXPECT_EQ(r.generate(), 48271);
    EXPECT_EQ(r.generate(), 182605794);
    EXPECT_EQ(r.generate(), 1291394886);
}

// Zero would stay zero under multiplication, and the modulus itself reduces to zero, so seeds are
// kept within 1 to 2147483646.
TEST(OrbRandom, SeedsAreBounded) {
    const struct {
        int32_t seed, bounded;
    } cases[] = {{0, 1}, {-5, 1}, {2147483647, 2147483646}, {42, 42}};
    for (const auto& c : cases) {
        OrbRandom r(c.seed);
        EXPECT_EQ(r.initialSeed, c.bounded) << c.seed;
        EXPECT_EQ(r.get_currentSeed(), c.bounded) << c.seed;
    }
    OrbRandom unseeded;
    EXPECT_GE(unseeded.initialSeed, 1);
    EXPECT_LE(unseeded.initialSeed, 2147483646);
}

TEST(OrbRandom, FirstDraws) {
    EXPECT_EQ(OrbRandom(1).float_(), 2.2477936010098986e-05);
    EXPECT_EQ(OrbRandom(1).int_(), 48271);
    OrbRandom dice(1);
    std::vector<int32_t> rolls;
    for (int i = 0; i < 5; ++i) rolls.push_back(dice.int_(1, 6));
    // A roll is the draw scaled to the six values: the third draw is about 0.601 of the range,
    // 0.601 * 6 = 3.6, floored to 3 and shifted by the minimum to 4.
    EXPECT_EQ(rolls, (std::vector<int32_t>{1, 1, 4, 6, 6}));
}

// Equal bounds return at once, even when that value is excluded, and leave the seed at 7.
TEST(OrbRandom, EqualBoundsTakeNoStep) {
    OrbRandom r(7);
    const std::vector<int32_t> three{3};
    EXPECT_EQ(r.int_(3, 3), 3);
    EXPECT_EQ(r.int_(3, 3, &three), 3);
    EXPECT_EQ(r.float_(2, 2), 2);
    EXPECT_EQ(r.get_currentSeed(), 7);
}

TEST(OrbRandom, ReversedBoundsDrawTheSameRange) {
    OrbRandom a(99), b(99);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.int_(10, 1), b.int_(1, 10));
}

// A list that is present but empty must not select the shortcut that returns the raw draw. The
// value is scaled by the 2147483648 integers in the range instead.
TEST(OrbRandom, PresentEmptyExcludesTakeTheGeneralPath) {
    OrbRandom a(5), b(5);
    const std::vector<int32_t> none;
    const int32_t general = a.int_(0, 2147483647, &none);
    EXPECT_EQ(general, static_cast<int32_t>(std::floor(b.generate() / 2147483647.0 * 2147483648.0)));
}

TEST(OrbRandom, ExcludedValuesAreDrawnAgain) {
    OrbRandom r(3);
    const std::vector<int32_t> ends{1, 3};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(r.int_(1, 3, &ends), 2);
    const std::vector<double> half{0.5};
    for (int i = 0; i < 20; ++i) EXPECT_NE(r.float_(0, 1, &half), 0.5);
}

// With every value excluded, drawing again could never end, so the call raises. The order of the
// list and of the bounds makes no difference.
TEST(OrbRandom, NothingLeftToDrawRaises) {
    OrbRandom r(3);
    const std::vector<int32_t> all{3, 1, 2};
    EXPECT_THROW(r.int_(1, 3, &all), rt::Error);
    EXPECT_THROW(r.int_(3, 1, &all), rt::Error);
    // Adjacent doubles make a float range with just two values, so it can be excluded completely.
    const double next = std::nextafter(1.0, 2.0);
    const std::vector<double> both{1.0, next};
    EXPECT_THROW(r.float_(1.0, next, &both), rt::Error);
}

TEST(OrbRandom, CurrentSeedResumes) {
    OrbRandom r(11);
    r.int_(0, 100);
    const int32_t saved = r.get_currentSeed();
    // Braced initialisers are evaluated left to right, so the draws are stored in the order they
    // were made.
    const std::vector<int32_t> first{r.int_(0, 100), r.int_(0, 100), r.int_(0, 100)};
    r.set_currentSeed(saved);
    const std::vector<int32_t> again{r.int_(0, 100), r.int_(0, 100), r.int_(0, 100)};
    EXPECT_EQ(first, again);
    EXPECT_EQ(r.initialSeed, 11);
}

TEST(OrbRandom, ChancesAndSigns) {
    OrbRandom r(17);
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(r.bool_(0));
        EXPECT_TRUE(r.bool_(100));
        EXPECT_EQ(r.sign(100), 1);
    }
}

// Two normal draws cost two steps in total, and the second uses up the stored spare, so the flag
// is clear again.
TEST(OrbRandom, NormalPairsTakeTwoSteps) {
    OrbRandom r(23), steps(23);
    r.floatNormal();
    r.floatNormal();
    steps.generate();
    steps.generate();
    EXPECT_EQ(r.get_currentSeed(), steps.get_currentSeed());
    EXPECT_FALSE(r._hasFloatNormalSpare);
}

TEST(OrbRandom, WeightedPick) {
    OrbRandom r(29);
    const std::vector<double> last{0, 0, 5};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(r.weightedPick(last), 2);
    // Empty or all-zero weights give index 0 without a step, so the seed must not move.
    const int32_t seed = r.get_currentSeed();
    EXPECT_EQ(r.weightedPick(std::vector<double>{}), 0);
    EXPECT_EQ(r.weightedPick(std::vector<double>{0, 0}), 0);
    EXPECT_EQ(r.get_currentSeed(), seed);
}

TEST(OrbRandom, GetObject) {
    OrbRandom r(31);
    const std::vector<std::string> abc{"a", "b", "c"};
    EXPECT_EQ(r.getObject(std::vector<std::string>{}), "");
    std::set<std::string> seen;
    // The bounds 2 and 0 are reversed on purpose and must still reach all three items.
    for (int i = 0; i < 100; ++i) seen.insert(r.getObject(abc, nullptr, 2, 0));
    EXPECT_EQ(seen.size(), 3u);
    // A single weight limits the choice to one item, counted from the start index 1.
    const std::vector<double> one{1};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(r.getObject(abc, &one, 1), "b");
    ASSERT_TRUE(OrbRandom::_arrayFloatHelper);
    // The helper array is static and shared by calls, so it has to be left empty.
    EXPECT_EQ(OrbRandom::_arrayFloatHelper->length(), 0);
}

TEST(OrbRandom, Colors) {
    OrbRandom r(37);
    EXPECT_EQ(static_cast<uint32_t>(r.color(std::nullopt, std::nullopt, 300)) >> 24, 255u);
    const int32_t seed = r.get_currentSeed();
    // A white minimum leaves the channels no room to vary, so no step is taken and only the given
    // alpha, 128 or 0x80, shows.
    EXPECT_EQ(static_cast<uint32_t>(r.color(static_cast<int32_t>(0xFFFFFFFF), std::nullopt, 128)), 0x80FFFFFFu);
    EXPECT_EQ(r.get_currentSeed(), seed);
    // Greyscale uses one value for the three colour channels, so they must be equal and within the
    // 0x80 limit.
    const uint32_t grey = static_cast<uint32_t>(r.color(0, static_cast<int32_t>(0xFF808080), std::nullopt, true));
    EXPECT_EQ((grey >> 16) & 0xFF, (grey >> 8) & 0xFF);
    EXPECT_EQ((grey >> 16) & 0xFF, grey & 0xFF);
    EXPECT_LE((grey >> 16) & 0xFF, 0x80u);
}

}  // namespace
