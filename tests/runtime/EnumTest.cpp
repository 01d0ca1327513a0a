/*
 * Exercises an enum registered from C++ and enum descriptions built by hand at run time. A
 * constructor without arguments has one shared value, whereas create with arguments makes a new
 * object that compares by content. Reference and live object counts show that arguments are
 * released with their value.
 */
#include <gtest/gtest.h>

#include "runtime/Array.h"
#include "runtime/Enum.h"
#include "runtime/Error.h"

namespace rt::test {

enum class Shade { Light, Dark, Dim };
RT_DECLARE_ENUM(Shade);
RT_ENUM(Shade, "test.Shade", "Light", "Dark", "Dim");

namespace {

TEST(Enum, RegisteredByNameWithSharedPlainValues) {
    EnumInfo* e = EnumInfo::byName("test.Shade");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e, reflectEnum(static_cast<Shade*>(nullptr)));
    EXPECT_EQ(e->indexOf("Dark"), 1);
    EXPECT_EQ(e->indexOf("Bright"), -1);
    // Comparing addresses, not contents, shows that the index and the name lead to the same
    // object.
    EXPECT_EQ(e->value(1).get(), e->value(Name("Dark")).get());
    EXPECT_EQ(e->create(2, {}).get(), e->value(2).get());
    EXPECT_EQ(Value(e->value(0)).toString(), "Light");
    EXPECT_EQ(Value(e->value(0)).kind(), ValueKind::EnumValue);
    EXPECT_EQ(Value(e).toString(), "test.Shade");
    EXPECT_EQ(EnumInfo::byName("test.Nothing"), nullptr);
}

TEST(Enum, ValuesWithArguments) {
    auto e = make<EnumInfo>("test.Shape", std::vector<EnumInfo::Constructor>{{"Dot", 0}, {"Box", 2}});
    auto a = e->create(1, {1, "x"});
    auto b = e->create(1, {1.0, "x"});
    EXPECT_EQ(a->constructorName(), "Box");
    EXPECT_EQ(Value(a).toString(), "Box(1,x)");
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(Value(a) == Value(b));
    EXPECT_FALSE(Value(a) == Value(e->create(1, {2, "x"})));
    // Box takes two arguments, so it has no shared value to give and the lookup returns null.
    EXPECT_EQ(e->value(1), nullptr);
    EXPECT_THROW(e->create(1, {1}), Error);
    EXPECT_THROW(e->create(7, {}), Error);
}

// A value holds its arguments for as long as it lives, whatever their number (past the small
// blocks too), copied from a braced list or moved from a list, and lets go of each as it goes.
TEST(Enum, ArgumentsLiveAndGoWithTheirValue) {
    for (const int32_t arity : {1, 3, 12}) {
        SCOPED_TRACE(arity);
        auto e = make<EnumInfo>("test.Wide", std::vector<EnumInfo::Constructor>{{"Plain", 0}, {"Wide", arity}});
        auto held = make<Array>();
        // Taken once e and held exist, so that only what the block below makes can change the
        // count.
        const int64_t liveBefore = Object::liveCount();
        {
            std::vector<Value> given;
            for (int32_t i = 0; i < arity; ++i) given.push_back(i % 2 ? Value(held) : Value(i));
            // Copying given first keeps it full for the move on the next line.
            auto copied = e->create(1, std::vector<Value>(given));
            auto moved = e->create(1, std::move(given));
            auto single = arity == 1 ? e->create(1, {Value(held)}) : nullptr;
            for (const auto& v : {copied, moved}) {
                ASSERT_EQ(v->args.size(), static_cast<size_t>(arity));
                for (int32_t i = 0; i < arity; ++i)
                    EXPECT_TRUE(v->args[static_cast<size_t>(i)] == (i % 2 ? Value(held) : Value(i))) << i;
            }
            // One reference is held itself, and copied and moved each add one per odd position: 3
            // in all for arity 3, 13 for arity 12. Arity 1 has no odd position, but single adds
            // its own, giving 2.
            EXPECT_EQ(held->refCount(), 1 + 2 * (arity / 2) + (single ? 1 : 0));
            EXPECT_TRUE(Value(copied) == Value(moved));
        }
        EXPECT_EQ(held->refCount(), 1);
        EXPECT_EQ(Object::liveCount(), liveBefore);
    }
}

}  // namespace
}  // namespace rt::test
