/*
 * Uses the drawing classes through the runtime's reflection alone: looked up by name, constructed,
 * called and read as rt::Value. The results are checked against the C++ side, so registered names,
 * enum order and value conversions must stay in step with the classes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/display/BlendMode.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shader.h"
#include "runtime/Array.h"

using namespace platform;

// The drawing classes are reachable by name as scripts see them.
TEST(PlatformReflectionTest, ClassesByName) {
    for (const char* name : {"openfl.display.BitmapData", "openfl.display.Graphics", "openfl.display.Shader",
                             "openfl.display.ShaderParameter", "openfl.display.ShaderInput",
                             "openfl.display.GraphicsShader"})
        EXPECT_NE(rt::ClassInfo::byName(name), nullptr) << name;
    EXPECT_EQ(rt::ClassInfo::byName("openfl.display.GraphicsShader")->super(), Shader::staticClass());

    const rt::EnumInfo* blend = rt::EnumInfo::byName("openfl.display.BlendMode");
    // Stops the test on null, as the next line dereferences it.
    ASSERT_NE(blend, nullptr);
    // The position of the name in the reflected enum must equal the C++ enumerator's value.
    EXPECT_EQ(blend->indexOf("MULTIPLY"), int32_t(BlendMode::MULTIPLY));

    // Width, height and transparency; the fill colour is left out, and the pixel read below shows
    // it defaults to opaque white.
    const std::vector<rt::Value> args = {3, 2, false};
    const rt::Value bitmap = rt::ClassInfo::byName("openfl.display.BitmapData")->construct(args);
    EXPECT_EQ(rt::getProperty(bitmap, "width").toInt(), 3);
    EXPECT_EQ(uint32_t(rt::callMethod(bitmap, "getPixel32", std::vector<rt::Value>{0, 0}).toInt()), 0xFFFFFFFFu);
}

TEST(PlatformReflectionTest, ShaderParameterValueAsArray) {
    auto shader = rt::make<GraphicsShader>();
    const rt::Value data = rt::callMethod(rt::Value(shader), "parameter", std::vector<rt::Value>{"openfl_HasColorTransform"});
    rt::setProperty(data, "value", rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{true})));
    // The write through reflection reaches the shader's own parameter, where true is held as the
    // number 1.
    EXPECT_EQ(shader->parameter("openfl_HasColorTransform")->value, std::vector<double>{1});
    const rt::Value read = rt::getProperty(data, "value");
    ASSERT_NE(read.as<rt::Array>(), nullptr);
    // Reading turns the stored 1 back into a Bool, not a number.
    EXPECT_EQ(read.as<rt::Array>()->get(0).kind(), rt::ValueKind::Bool);
}
