#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "runtime/Array.h"
#include "states/editors/chart/ChartSprites.h"

namespace {

// Removing a selection from an editor list takes out the first occurrence of each value, as
// many times as the value is given, keeps the order of what stays and ignores plain values.
TEST(ChartSpritesTest, RemoveEachTakesOutTheFirstOccurrencesOfEachValue) {
    const rt::Value a(rt::make<rt::Array>()), b(rt::make<rt::Array>()), c(rt::make<rt::Array>());
    const struct {
        std::vector<rt::Value> list, values, left;
        int32_t removed;
    } cases[] = {
        {{a, b, c}, {c, a}, {b}, 2},
        {{a, b, a, c, a}, {a, a}, {b, c, a}, 2},
        {{a, b}, {c, rt::Value(3), rt::Value()}, {a, b}, 0},
        {{rt::Value(1), a, rt::Value(1)}, {rt::Value(1), a, a}, {rt::Value(1), rt::Value(1)}, 1},
        {{}, {a}, {}, 0},
    };
    for (const auto& t : cases) {
        rt::Array list(t.list);
        EXPECT_EQ(chartsprites::removeEach(list, t.values), t.removed);
        ASSERT_EQ(list.items.size(), t.left.size());
        for (size_t i = 0; i < t.left.size(); ++i) EXPECT_TRUE(list.items[i] == t.left[i]) << i;
    }
}

// The section lookup counts, for a time, the leading section starts after the first that are at
// or before it, as `sectionOfTime` does, whether or not the table's starts rise.
TEST(ChartSpritesTest, SectionLookupCountsAsSectionOfTime) {
    const auto table = [](std::initializer_list<rt::Value> items) { return rt::make<rt::Array>(items); };
    const rt::Ref<rt::Array> tables[] = {
        table({0.0, 1000.0, 2000.0, 2000.0, 3500.0}),
        table({0.0, 1000.0, 500.0, 3000.0}),
        table({0.0, 1000.0, rt::Value(NAN), 3000.0}),
        table({0.0, "x", 2000.0}),
        table({0.0}),
        table({}),
        nullptr,
    };
    const double times[] = {-5, 0, 999, 1000, 1500, 2000, 2999, 3500, 1e308, -INFINITY, INFINITY, NAN};
    for (size_t k = 0; k < std::size(tables); ++k) {
        const chartsprites::SectionLookup lookup(tables[k]);
        for (const double time : times)
            EXPECT_EQ(lookup.of(time), chartsprites::sectionOfTime(tables[k], time)) << "table " << k << ", " << time;
    }
}

}  // namespace
