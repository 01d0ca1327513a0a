#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "orb/util/OrbArrayUtil.h"
#include "orb/util/OrbSort.h"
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
    for (const Case& c : {Case{OrbSort::ASCENDING, 1, 2, -1}, Case{OrbSort::ASCENDING, 2, 1, 1},
                          Case{OrbSort::DESCENDING, 1, 2, 1}, Case{OrbSort::DESCENDING, 3, 3, 0},
                          Case{OrbSort::ASCENDING, nan, 1, 0}})
        EXPECT_EQ(OrbSort::byValues(c.order, c.a, c.b), c.want) << c.a << " " << c.b;
}

TEST(OrbArrayUtil, ShorteningAndSplicing) {
    struct Case {
        std::function<rt::Ref<rt::Array>(rt::Array*)> op;
        const char* want;
    };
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
    outer = arr({rt::Value(inner), 3});
    A::clearArray(outer.get(), true);
    EXPECT_EQ(inner->length(), 0);

    auto rows = arr({rt::Value(arr({1, 2})), rt::Value(arr({})), rt::Value(arr({3}))});
    EXPECT_EQ(text(A::flatten2DArray(rows.get())), "[1,2,3]");

    EXPECT_TRUE(A::equals(arr({}).get(), arr({}).get()));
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
