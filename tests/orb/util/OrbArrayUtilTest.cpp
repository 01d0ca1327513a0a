/*
 * Checks the sort comparators and the array helpers against small tables of inputs and expected
 * results. The sort tests cover the bare number comparison, then a group sorted through a
 * comparator value looked up by name. The array tests mostly compare an array's text form, so one
 * string shows both contents and order, and they try null arrays too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "orb/OrbObject.h"
#include "orb/group/OrbGroup.h"
#include "orb/util/OrbArrayUtil.h"
#include "orb/util/OrbSort.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"

namespace {

rt::Ref<rt::Array> arr(std::initializer_list<rt::Value> v) { return rt::make<rt::Array>(v); }
std::string text(const rt::Ref<rt::Array>& a) { return rt::Value(a).toString(); }

using A = OrbArrayUtil;

TEST(OrbSort, ByValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        int32_t order;
        double a, b;
        int32_t want;
    };
    // NaN is neither below nor above 1, so the last case ends in 0, the same answer as for equal
    // values.
    for (const Case& c : {Case{OrbSort::ASCENDING, 1, 2, -1}, Case{OrbSort::ASCENDING, 2, 1, 1},
                          Case{OrbSort::DESCENDING, 1, 2, 1}, Case{OrbSort::DESCENDING, 3, 3, 0},
                          Case{OrbSort::ASCENDING, nan, 1, 0}})
        EXPECT_EQ(OrbSort::byValues(c.order, c.a, c.b), c.want) << c.a << " " << c.b;
}

// The group sorts through the comparator scripts reach by name; equal y keep their order.
TEST(OrbSort, ByYOrdersAGroup) {
    const rt::Value byY = rt::getField(rt::Value(rt::ClassInfo::byName("orb.util.OrbSort")), "byY");
    // The y values 2, 1, 2, -3, 2 belong to a to e. Ascending gives d (-3), b (1), then a, c, e as
    // they were added; descending puts the three twos first, still as a, c, e, so it is not the
    // ascending result reversed.
    const struct {
        int32_t order;
        const char* want;
    } cases[] = {{OrbSort::ASCENDING, "dbace"}, {OrbSort::DESCENDING, "acebd"}};
    for (const auto& c : cases) {
        auto group = rt::make<OrbGroup>();
        std::vector<rt::Ref<OrbObject>> objects;
        for (const double y : {2.0, 1.0, 2.0, -3.0, 2.0}) {
            objects.push_back(rt::make<OrbObject>(0, y));
            group->add(objects.back().get());
        }
        group->sort(byY, c.order);
        std::string order;
        for (const rt::Value& member : group->members->items)
            order += static_cast<char>('a' + (std::find(objects.begin(), objects.end(), member.as<OrbObject>()) -
                                              objects.begin()));
        EXPECT_EQ(order, c.want) << c.order;
    }
    auto low = rt::make<OrbObject>(0, 1), high = rt::make<OrbObject>(0, 2);
    EXPECT_EQ(OrbSort::byY(OrbSort::ASCENDING, low, high), -1);
    EXPECT_EQ(OrbSort::byY(OrbSort::ASCENDING, high, low), 1);
    EXPECT_THROW(OrbSort::byY(OrbSort::ASCENDING, low, nullptr), rt::Error);
    // By name, a value that is not an object counts as null.
    EXPECT_THROW(rt::callValue(byY, OrbSort::ASCENDING, rt::Value(low), rt::Value("high")), rt::Error);
}

TEST(OrbArrayUtil, ShorteningAndSplicing) {
    struct Case {
        std::function<rt::Ref<rt::Array>(rt::Array*)> op;
        const char* want;
    };
    // A length past the end or below zero changes nothing, while 0 empties the array. fastSplice
    // fills the gap with the last element, so taking b out of [a,b,c,d] gives [a,d,c] and order is
    // not kept. The safe swaps change nothing when an index or value is absent: index 4 is one
    // past the end.
    const Case cases[] = {
        {[](rt::Array* a) { return A::setLength(a, 2); }, "[a,b]"},
        {[](rt::Array* a) { return A::setLength(a, 6); }, "[a,b,c,d]"},
        {[](rt::Array* a) { return A::setLength(a, -1); }, "[a,b,c,d]"},
        {[](rt::Array* a) { return A::setLength(a, 0); }, "[]"},
        {[](rt::Array* a) { return A::fastSplice(a, "b"); }, "[a,d,c]"},
        {[](rt::Array* a) { return A::fastSplice(a, "d"); }, "[a,b,c]"},
        {[](rt::Array* a) { return A::fastSplice(a, "x"); }, "[a,b,c,d]"},
        {[](rt::Array* a) { return A::swapAndPop(a, 0); }, "[d,b,c]"},
        {[](rt::Array* a) { return A::safeSwapByIndex(a, 0, 3); }, "[d,b,c,a]"},
        {[](rt::Array* a) { return A::safeSwapByIndex(a, 0, 4); }, "[a,b,c,d]"},
        {[](rt::Array* a) { return A::safeSwap(a, "a", "x"); }, "[a,b,c,d]"},
        {[](rt::Array* a) { return A::swap(a, "b", "c"); }, "[a,c,b,d]"},
    };
    for (const Case& c : cases) {
        auto a = arr({"a", "b", "c", "d"});
        auto out = c.op(a.get());
        // The helper must return the very array it was given, changed in place, not a copy.
        EXPECT_EQ(out, a);
        EXPECT_EQ(text(a), c.want);
    }
    EXPECT_THROW(A::fastSplice(nullptr, 1), rt::Error);
}

TEST(OrbArrayUtil, ClearingFlatteningAndComparing) {
    EXPECT_FALSE(A::clearArray(nullptr));
    auto inner = arr({1, 2});
    auto outer = arr({rt::Value(inner), 3});
    A::clearArray(outer.get());
    EXPECT_EQ(outer->length(), 0);
    EXPECT_EQ(inner->length(), 2);
    // The first clear emptied outer, so it is rebuilt around the same inner array before the
    // recursive clear, which must also cope with the plain 3 beside it.
    outer = arr({rt::Value(inner), 3});
    A::clearArray(outer.get(), true);
    EXPECT_EQ(inner->length(), 0);

    auto rows = arr({rt::Value(arr({1, 2})), rt::Value(arr({})), rt::Value(arr({3}))});
    EXPECT_EQ(text(A::flatten2DArray(rows.get())), "[1,2,3]");

    EXPECT_TRUE(A::equals(arr({}).get(), arr({}).get()));
    // Elements compare by value across number types, so the integer 1 equals the float 1.0.
    EXPECT_TRUE(A::equals(arr({1, 2}).get(), arr({1.0, 2}).get()));
    EXPECT_FALSE(A::equals(arr({1, 2}).get(), arr({2, 1}).get()));
    EXPECT_FALSE(A::equals(arr({1}).get(), nullptr));
    EXPECT_TRUE(A::equals(nullptr, nullptr));

    EXPECT_TRUE(A::last(arr({}).get()).isNull());
    EXPECT_EQ(A::last(arr({1, 2}).get()).toInt(), 2);
    EXPECT_EQ(text(A::safePush(nullptr, 5)), "[5]");
    EXPECT_TRUE(A::contains(arr({"x"}).get(), "x"));
    EXPECT_FALSE(A::safeContains(nullptr, 1));
}

}  // namespace
