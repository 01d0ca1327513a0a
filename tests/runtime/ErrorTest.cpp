/*
 * Checks what a raised Error carries: the thrown value, its text, and the script frames open at
 * that moment followed by the C++ place that raised it. ScopedFrame objects add and remove frames
 * by scope, so their nesting sets the order of the stack.
 */
#include <gtest/gtest.h>

#include "runtime/Array.h"
#include "runtime/Error.h"

namespace rt {
namespace {

TEST(Error, CarriesValueAndStack) {
    ScopedFrame outer("onCreate", "scripts/a.hx", 3);
    try {
        ScopedFrame inner("helper", "scripts/b.hx", 10);
        // Changes the line of the innermost frame, so helper is reported at 12 instead of 10.
        ScopedFrame::setLine(12);
        throw Error(Value(make<Array>(std::initializer_list<Value>{1, "x"})));
    } catch (const Error& e) {
        EXPECT_EQ(e.value().kind(), ValueKind::Array);
        EXPECT_STREQ(e.what(), "[1,x]");
        ASSERT_EQ(e.stack().size(), 3u);
        EXPECT_EQ(e.stack()[0].function, "onCreate");
        EXPECT_EQ(e.stack()[1].function, "helper");
        EXPECT_EQ(e.stack()[1].file, "scripts/b.hx");
        EXPECT_EQ(e.stack()[1].line, 12);
        EXPECT_NE(e.stack()[2].file.find("ErrorTest.cpp"), std::string::npos);
        EXPECT_GT(e.stack()[2].line, 0);
    }
    // Frames left their scope: a new error sees only the outer one.
    Error later(Value("x"));
    // These are onCreate and the C++ place where later was made.
    EXPECT_EQ(later.stack().size(), 2u);
}

TEST(Error, StandardFailures) {
    const struct {
        void (*raise)(std::source_location);
        const char* message;
    } cases[] = {
        {throwNullReference, "Null Object Reference"},
        {throwNullFunction, "Null Function Pointer"},
        {throwInvalidCast, "Invalid Cast"},
    };
    for (const auto& c : cases) {
        try {
            // Default arguments do not apply through a function pointer, so the location is passed
            // here.
            c.raise(std::source_location::current());
            FAIL();
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
            EXPECT_TRUE(e.value().isString());
        }
    }
}

}  // namespace
}  // namespace rt
