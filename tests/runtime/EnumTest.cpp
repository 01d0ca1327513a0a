#include <gtest/gtest.h>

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
    EXPECT_EQ(e->value(1), nullptr);
    EXPECT_THROW(e->create(1, {1}), Error);
    EXPECT_THROW(e->create(7, {}), Error);
}

}  // namespace
}  // namespace rt::test
