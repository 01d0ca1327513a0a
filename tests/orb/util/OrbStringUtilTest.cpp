/*
 * Checks how a list of label and value pairs becomes one debug text, and that a pair used this way
 * goes back to a shared pool. The pool is static and outlives a single test, so its length is
 * compared with a reading taken just before, not with a fixed number.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "orb/math/OrbBasePoint.h"
#include "orb/util/LabelValuePair.h"
#include "orb/util/OrbStringUtil.h"
#include "runtime/Array.h"

namespace {

using rt::Value;

TEST(OrbStringUtil, DebugString) {
    const struct {
        std::vector<std::pair<const char*, Value>> pairs;
        const char* text;
    } cases[] = {
        {{{"x", Value(10)}, {"y", Value(2.34567)}, {"name", Value("bob")}}, "(x: 10 | y: 2.346 | name: bob)"},
        {{{"x", Value(1)}, {"y", Value(2.5)}}, "(x: 1 | y: 2.5)"},
        {{{"v", Value()}}, "(v: null)"},
        {{{"p", Value(OrbBasePoint::get(1, 2.5))}}, "(p: (x: 1 | y: 2.5))"},
        {{}, ")"},
    };
    for (const auto& c : cases) {
        auto array = rt::make<rt::Array>();
        for (const auto& [label, value] : c.pairs) array->push(Value(LabelValuePair::weak(label, value)));
        EXPECT_EQ(OrbStringUtil::getDebugString(array.get()), c.text);
    }
}

TEST(OrbStringUtil, PairsGoBackToTheirPool) {
    auto pair = LabelValuePair::weak("x", Value(1));
    const int32_t before = LabelValuePair::_pool()->get_length();
    OrbStringUtil::getDebugString({pair});
    EXPECT_EQ(LabelValuePair::_pool()->get_length(), before + 1);
    EXPECT_EQ(pair->label, "");
    EXPECT_TRUE(pair->value.isNull());
    // A second put of a pair that is already pooled must not add it again, or two later callers
    // could be handed the same object.
    pair->put();
    EXPECT_EQ(LabelValuePair::_pool()->get_length(), before + 1);
    // Handed out again once the test lets it go.
    const LabelValuePair* put = std::exchange(pair, nullptr).get();
    pair = LabelValuePair::weak("y", Value(2));
    EXPECT_EQ(pair.get(), put);
    EXPECT_EQ(pair->label, "y");
}

}  // namespace
