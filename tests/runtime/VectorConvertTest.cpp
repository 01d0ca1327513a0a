/*
 * Checks the conversions between script arrays and C++ vectors in both directions. Reading is
 * lenient: a null or a non-array gives an empty vector, and each item is converted by the rules of
 * the element type.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Convert.h"

using rt::Value;

namespace {

Value array(std::vector<Value> items) { return Value(rt::make<rt::Array>(std::move(items))); }

}  // namespace

TEST(VectorConvert, FromValue) {
    struct Case {
        const char* name;
        Value given;
        std::vector<double> floats;
        std::vector<int32_t> ints;
    };
    const std::vector<Case> cases = {
        {"null", Value(), {}, {}},
        {"not an array", Value("1,2"), {}, {}},
        {"empty", array({}), {}, {}},
        {"numbers", array({1, 2.5, -3}), {1, 2.5, -3}, {1, 2, -3}},
        {"null items", array({Value(), 4}), {0, 4}, {0, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rt::Convert<std::vector<double>>::fromValue(c.given), c.floats) << c.name;
        EXPECT_EQ(rt::Convert<std::vector<int32_t>>::fromValue(c.given), c.ints) << c.name;
    }
    // A null item becomes the empty string here, not the text "null".
    const std::vector<std::string> strings = rt::Convert<std::vector<std::string>>::fromValue(array({"a", Value()}));
    EXPECT_EQ(strings, (std::vector<std::string>{"a", ""}));
}

TEST(VectorConvert, ToValueMakesANewArray) {
    const std::vector<double> items = {1.5, 2};
    const Value v = rt::Convert<std::vector<double>>::toValue(items);
    ASSERT_NE(v.asArray(), nullptr);
    EXPECT_EQ(v.toString(), "[1.5,2]");
    // Two conversions of one vector must not share an array, or a change to one would show in the
    // other.
    EXPECT_NE(rt::Convert<std::vector<double>>::toValue(items).asArray(), v.asArray());
    EXPECT_EQ(rt::Convert<std::vector<bool>>::toValue({true, false}).toString(), "[true,false]");
    EXPECT_EQ(rt::Convert<std::vector<double>>::fromValue(v), items);  // round trip
}
