#include <string>
#include <vector>

#include "GlFixture.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/filters/BlurFilter.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/filters/DropShadowFilter.h"
#include "platform/filters/GlowFilter.h"
#include "platform/filters/ShaderFilter.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Log.h"

using namespace platform;
using rt::Value;

namespace {

constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000;

// Inverts straight colour on premultiplied texels, so transparent pixels stay transparent.
const char* kInvert = R"(varying vec2 openfl_TextureCoordv;
uniform sampler2D bitmap;
void main(void)
{
	vec4 color = texture2D(bitmap, openfl_TextureCoordv);
	gl_FragColor = vec4(color.a - color.rgb, color.a);
})";

Value filterList(std::initializer_list<rt::Ref<BitmapFilter>> filters) {
    auto list = rt::make<rt::Array>();
    for (const auto& f : filters) list->push(Value(f));
    return Value(list);
}

ColorMatrixFilter::Matrix withoutGreen() {
    ColorMatrixFilter::Matrix m = ColorMatrixFilter::identity;
    m[6] = 0;
    return m;
}

int channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }

}  // namespace

// A 64 × 64 black stage holding one red 16 × 16 square at (24, 24).
class FilterTest : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        stage = rt::make<Stage>(kWidth, kHeight, 0x000000);
        square = rt::make<Sprite>();
        square->graphics()->beginFill(0xFF0000);
        square->graphics()->drawRect(24, 24, 16, 16);
        stage->addChild(square);
    }
    rt::Ref<BitmapData> frame() {
        stage->render(*renderer_);
        return renderer_->readFrame();
    }

    rt::Ref<Stage> stage;
    rt::Ref<Sprite> square;
};

TEST_F(FilterTest, ColorMatrixMapsStraightChannelsInsideTheObjectOnly) {
    ColorMatrixFilter::Matrix swap = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    ColorMatrixFilter::Matrix halfAlphaGreenOffset = ColorMatrixFilter::identity;
    halfAlphaGreenOffset[18] = 0.5, halfAlphaGreenOffset[9] = 255;
    struct Case {
        const char* what;
        ColorMatrixFilter::Matrix matrix;
        uint32_t centre;
    };
    const Case cases[] = {
        {"identity", ColorMatrixFilter::identity, kRed},
        {"red and blue swapped", swap, 0xFF0000FF},
        {"half alpha, full green offset, over black", halfAlphaGreenOffset, 0xFF808000},
    };
    for (const Case& c : cases) {
        square->filters = filterList({rt::make<ColorMatrixFilter>(c.matrix)});
        const auto image = frame();
        EXPECT_TRUE(colorNear(image->getPixel32(32, 32), c.centre)) << c.what;
        EXPECT_EQ(image->getPixel32(8, 8), kBlack) << c.what;
    }
    // The object's alpha fades the filtered result: the matrix still sees an opaque red.
    ColorMatrixFilter::Matrix opaqueOnly = ColorMatrixFilter::identity;
    opaqueOnly[18] = 2, opaqueOnly[19] = -255;  // alpha out = 2 × alpha in − 1
    square->filters = filterList({rt::make<ColorMatrixFilter>(opaqueOnly)});
    square->setAlpha(0.5);
    EXPECT_TRUE(colorNear(frame()->getPixel32(32, 32), 0xFF800000));
}

