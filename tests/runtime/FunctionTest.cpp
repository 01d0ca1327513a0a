#include <gtest/gtest.h>

#include "runtime/Error.h"
#include "runtime/Function.h"

namespace rt {
namespace {

std::string errorOf(const Value& fn) {
    try {
        callValue(fn);
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

TEST(Function, CallsAndFailures) {
    auto sum = makeFunction("sum", -1, [](std::span<const Value> args) {
        double total = 0;
        for (const Value& v : args) total += v.toFloat();
        return Value(total);
    });
    EXPECT_EQ(callValue(Value(sum), 1, 2.5, 3).toFloat(), 6.5);
    EXPECT_EQ(sum->arity(), -1);
    EXPECT_EQ(sum->name(), "sum");
    EXPECT_EQ(Value(sum).kind(), ValueKind::Function);
    EXPECT_EQ(Value(sum).toString(), "<function>");

    EXPECT_EQ(errorOf(Value()), "Null Function Pointer");
    EXPECT_EQ(errorOf(Value(5)), "Invalid Cast");
    EXPECT_EQ(errorOf(Value("f")), "Invalid Cast");
}

}  // namespace
}  // namespace rt
