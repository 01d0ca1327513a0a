/*
 * Builds display and geometry objects by class name, works on them through methods and fields
 * given by name, and checks what reaches the native side. The drawing tests fill a Graphics this
 * way, render it in one frame over black and read single pixels back. The other two tests need no
 * renderer and compare native fields with the values that were set.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../GlFixture.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/ShaderInput.h"
#include "platform/display/Sprite.h"
#include "platform/geom/RectangleObject.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"

using namespace platform;
using rt::Value;
using Args = std::vector<Value>;

namespace {

// Alpha comes first: opaque black, which a pixel keeps where nothing was drawn.
constexpr uint32_t kBlack = 0xFF000000;

// A braced list such as {2, 0, 0, 2, 40, 40} becomes the constructor's arguments, each number as a
// Value. The class must be registered, as the result of byName is used directly.
Value make(const char* className, Args args = {}) { return rt::ClassInfo::byName(className)->construct(args); }
Value array(std::vector<Value> items) { return Value(rt::make<rt::Array>(std::move(items))); }
Value enumValue(const char* enumName, const char* ctor) {
    return Value(rt::EnumInfo::byName(enumName)->value(rt::Name(ctor)));
}

}  // namespace

class GeomByNameDraw : public GlFixture {
protected:
    // Call it before reading pixels. The value must hold a Graphics, as the cast is dereferenced.
    void drawFrame(const Value& graphics) {
        renderer_->beginFrame(kWidth, kHeight, kBlack);
        renderer_->drawGraphics(*graphics.as<Graphics>(), {});
        renderer_->endFrame();
    }
};

// A bitmap fill placed by a script matrix, and quads picked and placed by script arrays.
TEST_F(GeomByNameDraw, BitmapFillAndQuadsFromScriptValues) {
    auto bitmap = rt::make<BitmapData>(8, 4, true, 0xFF00FF00);
    // Columns 0 to 3 stay green and columns 4 to 7 turn red, so a pixel's colour tells which half
    // was sampled.
    bitmap->fillRect({4, 0, 4, 4}, 0xFFFF0000);
    const Value g = make("openfl.display.Graphics");
    rt::callMethod(g, "beginBitmapFill", Args{Value(bitmap), make("openfl.geom.Matrix", {2, 0, 0, 2, 40, 40})});
    // Scaled by 2, the 8 by 4 bitmap fills just this rectangle. Green ends at x = 40 + 2 * 4 = 48,
    // so x = 44 is green and x = 52 red.
    rt::callMethod(g, "drawRect", Args{40, 40, 16, 8});
    rt::callMethod(g, "beginBitmapFill", Args{Value(bitmap)});
    // Four numbers make a source rectangle, and index 1 picks the second, the red half. The six
    // numbers of the transform scale it by 4 and move it to (8, 8), so it covers 8 up to 24: x =
    // 23 is red and x = 25 black.
    rt::callMethod(g, "drawQuads", Args{array({0, 0, 4, 4, 4, 0, 4, 4}), array({1}), array({4, 0, 0, 4, 8, 8})});
    drawFrame(g);
    EXPECT_TRUE(colorNear(pixel(12, 12), 0xFFFF0000));  // rect 1, four times as large at (8, 8)
    EXPECT_TRUE(colorNear(pixel(23, 23), 0xFFFF0000));
    EXPECT_TRUE(colorNear(pixel(25, 12), kBlack));
    EXPECT_TRUE(colorNear(pixel(44, 44), 0xFF00FF00));  // the matrix doubles the bitmap from (40, 40)
    EXPECT_TRUE(colorNear(pixel(52, 44), 0xFFFF0000));
}

TEST_F(GeomByNameDraw, TrianglesWithCullingByName) {
    struct Case {
        const char* culling;
        uint32_t expected;
    };
    // Clockwise on screen: (0, 40) -> (20, 40) -> (0, 60).
    for (const Case& c : {Case{"NONE", 0xFF0000FF}, Case{"POSITIVE", kBlack}, Case{"NEGATIVE", 0xFF0000FF}}) {
        // A new Graphics for each case, so that no triangle of an earlier case can show.
        const Value g = make("openfl.display.Graphics");
        rt::callMethod(g, "beginFill", Args{0x0000FF});
        // The nulls leave out the indices and texture coordinates, so the three points form one
        // triangle in the order given.
        rt::callMethod(g, "drawTriangles", Args{array({0, 40, 20, 40, 0, 60}), Value(), Value(),
                                                enumValue("openfl.display.TriangleCulling", c.culling)});
        drawFrame(g);
        // Seen from the corner (0, 40) this pixel is at (4, 4); 4 + 4 is below 20, where the
        // slanted side runs, so it lies inside.
        EXPECT_TRUE(colorNear(pixel(4, 44), c.expected)) << c.culling;
    }
}

TEST(GeomByName, DisplayObjectGeometryIsCopied) {
    const Value sprite = make("openfl.display.Sprite");
    EXPECT_TRUE(rt::getField(sprite, "scrollRect").isNull());
    const Value rect = make("openfl.geom.Rectangle", {1, 2, 30, 40});
    rt::setField(sprite, "scrollRect", rect);
    rt::setField(rect, "width", 99);  // the sprite holds its own copy
    const Value read = rt::getField(sprite, "scrollRect");
    EXPECT_EQ(rt::getField(read, "width").toFloat(), 30);
    // Reading gives a new object too, so a script cannot change the sprite through it.
    EXPECT_NE(read.as<RectangleObject>(), rect.as<RectangleObject>());
    rt::setField(sprite, "scrollRect", Value());
    // Null must empty the optional; a rectangle of size 0 would be another state.
    EXPECT_FALSE(sprite.as<Sprite>()->scrollRect.has_value());

    rt::setField(sprite, "x", 5);
    const Value transform = rt::getProperty(sprite, "transform");
    EXPECT_EQ(rt::getField(rt::getProperty(transform, "matrix"), "tx").toFloat(), 5);
    const Value color = rt::getProperty(transform, "colorTransform");
    rt::setProperty(color, "redMultiplier", 0.25);
    EXPECT_EQ(sprite.as<Sprite>()->colorTransform.redMultiplier, 1);  // not until assigned back
    rt::setProperty(transform, "colorTransform", color);
    EXPECT_EQ(sprite.as<Sprite>()->colorTransform.redMultiplier, 0.25);
    const Value local = rt::callMethod(sprite, "globalToLocal", Args{make("openfl.geom.Point", {7, 1})});
    // The sprite has no parent, so only its own x counts: 7 - 5 = 2.
    EXPECT_EQ(rt::getField(local, "x").toFloat(), 2);
}

TEST(GeomByName, ShaderInputSamplingEnums) {
    const Value input(rt::make<ShaderInput>("bitmap"));
    rt::setField(input, "filter", enumValue("openfl.display3D.Context3DTextureFilter", "LINEAR"));
    rt::setField(input, "wrap", enumValue("openfl.display3D.Context3DWrapMode", "REPEAT"));
    EXPECT_EQ(input.as<ShaderInput>()->filter, TextureFilter::LINEAR);
    EXPECT_EQ(input.as<ShaderInput>()->wrap, TextureWrap::REPEAT);
    // Reading goes the other way: the native value comes back as an enum value that prints its
    // constructor's name.
    EXPECT_EQ(rt::getField(input, "filter").toString(), "LINEAR");
}