// Outer glow lies under the object and spreads past its edges; knockout keeps only the glow; an
// inner glow stays inside; a shadow falls to one side.
TEST_F(FilterTest, GlowAndShadowSpreadAroundTheObject) {
    struct Case {
        const char* what;
        rt::Ref<BitmapFilter> filter;
        bool centreRed;
        bool greenLeft, greenRight;  // 2 px outside the square's left and right edges
        bool greenInsideEdge;        // 1 px inside the left edge
    };
    const Case cases[] = {
        {"outer", rt::make<GlowFilter>(0x00FF00, 1, 8, 8, 2), true, true, true, false},
        {"knockout", rt::make<GlowFilter>(0x00FF00, 1, 8, 8, 2, 1, false, true), false, true, true, false},
        {"inner", rt::make<GlowFilter>(0x00FF00, 1, 8, 8, 2, 1, true), true, false, false, true},
        {"shadow to the right", rt::make<DropShadowFilter>(6, 0, 0x00FF00, 1, 4, 4, 2), true, false, true, false},
    };
    for (const Case& c : cases) {
        square->filters = filterList({c.filter});
        const auto image = frame();
        const uint32_t centre = image->getPixel32(32, 32);
        EXPECT_EQ(channel(centre, 16) > 200, c.centreRed) << c.what;
        EXPECT_EQ(channel(image->getPixel32(22, 32), 8) > 40, c.greenLeft) << c.what;
        EXPECT_EQ(channel(image->getPixel32(41, 32), 8) > 40, c.greenRight) << c.what;
        EXPECT_EQ(channel(image->getPixel32(24, 32), 8) > 40, c.greenInsideEdge) << c.what;
        EXPECT_EQ(image->getPixel32(2, 2), kBlack) << c.what;
        EXPECT_FALSE(c.filter->renderDirty) << c.what;
    }
}

// Several filters run in list order, each reading the one before: a blur's passes, then a colour
// matrix and a shader pass whose order changes the result.
TEST_F(FilterTest, FilterListsRunInOrderThroughPingPongImages) {
    auto blur = rt::make<BlurFilter>(4, 4);
    auto noGreen = rt::make<ColorMatrixFilter>(withoutGreen());
    auto invert = rt::make<ShaderFilter>(rt::make<GraphicsShader>(kInvert));
    ASSERT_EQ(blur->numShaderPasses, 4);

    square->filters = filterList({blur, noGreen, invert});
    auto image = frame();
    EXPECT_TRUE(colorNear(image->getPixel32(32, 32), 0xFF00FFFF, 3));  // red, no green, inverted: cyan
    const uint32_t edge = image->getPixel32(22, 32);                  // blurred past the edge
    EXPECT_GT(channel(edge, 8), 10);
    EXPECT_LT(channel(edge, 8), 200);
    EXPECT_EQ(image->getPixel32(4, 4), kBlack);

    square->filters = filterList({blur, invert, noGreen});
    image = frame();
    EXPECT_TRUE(colorNear(image->getPixel32(32, 32), 0xFF0000FF, 3));  // inverted (cyan), no green: blue

    // A filtered object inside a filtered parent: the inner image composites into the outer one.
    auto parent = rt::make<Sprite>();
    stage->addChild(parent);
    parent->addChild(square);
    square->filters = filterList({noGreen});
    parent->filters = filterList({invert});
    image = frame();
    EXPECT_TRUE(colorNear(image->getPixel32(32, 32), 0xFF00FFFF, 3));
}

// A target holds what is drawn at its origin and after, top row first, and draws like a bitmap; a
// disposed bitmap is refused as a target.
TEST_F(FilterTest, TargetsHoldDrawingsLikeBitmaps) {
    auto target = rt::make<BitmapData>(16, 8, true, 0);
    Graphics stripe;
    stripe.beginFill(0x00FF00);
    stripe.drawRect(100, 50, 16, 2);  // the target's top two rows
    auto disposed = rt::make<BitmapData>(4, 4);
    disposed->dispose();

    renderer_->beginFrame(kWidth, kHeight, kBlack);
    ASSERT_TRUE(renderer_->beginTarget(*target, 100, 50));
    renderer_->drawGraphics(stripe, {});
    renderer_->endTarget();
    EXPECT_FALSE(renderer_->beginTarget(*disposed, 0, 0));
    Renderer::DrawState at;
    at.transform = Matrix{1, 0, 0, 1, 4, 4};
    renderer_->drawBitmap(*target, at, false);
    renderer_->endFrame();
    const auto image = renderer_->readFrame();
    for (int x : {4, 19}) {
        EXPECT_EQ(image->getPixel32(x, 4), 0xFF00FF00u) << x;
        EXPECT_EQ(image->getPixel32(x, 5), 0xFF00FF00u) << x;
        EXPECT_EQ(image->getPixel32(x, 6), kBlack) << x;
    }
    EXPECT_EQ(image->getPixel32(20, 4), kBlack);
}

