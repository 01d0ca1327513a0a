/*
 * Makes a function value from a lambda, calls it through callValue, and checks the error raised
 * for a null value and for values of other kinds.
 */
#include <gtest/gtest.h>

#include "ErrorOf.h"

#include "runtime/Error.h"
#include "runtime/Function.h"

namespace rt::test {
namespace {

TEST(Function, CallsAndFailures) {
    auto sum = makeFunction("sum", -1, [](std::span<const Value> args) {
        double total = 0;
        for (const Value& v : args) total += v.toFloat();
        return Value(total);
    });
    // The arguments mix integers and a float; toFloat gives 1 + 2.5 + 3 = 6.5, exact in a double.
    EXPECT_EQ(callValue(Value(sum), 1, 2.5, 3).toFloat(), 6.5);
    EXPECT_EQ(sum->arity(), -1);
    EXPECT_EQ(sum->name(), "sum");
    EXPECT_EQ(Value(sum).kind(), ValueKind::Function);
    EXPECT_EQ(Value(sum).toString(), "<function>");

    const struct {
        Value fn;
        const char* error;
    } failures[] = {{Value(), "Null Function Pointer"}, {Value(5), "Invalid Cast"}, {Value("f"), "Invalid Cast"}};
    for (const auto& f : failures) EXPECT_EQ(errorOf([&] { callValue(f.fn); }), f.error);
}

}  // namespace
}  // namespace rt::test
