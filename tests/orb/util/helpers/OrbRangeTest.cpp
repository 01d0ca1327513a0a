/*
 * Checks that a range without an end takes its start for both, in the constructor and in `set`,
 * that integers and floats of equal value match, and that its text rounds to three decimals.
 */
#include <gtest/gtest.h>

#include "orb/util/helpers/OrbRange.h"

namespace {

TEST(OrbRange, EndDefaultsToStartAndEqualityIgnoresActive) {
    auto r = rt::make<OrbRange>(4);
    EXPECT_EQ(r->end.toInt(), 4);
    r->active = false;
    r->set(7);
    EXPECT_EQ(r->end.toInt(), 7);
    EXPECT_FALSE(r->active);
    EXPECT_TRUE(r->equals(rt::make<OrbRange>(7.0, 7).get()));
    EXPECT_FALSE(r->equals(rt::make<OrbRange>(7, 8).get()));
    EXPECT_THROW(r->equals(nullptr), rt::Error);
}

TEST(OrbRange, DebugText) {
    EXPECT_EQ(rt::make<OrbRange>(1, 2)->toString(), "(start: 1 | end: 2)");
    EXPECT_EQ(rt::Value(rt::make<OrbRange>(1.23456, "x")).toString(), "(start: 1.235 | end: x)");
}

}  // namespace