// Clipping inside a filtered object lands on the same pixels as without the filter.
TEST_F(FilterTest, ScrollRectsInsideFilteredObjectsClipTheSamePixels) {
    stage->removeChild(square.get());
    auto group = rt::make<Sprite>(), clipped = rt::make<Sprite>(), below = rt::make<Sprite>();
    clipped->graphics()->beginFill(0xFF0000);
    clipped->graphics()->drawRect(0, 0, 64, 64);
    clipped->scrollRect = Rectangle{0, 0, 64, 8};
    clipped->y = 2;
    below->graphics()->beginFill(0x00FF00);
    below->graphics()->drawRect(0, 40, 64, 8);
    group->addChild(clipped);
    group->addChild(below);
    stage->addChild(group);
    for (bool filtered : {false, true}) {
        group->filters = filtered ? filterList({rt::make<ColorMatrixFilter>()}) : Value();
        const auto image = frame();
        EXPECT_EQ(image->getPixel32(32, 1), kBlack) << filtered;
        EXPECT_EQ(image->getPixel32(32, 2), kRed) << filtered;
        EXPECT_EQ(image->getPixel32(32, 9), kRed) << filtered;
        EXPECT_EQ(image->getPixel32(32, 10), kBlack) << filtered;
        EXPECT_EQ(image->getPixel32(32, 44), 0xFF00FF00u) << filtered;
    }
}

// A shader filter's uniforms and extra inputs take the values set on the shader, read at each frame.
TEST_F(FilterTest, ShaderFilterUsesTheShadersOwnValuesAndInputs) {
    auto shader = rt::make<GraphicsShader>(R"(varying vec2 openfl_TextureCoordv;
uniform sampler2D bitmap;
uniform sampler2D overlay;
uniform float uMix;
void main(void)
{
	vec4 color = texture2D(bitmap, openfl_TextureCoordv);
	gl_FragColor = mix(color, texture2D(overlay, openfl_TextureCoordv) * color.a, uMix);
})");
    shader->input("overlay")->input = rt::make<BitmapData>(1, 1, true, 0xFF0000FF);
    square->filters = filterList({rt::make<ShaderFilter>(shader)});
    struct Case {
        double mix;
        uint32_t centre;
    };
    for (const Case& c : {Case{0, kRed}, Case{1, 0xFF0000FF}, Case{0.5, 0xFF800080}}) {
        shader->parameter("uMix")->value = {c.mix};
        EXPECT_TRUE(colorNear(frame()->getPixel32(32, 32), c.centre)) << c.mix;
    }
}

// Offscreen images of different sizes are kept from frame to frame: a steady scene makes no new
// textures after its first frame.
TEST_F(FilterTest, FilterImagesAreReusedAcrossFrames) {
    auto other = rt::make<Sprite>();
    other->graphics()->beginFill(0x00FF00);
    other->graphics()->drawRect(2, 2, 8, 30);
    stage->addChild(other);
    square->filters = filterList({rt::make<GlowFilter>()});
    other->filters = filterList({rt::make<BlurFilter>(), rt::make<ColorMatrixFilter>()});
    frame();
    const uint64_t uploads = renderer_->textureUploads();
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(renderer_->textureUploads(), uploads);
}

// A shader from a mod that does not build: its error text is traced once, the object still draws
// unfiltered, and the next filter in the list still runs.
TEST_F(FilterTest, BrokenShaderReportsItsErrorAndLeavesTheImage) {
    std::vector<std::string> traced;
    const Value savedTrace = rt::Log::trace();
    rt::Log::trace() = Value(rt::makeFunction("trace", 2, [&](std::span<const Value> args) {
        traced.push_back(args[0].toString());
        return Value();
    }));
    auto broken = rt::make<GraphicsShader>("void main(void) { gl_FragColor = undeclaredColour; }");
    ColorMatrixFilter::Matrix swap = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    square->filters = filterList({rt::make<ShaderFilter>(broken), rt::make<ColorMatrixFilter>(swap)});
    const auto first = frame();
    const auto second = frame();
    rt::Log::trace() = savedTrace;

    EXPECT_TRUE(colorNear(first->getPixel32(32, 32), 0xFF0000FF));
    EXPECT_TRUE(colorNear(second->getPixel32(32, 32), 0xFF0000FF));
    EXPECT_NE(broken->lastError().find("undeclaredColour"), std::string::npos) << broken->lastError();
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_NE(traced[0].find(broken->lastError()), std::string::npos) << traced[0];
}

// An object far wider than any texture: its image keeps the part over the stage, within the
// context's limit, and still draws there; one far off the stage makes no image.
TEST_F(FilterTest, OversizedImagesAreCutToWhatGlAllows) {
    square->graphics()->clear();
    square->graphics()->beginFill(0xFF0000);
    const double huge = renderer_->maxTargetSize() * 4.0;
    square->graphics()->drawRect(-huge / 2, 24, huge, 16);
    square->filters = filterList({rt::make<BlurFilter>(2, 2)});
    auto faraway = rt::make<Sprite>();  // far past any pixel position GL or an int can hold
    faraway->graphics()->beginFill(0x00FF00);
    faraway->graphics()->drawRect(1e12, 1e12, 10, 10);
    faraway->filters = square->filters;
    stage->addChild(faraway);
    const auto image = frame();
    EXPECT_TRUE(colorNear(image->getPixel32(32, 32), kRed, 3));
    EXPECT_TRUE(colorNear(image->getPixel32(1, 32), kRed, 3));
    EXPECT_EQ(image->getPixel32(32, 4), kBlack);
}

TEST(FilterReflection, ScriptsBuildFiltersByName) {
    struct Case {
        const char* name;
        std::vector<Value> args;
        int passes, extension;
    };
    const Case cases[] = {
        {"openfl.filters.BlurFilter", {8, 0, 1}, 3, 10},
        {"openfl.filters.GlowFilter", {0xFF, 1, 4, 4}, 5, 4},
        {"openfl.filters.DropShadowFilter", {4, 0}, 5, 8},
        {"openfl.filters.ColorMatrixFilter", {}, 1, 0},
        {"openfl.filters.ShaderFilter", {Value(rt::make<Shader>())}, 1, 0},
    };
    for (const Case& c : cases) {
        const rt::ClassInfo* info = rt::ClassInfo::byName(c.name);
        ASSERT_NE(info, nullptr) << c.name;
        const Value filter = info->construct(c.args);
        ASSERT_NE(filter.as<BitmapFilter>(), nullptr) << c.name;
        EXPECT_EQ(rt::getProperty(filter, "__numShaderPasses").toInt(), c.passes) << c.name;
        EXPECT_EQ(rt::getProperty(filter, "__leftExtension").toInt(), c.extension) << c.name;
    }
    const Value blur = rt::ClassInfo::byName("openfl.filters.BlurFilter")->construct({});
    rt::setProperty(blur, "__renderDirty", false);
    rt::setProperty(blur, "blurX", 4);
    EXPECT_FALSE(rt::getProperty(blur, "__renderDirty").toBool());  // unchanged value
    rt::setProperty(blur, "blurX", 10);
    EXPECT_TRUE(rt::getProperty(blur, "__renderDirty").toBool());
    EXPECT_EQ(rt::getProperty(blur, "__leftExtension").toInt(), 15);  // radii 5, 5, 2.5, 2.5
}
