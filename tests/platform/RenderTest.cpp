#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "GlFixture.h"
#include "orb/graphics/tile/OrbGraphicsShader.h"
#include "platform/display/Graphics.h"
#include "platform/render/ShaderProgram.h"

using namespace platform;

namespace {

constexpr uint32_t kBlack = 0xFF000000;

void setBool(Shader& shader, const char* name, bool value) { shader.parameter(name)->value = {value ? 1.0 : 0.0}; }

}  // namespace

class RenderTest : public GlFixture {
protected:
    template <class Draw>
    void frame(uint32_t clear, Draw&& draw) {
        renderer_->beginFrame(kWidth, kHeight, clear);
        draw();
        renderer_->endFrame();
    }
    void draw(const Graphics& g, const Renderer::DrawState& state = {}) { renderer_->drawGraphics(g, state); }
};

// Four textured quads in one drawQuads through the sprite shader: per-vertex alpha and colour
// transform arrays, then the display object's own alpha on top.
TEST_F(RenderTest, QuadsWithPerVertexAlphaAndColorTransform) {
    // Left 4×4: opaque white; right 4×4: white at half alpha.
    auto bitmap = rt::make<BitmapData>(8, 4, true, 0xFFFFFFFF);
    bitmap->fillRect({4, 0, 4, 4}, 0x80FFFFFF);
    auto shader = rt::make<OrbGraphicsShader>();
    ASSERT_TRUE(renderer_->compile(*shader)) << shader->lastError();

    const std::vector<double> rects = {0, 0, 4, 4, 4, 0, 4, 4};
    const std::vector<int32_t> pick = {0, 0, 0, 1};
    std::vector<double> transforms;
    for (int q = 0; q < 4; ++q) transforms.insert(transforms.end(), {4, 0, 0, 4, 16.0 * q, 0});
    struct Corner {
        double alpha, mul[4], off[4];
    };
    const Corner perQuad[4] = {
        {1.0, {1, 1, 1, 1}, {0, 0, 0, 0}},    // unchanged: white
        {0.5, {1, 1, 1, 1}, {0, 0, 0, 0}},    // faded: grey over black
        {1.0, {1, 0, 0, 1}, {0, 0, 0, 0}},    // multipliers keep red only
        {1.0, {0, 0, 0, 1}, {255, 0, 0, 0}},  // red offset on a half-transparent texel
    };
    auto& alpha = shader->parameter("alpha")->value;
    auto& mul = shader->parameter("colorMultiplier")->value;
    auto& off = shader->parameter("colorOffset")->value;
    for (const Corner& c : perQuad)
        for (int corner = 0; corner < 4; ++corner) {
            alpha.push_back(c.alpha);
            mul.insert(mul.end(), c.mul, c.mul + 4);
            off.insert(off.end(), c.off, c.off + 4);
        }
    shader->input("bitmap")->input = bitmap;
    setBool(*shader, "hasTransform", true);
    setBool(*shader, "hasColorTransform", true);

    Graphics g;
    g.beginShaderFill(shader);
    g.drawQuads(rects, pick, transforms);

    frame(kBlack, [&] { draw(g); });
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 1);
    EXPECT_TRUE(colorNear(pixel(8, 8), 0xFFFFFFFF));
    EXPECT_TRUE(colorNear(pixel(24, 8), 0xFF808080));
    EXPECT_TRUE(colorNear(pixel(40, 8), 0xFFFF0000));
    EXPECT_TRUE(colorNear(pixel(56, 8), 0xFF800000));
    EXPECT_TRUE(colorNear(pixel(8, 32), kBlack));

    Renderer::DrawState faded;
    faded.color.alphaMultiplier = 0.5;
    frame(kBlack, [&] { draw(g, faded); });
    EXPECT_TRUE(colorNear(pixel(8, 8), 0xFF808080));
    EXPECT_TRUE(colorNear(pixel(40, 8), 0xFF800000));
}

// A solid grey (0x80) rect over a dark grey (0x40) background in each blend mode.
TEST_F(RenderTest, BlendModes) {
    struct Case {
        BlendMode mode;
        uint32_t expected;
    };
    const Case cases[] = {
        {BlendMode::NORMAL, 0xFF808080},   {BlendMode::ADD, 0xFFC0C0C0},
        {BlendMode::MULTIPLY, 0xFF202020}, {BlendMode::SCREEN, 0xFFA0A0A0},
        {BlendMode::SUBTRACT, 0x00000000}, {BlendMode::LIGHTEN, 0xFF808080},
        {BlendMode::ERASE, 0x00000000},    {BlendMode::OVERLAY, 0xFF808080},
    };
    Graphics g;
    g.beginFill(0x808080);
    g.drawRect(0, 0, 32, 32);
    for (const Case& c : cases) {
        Renderer::DrawState state;
        state.blend = c.mode;
        frame(0xFF404040, [&] { draw(g, state); });
        EXPECT_TRUE(colorNear(pixel(16, 16), c.expected)) << blendModeName(c.mode);
        EXPECT_TRUE(colorNear(pixel(48, 48), 0xFF404040)) << blendModeName(c.mode);
    }

    // The recorded override wins over the display object's mode; empty returns to it.
    Graphics overridden;
    overridden.beginFill(0x808080);
    overridden.overrideBlendMode(BlendMode::ADD);
    overridden.drawRect(0, 0, 32, 32);
    overridden.overrideBlendMode(std::nullopt);
    overridden.drawRect(32, 32, 32, 32);
    Renderer::DrawState multiply;
    multiply.blend = BlendMode::MULTIPLY;
    frame(0xFF404040, [&] { draw(overridden, multiply); });
    EXPECT_TRUE(colorNear(pixel(16, 16), 0xFFC0C0C0));
    EXPECT_TRUE(colorNear(pixel(48, 48), 0xFF202020));
}

// Two triangles covering the stage with texture coordinates 0..2 over a 2×2 checker: the
// coordinates above 1 repeat the bitmap.
TEST_F(RenderTest, TriangleBatchRepeatsTexture) {
    auto checker = rt::make<BitmapData>(2, 2);
    checker->setPixel32(0, 0, 0xFFFF0000);
    checker->setPixel32(1, 0, 0xFF00FF00);
    checker->setPixel32(0, 1, 0xFF0000FF);
    checker->setPixel32(1, 1, 0xFFFFFFFF);
    auto shader = rt::make<OrbGraphicsShader>();
    shader->input("bitmap")->input = checker;
    shader->input("bitmap")->wrap = TextureWrap::REPEAT;
    shader->parameter("alpha")->value.assign(6, 1.0);
    setBool(*shader, "hasTransform", true);
    setBool(*shader, "hasColorTransform", false);

    const std::vector<double> vertices = {0, 0, 64, 0, 64, 64, 0, 64};
    const std::vector<int32_t> indices = {0, 1, 2, 2, 3, 0};
    const std::vector<double> uvs = {0, 0, 2, 0, 2, 2, 0, 2};
    Graphics g;
    g.beginShaderFill(shader);
    g.drawTriangles(vertices, indices, uvs);
    g.endFill();

    frame(kBlack, [&] { draw(g); });
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 1);
    EXPECT_TRUE(colorNear(pixel(8, 8), 0xFFFF0000));
    EXPECT_TRUE(colorNear(pixel(24, 8), 0xFF00FF00));
    EXPECT_TRUE(colorNear(pixel(8, 24), 0xFF0000FF));
    EXPECT_TRUE(colorNear(pixel(40, 8), 0xFFFF0000));  // repeated
    EXPECT_TRUE(colorNear(pixel(56, 56), 0xFFFFFFFF));

    // Both triangles wind clockwise on screen: POSITIVE culling drops them, NEGATIVE keeps them.
    Graphics culled;
    culled.beginShaderFill(shader);
    culled.drawTriangles(vertices, indices, uvs, TriangleCulling::POSITIVE);
    frame(kBlack, [&] { draw(culled); });
    EXPECT_TRUE(colorNear(pixel(8, 8), kBlack));
}

// The fill snapshots parameter values: one shader object drawn twice with different values.
TEST_F(RenderTest, ShaderFillSnapshotsCustomUniform) {
    auto shader = rt::make<Shader>(
        "uniform float amount;\nvoid main() { gl_FragColor = vec4(amount, 0.0, 0.0, 1.0); }",
        "attribute vec4 openfl_Position;\nuniform mat4 openfl_Matrix;\n"
        "void main() { gl_Position = openfl_Matrix * openfl_Position; }");
    ASSERT_NE(shader->parameter("amount"), nullptr);
    Graphics g;
    shader->parameter("amount")->value = {0.25};
    g.beginShaderFill(shader);
    g.drawRect(0, 0, 32, 64);
    shader->parameter("amount")->value = {1.0};
    g.beginShaderFill(shader);
    g.drawRect(32, 0, 32, 64);
    shader->parameter("amount")->value = {0.0};

    frame(kBlack, [&] { draw(g); });
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 2);
    EXPECT_TRUE(colorNear(pixel(16, 16), 0xFF400000));
    EXPECT_TRUE(colorNear(pixel(48, 16), 0xFFFF0000));
}

// Draws of one Graphics that would share a batch but for the draws between them are taken into
// the earlier one's call when those draws write none of their pixels: the frame is the one drawn
// a command at a time, in order. Shader fills share a call when their uniforms have equal values.
// A vertex shader that moves the vertices keeps its draws in order.
TEST_F(RenderTest, DrawsTakenIntoAnEarlierBatchGiveThePixelsOfDrawsInOrder) {
    auto shader = rt::make<Shader>(
        "uniform vec4 tint;\nvoid main() { gl_FragColor = tint; }",
        "attribute vec4 openfl_Position;\nuniform mat4 openfl_Matrix;\n"
        "void main() { gl_Position = openfl_Matrix * openfl_Position; }");
    // The second tint moves its draws 24 pixels right.
    auto moving = rt::make<Shader>(
        "uniform vec4 tint;\nvoid main() { gl_FragColor = tint; }",
        "attribute vec4 openfl_Position;\nuniform mat4 openfl_Matrix;\nuniform vec4 tint;\n"
        "void main() { gl_Position = openfl_Matrix * (openfl_Position + vec4(tint.g * 64.0, 0.0, 0.0, 0.0)); }");
    // Translucent (premultiplied), so that two draws over one pixel give another colour in
    // either order.
    const std::vector<double> tints[] = {{0.25, 0, 0, 0.5}, {0, 0.375, 0.25, 0.5}};
    rt::Ref<BitmapData> bitmaps[] = {rt::make<BitmapData>(4, 4, true, 0x80FF0000),
                                     rt::make<BitmapData>(4, 4, true, 0x8000FF40)};
    struct Piece {
        double x, y, w, h;
        int kind;  // which tint, or which bitmap
    };
    struct Case {
        const char* name;
        bool bitmapQuads;  // the pieces are bitmap quads rather than shader fills
        bool movingVertices;
        std::vector<Piece> pieces;
        int calls;
    };
    const Case cases[] = {
        {"cells side by side", false, false, {{0, 0, 8, 8, 0}, {8, 0, 8, 8, 1}, {16, 0, 8, 8, 0}, {24, 0, 8, 8, 1},
                                       {32, 0, 8, 8, 0}, {40, 0, 8, 8, 1}}, 2},
        {"cells meeting between pixel centres", false, false,
         {{0, 0, 7.5, 8, 0}, {7.5, 0, 7.5, 8, 1}, {15, 0, 7.5, 8, 0}, {22.5, 0, 7.5, 8, 1}}, 2},
        {"a draw over both of its neighbours keeps them apart", false, false,
         {{0, 0, 16, 16, 0}, {8, 8, 16, 16, 1}, {16, 16, 16, 16, 0}}, 3},
        {"a far draw passes over an overlapping pair", false, false,
         {{0, 0, 16, 16, 0}, {8, 8, 16, 16, 1}, {40, 40, 16, 16, 0}}, 2},
        {"rows of two kinds, every other cell covered again", false, false,
         {{0, 0, 8, 8, 0}, {0, 4, 8, 8, 1}, {16, 0, 8, 8, 0}, {16, 4, 8, 8, 1}, {32, 0, 8, 8, 0},
          {33, 1, 8, 8, 0}}, 2},
        {"bitmap quads of two bitmaps in turn", true, false,
         {{0, 0, 8, 8, 0}, {8, 0, 8, 8, 1}, {16, 0, 8, 8, 0}, {10, 4, 8, 8, 1}, {16, 8, 8, 8, 0}}, 3},
        {"a vertex shader moving a draw over a later one", false, true,
         {{0, 0, 8, 8, 0}, {0, 0, 8, 8, 1}, {28, 0, 8, 8, 0}}, 3},
    };
    const auto add = [&](Graphics& g, const Piece& p, const Case& c) {
        if (c.bitmapQuads) {
            g.beginBitmapFill(bitmaps[p.kind], nullptr, false, false);
            g.drawQuads(std::vector<double>{0, 0, 4, 4}, {}, std::vector<double>{p.w / 4, 0, 0, p.h / 4, p.x, p.y});
            return;
        }
        const rt::Ref<Shader>& used = c.movingVertices ? moving : shader;
        used->parameter("tint")->value = tints[p.kind];
        g.beginShaderFill(used);
        g.drawRect(p.x, p.y, p.w, p.h);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graphics together;
        for (const Piece& p : c.pieces) add(together, p, c);
        frame(kBlack, [&] { draw(together); });
        EXPECT_EQ(renderer_->drawCallsLastFrame(), c.calls);
        const auto merged = renderer_->readFrame();
        // A Graphics of its own for each piece: each is drawn before the next starts.
        std::vector<Graphics> apart(c.pieces.size());
        for (size_t i = 0; i < c.pieces.size(); ++i) add(apart[i], c.pieces[i], c);
        frame(kBlack, [&] {
            for (const Graphics& g : apart) draw(g);
        });
        const auto inOrder = renderer_->readFrame();
        int differences = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) differences += merged->getPixel32(x, y) != inOrder->getPixel32(x, y);
        EXPECT_EQ(differences, 0);
    }
}

// Compatible draws share a draw call across display objects; a blend or clip change splits them.
TEST_F(RenderTest, BatchesCompatibleDraws) {
    Graphics a, b;
    a.beginFill(0xFF0000);
    a.drawRect(0, 0, 16, 16);
    a.drawRect(16, 0, 16, 16);
    b.beginFill(0x00FF00, 0.5);
    b.drawRect(0, 16, 16, 16);
    auto bitmap = rt::make<BitmapData>(4, 4, true, 0xFF0000FF);
    Renderer::DrawState added;
    added.blend = BlendMode::ADD;
    const Rectangle clip{16, 0, 8, 8};
    Renderer::DrawState clipped;
    clipped.clip = &clip;

    frame(kBlack, [&] {
        draw(a);
        draw(b);  // same program, texture, blend: joins
    });
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 1);

    frame(kBlack, [&] {
        draw(a);
        draw(b, added);                                // blend change
        draw(b, added);                                // joins
        renderer_->drawBitmap(*bitmap, added, false);  // texture change
        draw(a, clipped);                              // blend and clip change
    });
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 4);
    EXPECT_TRUE(colorNear(pixel(2, 2), 0xFFFF00FF));  // red, then blue added over it
}

// A solid rectangle over the whole frame (a camera's background) gives the pixels of the same
// colour drawn as two shaded halves, whether it is opaque (and cleared instead), clipped, under a
// colour transform, translucent or blended.
TEST_F(RenderTest, FullFrameSolidRectanglesGiveTheShadedPixels) {
    struct Case {
        uint32_t rgb;
        double alpha;
        ColorTransform color;
        BlendMode blend;
        bool clipped;
    };
    ColorTransform halved;
    halved.redMultiplier = 0.5;
    ColorTransform shifted;
    shifted.greenOffset = 40;
    const Case cases[] = {
        {0x336699, 1.0, {}, BlendMode::NORMAL, false},     {0x336699, 1.0, {}, BlendMode::NORMAL, true},
        {0x346699, 1.0, halved, BlendMode::NORMAL, false}, {0x336699, 1.0, halved, BlendMode::NORMAL, false},
        {0x336699, 1.0, shifted, BlendMode::NORMAL, true}, {0x336699, 0.5, {}, BlendMode::NORMAL, false},
        {0x336699, 1.0, {}, BlendMode::ADD, false},
    };
    const Rectangle clip{10.4, 20.6, 30, 17};
    for (const Case& c : cases) {
        Graphics below, whole, halves;
        below.beginFill(0xFF0000);
        below.drawRect(8, 8, 16, 16);
        whole.beginFill(c.rgb, c.alpha);
        whole.drawRect(-1, -1, kWidth + 2, kHeight + 2);
        halves.beginFill(c.rgb, c.alpha);
        halves.drawRect(-1, -1, kWidth / 2 + 1, kHeight + 2);
        halves.drawRect(kWidth / 2, -1, kWidth / 2 + 1, kHeight + 2);
        Renderer::DrawState state;
        state.color = c.color;
        state.blend = c.blend;
        if (c.clipped) state.clip = &clip;
        std::vector<uint32_t> pixels[2];
        for (int shaded = 0; shaded < 2; ++shaded) {
            frame(kBlack, [&] {
                draw(below);
                draw(shaded ? halves : whole, state);
            });
            const auto image = renderer_->readFrame();
            pixels[shaded].assign(image->data(), image->data() + kWidth * kHeight);
        }
        EXPECT_EQ(pixels[0], pixels[1]) << std::hex << c.rgb << " alpha " << c.alpha << " clipped " << c.clipped;
    }
}

// Shaders of the same sources (each graphic's sprite shader, say) share one GL program; other
// sources, or a changed source, build their own.
TEST_F(RenderTest, ShadersOfTheSameSourcesShareOneProgram) {
    const uint64_t before = renderer_->programBuilds();
    auto first = rt::make<OrbGraphicsShader>();
    auto second = rt::make<OrbGraphicsShader>();
    ASSERT_TRUE(renderer_->compile(*first));
    ASSERT_TRUE(renderer_->compile(*second));
    EXPECT_EQ(renderer_->programBuilds(), before + 1);

    auto red = rt::make<Shader>("void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }",
                                "attribute vec4 openfl_Position;\nuniform mat4 openfl_Matrix;\n"
                                "void main() { gl_Position = openfl_Matrix * openfl_Position; }");
    ASSERT_TRUE(renderer_->compile(*red));
    EXPECT_EQ(renderer_->programBuilds(), before + 2);
    second->setGlFragmentSource(red->glFragmentSource() + "\n");
    ASSERT_TRUE(renderer_->compile(*second));
    EXPECT_EQ(renderer_->programBuilds(), before + 3);
    ASSERT_TRUE(renderer_->compile(*first));
    EXPECT_EQ(renderer_->programBuilds(), before + 3);

    // Each draws with its own parameter values through the shared program.
    const char* amountFragment = "uniform float amount;\nvoid main() { gl_FragColor = vec4(amount, 0.0, 0.0, 1.0); }";
    auto quarter = rt::make<Shader>(amountFragment, red->glVertexSource());
    auto full = rt::make<Shader>(amountFragment, red->glVertexSource());
    quarter->parameter("amount")->value = {0.25};
    full->parameter("amount")->value = {1.0};
    Graphics g;
    g.beginShaderFill(quarter);
    g.drawRect(0, 0, 32, 64);
    g.beginShaderFill(full);
    g.drawRect(32, 0, 32, 64);
    frame(kBlack, [&] { draw(g); });
    EXPECT_EQ(renderer_->programBuilds(), before + 4);
    EXPECT_TRUE(colorNear(pixel(16, 16), 0xFF400000));
    EXPECT_TRUE(colorNear(pixel(48, 16), 0xFFFF0000));
}

TEST_F(RenderTest, ClipLimitsDrawing) {
    Graphics g;
    g.beginFill(0xFFFFFF);
    g.drawRect(0, 0, 64, 64);
    const Rectangle clip{8, 16, 16, 8};
    Renderer::DrawState state;
    state.clip = &clip;
    state.transform.translate(1, 0);  // the clip is in stage pixels, not moved by the transform
    frame(kBlack, [&] { draw(g, state); });
    EXPECT_TRUE(colorNear(pixel(8, 16), 0xFFFFFFFF));
    EXPECT_TRUE(colorNear(pixel(23, 23), 0xFFFFFFFF));
    EXPECT_TRUE(colorNear(pixel(7, 16), kBlack));
    EXPECT_TRUE(colorNear(pixel(8, 15), kBlack));
    EXPECT_TRUE(colorNear(pixel(24, 20), kBlack));
    EXPECT_TRUE(colorNear(pixel(10, 24), kBlack));
}

// Frames of tinted-quad batches that grow and shrink, with a solid rectangle drawn between two
// batches of a frame: every draw call shares one vertex buffer, and each draws its own quads only
// (none left over from a larger batch before it).
TEST_F(RenderTest, TintedQuadBatchesOfChangingSizesDrawOnlyTheirOwnQuads) {
    struct Case {
        int before, after;  // quads drawn before and after the rectangle
        uint32_t color;
    };
    const Case cases[] = {{12, 2, 0xFFFF0000}, {3, 0, 0xFF00FF00}, {16, 16, 0xFF0000FF}, {1, 5, 0xFFFFFFFF},
                          {0, 9, 0xFFFF8000}};
    auto white = rt::make<BitmapData>(4, 4, true, 0xFFFFFFFF);
    // Quad i of a row sits at (4i, y).
    const auto row = [&](int count, double y, uint32_t color) {
        auto g = rt::make<Graphics>();
        std::vector<double> rects, transforms;
        for (int i = 0; i < count; ++i) {
            rects.insert(rects.end(), {0, 0, 4, 4});
            transforms.insert(transforms.end(), {1, 0, 0, 1, 4.0 * i, y});
        }
        const std::vector<uint32_t> colors(size_t(count), color);
        g->beginBitmapFill(white, nullptr, false, false);
        g->drawTintedQuads(rects, transforms, colors);
        return g;
    };
    Graphics rectangle;
    rectangle.beginFill(0x808080);
    rectangle.drawRect(0, 32, 64, 8);
    for (const Case& c : cases) {
        const auto before = row(c.before, 0, c.color), after = row(c.after, 48, c.color);
        frame(kBlack, [&] {
            draw(*before);
            draw(rectangle);
            draw(*after);
        });
        const auto frame = renderer_->readFrame();
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(frame->getPixel32(4 * i + 2, 2), i < c.before ? c.color : kBlack) << c.before << " " << i;
            EXPECT_EQ(frame->getPixel32(4 * i + 2, 50), i < c.after ? c.color : kBlack) << c.after << " " << i;
        }
        EXPECT_EQ(frame->getPixel32(30, 36), 0xFF808080u);
    }
}

// A batch of tinted quads larger than one submission goes to the driver in parts, with the
// pixels of one draw call: the same quads as plain bitmap quads (one call through the internal
// program) give the same bytes. Each quad covers 2×2 pixels and overlaps three neighbours drawn
// just before or after it, over semi-transparent texels, so a quad lost, repeated or drawn out of
// order at a part's edge changes a pixel.
TEST_F(RenderTest, TintedQuadsInPartsDrawAsOneCall) {
    constexpr uint32_t kQuads = 2 * Renderer::kQuadsPerSubmission + 100;
    constexpr int kColumns = kWidth - 1;
    auto palette = rt::make<BitmapData>(8, 1, true, 0);
    for (int x = 0; x < 8; ++x) palette->setPixel32(x, 0, uint32_t(0x30 + 0x18 * x) << 24 | uint32_t(x * 0x1F2B37));
    std::vector<double> rects, allRects, transforms;
    std::vector<int32_t> pick;
    for (int x = 0; x < 8; ++x) allRects.insert(allRects.end(), {double(x), 0, 1, 1});
    for (uint32_t i = 0; i < kQuads; ++i) {
        const int texel = int(i * 5 % 8), cell = int(i % (kColumns * (kHeight - 1)));
        rects.insert(rects.end(), {double(texel), 0, 1, 1});
        pick.push_back(texel);
        transforms.insert(transforms.end(), {2, 0, 0, 2, double(cell % kColumns), double(cell / kColumns)});
    }
    Graphics tinted, plain;
    tinted.beginBitmapFill(palette, nullptr, false, false);
    tinted.drawTintedQuads(rects, transforms, std::vector<uint32_t>(kQuads, 0xFFFFFFFF));
    plain.beginBitmapFill(palette, nullptr, false, false);
    plain.drawQuads(allRects, pick, transforms);

    frame(kBlack, [&] { draw(tinted); });
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 3);
    const auto parts = renderer_->readFrame();
    frame(kBlack, [&] { draw(plain); });
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 1);
    const auto whole = renderer_->readFrame();
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) differing += parts->getPixel32(x, y) != whole->getPixel32(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_NE(parts->getPixel32(kWidth / 2, kHeight / 2), kBlack);
}

// A bitmap under a neutral colour transform (the mouse cursor) goes through the tinted-quads
// program, joining a tinted batch of its texture, and gives the bytes of the general path. A red
// multiplier of 1 + 10^-12 takes the general path with the same arithmetic: it reaches the
// program as exactly 1.
TEST_F(RenderTest, UnchangedBitmapsDrawAsTheGeneralPathDoes) {
    auto bitmap = rt::make<BitmapData>(8, 8, true, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            bitmap->setPixel32(x, y, uint32_t(0x10 + 0x1D * ((x + 3 * y) % 9)) << 24 | uint32_t((x * 0x3B + y * 0x51) * 0x10101));
    auto background = rt::make<BitmapData>(4, 4, true, 0xFF204060);
    background->fillRect({2, 0, 2, 4}, 0xFFC08030);
    Renderer::DrawState stretched;
    stretched.transform.scale(kWidth / 4.0, kHeight / 4.0);
    stretched.color.greenMultiplier = 0.5;

    const Rectangle clip{10, 12, 30, 20};
    struct Case {
        const char* name;
        Matrix transform;
        bool smoothing;
        BlendMode blend;
        const Rectangle* clip;
    };
    Matrix turned;
    turned.scale(3, 2.5);
    turned.rotate(0.5);
    turned.translate(30.25, 4.5);
    const Case cases[] = {
        {"moved by fractions", {1, 0, 0, 1, 3.5, 2.25}, false, BlendMode::NORMAL, nullptr},
        {"scaled and turned", turned, false, BlendMode::NORMAL, nullptr},
        {"scaled, turned, smoothed", turned, true, BlendMode::NORMAL, nullptr},
        {"mirrored and added", {-4, 0, 0, 3, 60.75, 7}, true, BlendMode::ADD, nullptr},
        {"clipped", {5, 0, 0, 5, 4, 6}, false, BlendMode::NORMAL, &clip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renderer::DrawState unchanged;
        unchanged.transform = c.transform;
        unchanged.blend = c.blend;
        unchanged.clip = c.clip;
        Renderer::DrawState general = unchanged;
        general.color.redMultiplier = 1 + 1e-12;
        const auto drawn = [&](const Renderer::DrawState* state) {
            frame(kBlack, [&] {
                renderer_->drawBitmap(*background, stretched, false);
                if (state) renderer_->drawBitmap(*bitmap, *state, c.smoothing);
            });
            return renderer_->readFrame();
        };
        const auto differences = [](const BitmapData& a, const BitmapData& b) {
            int count = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) count += a.getPixel32(x, y) != b.getPixel32(x, y);
            return count;
        };
        const auto fast = drawn(&unchanged), reference = drawn(&general), without = drawn(nullptr);
        EXPECT_EQ(differences(*fast, *reference), 0);
        EXPECT_GT(differences(*fast, *without), 0);
    }

    // Tinted quads of the bitmap and the unchanged bitmap after them share one draw call; the
    // general path's bitmap is a draw of its own.
    Graphics quads;
    quads.beginBitmapFill(bitmap, nullptr, false, false);
    quads.drawTintedQuads(std::vector<double>{0, 0, 8, 8}, std::vector<double>{1, 0, 0, 1, 0, 0},
                          std::vector<uint32_t>{0xFF80FF80});
    Renderer::DrawState general;
    general.color.redMultiplier = 1 + 1e-12;
    for (const auto& [state, calls] : {std::pair{Renderer::DrawState{}, 1}, std::pair{general, 2}}) {
        frame(kBlack, [&] {
            draw(quads);
            renderer_->drawBitmap(*bitmap, state, false);
        });
        EXPECT_EQ(renderer_->drawCallsLastFrame(), calls);
    }
}

// Quads of a bitmap fill under a plain tint (a text's glyphs in its colour) go through the
// tinted-quads program, joining a tinted batch of their texture, and give the bytes of the
// general path, which a red multiplier just off its whole byte takes with the same arithmetic (it
// reaches the program as the same float). Tints with offsets, or with both a colour and a fade,
// stay on the general path.
TEST_F(RenderTest, PlainlyTintedBitmapQuadsDrawAsTheGeneralPathDoes) {
    auto bitmap = rt::make<BitmapData>(8, 8, true, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            bitmap->setPixel32(x, y, uint32_t(0x10 + 0x1D * ((x + 5 * y) % 9)) << 24 | uint32_t((x * 0x2B + y * 0x47) * 0x10101));
    auto background = rt::make<BitmapData>(4, 4, true, 0xFF204060);
    background->fillRect({0, 2, 4, 2}, 0xFFC08030);
    Renderer::DrawState stretched;
    stretched.transform.scale(kWidth / 4.0, kHeight / 4.0);
    Graphics quads;
    quads.beginBitmapFill(bitmap, nullptr, false, true);
    quads.drawQuads(std::vector<double>{0, 0, 8, 8, 2, 1, 5, 6}, {},
                    std::vector<double>{3, 0, 0, 2.5, 5.5, 3.25, -2, 0.5, 1, 2, 60.75, 10});
    const auto differences = [](const BitmapData& a, const BitmapData& b) {
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) count += a.getPixel32(x, y) != b.getPixel32(x, y);
        return count;
    };

    struct Case {
        const char* name;
        double red, green, blue, alpha;
    };
    const Case cases[] = {
        {"white", 1, 1, 1, 1},
        {"a text colour", 0x33 / 255.0, 0xCC / 255.0, 0, 1},
        {"faded white", 1, 1, 1, 0x80 / 255.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renderer::DrawState plain;
        plain.color.redMultiplier = c.red, plain.color.greenMultiplier = c.green;
        plain.color.blueMultiplier = c.blue, plain.color.alphaMultiplier = c.alpha;
        Renderer::DrawState general = plain;
        general.color.redMultiplier = std::nextafter(c.red, 0.0);
        ASSERT_EQ(float(general.color.redMultiplier), float(c.red));
        const auto drawn = [&](const Renderer::DrawState* state) {
            frame(kBlack, [&] {
                renderer_->drawBitmap(*background, stretched, false);
                if (state) draw(quads, *state);
            });
            return renderer_->readFrame();
        };
        const auto fast = drawn(&plain), reference = drawn(&general), without = drawn(nullptr);
        EXPECT_EQ(differences(*fast, *reference), 0);
        EXPECT_GT(differences(*fast, *without), 0);
    }

    Graphics tinted;
    tinted.beginBitmapFill(bitmap, nullptr, false, true);
    tinted.drawTintedQuads(std::vector<double>{0, 0, 8, 8}, std::vector<double>{1, 0, 0, 1, 0, 0},
                           std::vector<uint32_t>{0xFF80FF80});
    Renderer::DrawState offset, colouredAndFaded;
    offset.color.blueOffset = 16;
    colouredAndFaded.color.greenMultiplier = 0x80 / 255.0, colouredAndFaded.color.alphaMultiplier = 0x80 / 255.0;
    for (const auto& [state, calls] :
         {std::pair{Renderer::DrawState{}, 1}, std::pair{offset, 2}, std::pair{colouredAndFaded, 2}}) {
        frame(kBlack, [&] {
            draw(tinted);
            draw(quads, state);
        });
        EXPECT_EQ(renderer_->drawCallsLastFrame(), calls);
    }
}

// Small bitmaps drawn one pixel to one texel, or of one texel, come from a texture they share, so
// that draws of different bitmaps join one call; each gives the pixels that the general path draws
// from the bitmap's own texture, at its clamped edges too. A bitmap whose pixels change shows them
// in every later draw, in the frame of the change too.
TEST_F(RenderTest, SmallBitmapsSharingATextureDrawAsFromTheirOwn) {
    auto pattern = rt::make<BitmapData>(7, 5, true, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            pattern->setPixel32(x, y, uint32_t(0x20 + 0x1B * ((x + 4 * y) % 8)) << 24 | uint32_t((x * 0x35 + y * 0x4B) * 0x10101));
    auto texel = rt::make<BitmapData>(1, 1, true, 0xC0408020);
    auto background = rt::make<BitmapData>(4, 4, true, 0xFF204060);
    background->fillRect({0, 2, 4, 2}, 0xFFC08030);
    Renderer::DrawState stretched;
    stretched.transform.scale(kWidth / 4.0, kHeight / 4.0);
    stretched.color.greenMultiplier = 0.5;
    const auto differences = [](const BitmapData& a, const BitmapData& b) {
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) count += a.getPixel32(x, y) != b.getPixel32(x, y);
        return count;
    };
    const auto drawn = [&](const std::function<void()>& draw) {
        frame(kBlack, [&] {
            renderer_->drawBitmap(*background, stretched, false);
            draw();
        });
        return renderer_->readFrame();
    };

    Matrix turned;
    turned.scale(30, 9);
    turned.rotate(0.6);
    turned.translate(28.5, 2.25);
    struct Case {
        const char* name;
        rt::Ref<BitmapData> bitmap;
        std::vector<double> rect;
        Matrix transform;
        bool smooth;
    };
    const Case cases[] = {
        {"whole, at whole pixels", pattern, {0, 0, 7, 5}, {1, 0, 0, 1, 5, 7}, false},
        {"a corner's rect, moved by fractions", pattern, {4, 3, 3, 2}, {1, 0, 0, 1, 20.25, 3.75}, false},
        {"an inner rect, mirrored", pattern, {1, 1, 4, 3}, {-1, 0, 0, -1, 40.7, 30.2}, false},
        {"a texel stretched and turned", texel, {0, 0, 1, 1}, turned, false},
        {"a texel stretched and smoothed", texel, {0, 0, 1, 1}, {30, 0, 0, 12, 2.5, 40}, true},
        {"a texel stretched, its edges on pixel centres", texel, {0, 0, 1, 1}, {27, 0, 0, -13, 3.5, 60.5}, false},
        {"a row stretched down, its ends on pixel centres", pattern, {0, 4, 7, 1}, {1, 0, 0, 21, 40, 10.5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> unmoved{1, 0, 0, 1, 0, 0};
        Graphics quads, tinted;
        quads.beginBitmapFill(c.bitmap, nullptr, false, c.smooth);
        quads.drawQuads(c.rect, {}, unmoved);
        tinted.beginBitmapFill(c.bitmap, nullptr, false, c.smooth);
        tinted.drawTintedQuads(c.rect, unmoved, std::vector<uint32_t>{0xFFFFFFFF});
        Renderer::DrawState state;
        state.transform = c.transform;
        Renderer::DrawState general = state;
        general.color.redMultiplier = std::nextafter(1.0, 0.0);
        const auto reference = drawn([&] { draw(quads, general); });
        EXPECT_GT(differences(*reference, *drawn([] {})), 0);
        EXPECT_EQ(differences(*drawn([&] { draw(quads, state); }), *reference), 0);
        EXPECT_EQ(differences(*drawn([&] { draw(tinted, state); }), *reference), 0);
        if (c.rect[2] == c.bitmap->width() && c.rect[3] == c.bitmap->height()) {
            EXPECT_EQ(differences(*drawn([&] { renderer_->drawBitmap(*c.bitmap, state, c.smooth); }), *reference), 0);
        }
    }

    Renderer::DrawState first, second;
    first.transform.translate(5, 7);
    second.transform.translate(30, 30);
    const auto both = [&] {
        renderer_->drawBitmap(*pattern, first, false);
        renderer_->drawBitmap(*texel, second, false);
    };
    frame(kBlack, both);
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 1);

    pattern->setPixel32(0, 0, 0xFFFF0000);
    frame(kBlack, both);
    EXPECT_TRUE(colorNear(pixel(5, 7), 0xFFFF0000));
    frame(kBlack, [&] {
        renderer_->drawBitmap(*pattern, first, false);
        pattern->setPixel32(0, 0, 0xFF0000FF);
        renderer_->drawBitmap(*pattern, second, false);
    });
    EXPECT_TRUE(colorNear(pixel(5, 7), 0xFFFF0000));
    EXPECT_TRUE(colorNear(pixel(30, 30), 0xFF0000FF));
}

// Small bitmaps that outgrow the shared texture's first size are drawn from it once it has grown,
// each from its own texels; it holds no reference to them, and those that go away while it holds
// their pixels give their room to others.
TEST_F(RenderTest, SharedTextureGrowsAndLetsItsBitmapsGo) {
    std::vector<rt::Ref<BitmapData>> strips;
    std::vector<uint32_t> colors;
    const auto add = [&](size_t count) {
        for (size_t i = 0; i < count; ++i) {
            colors.push_back(0xFF000000u | uint32_t(strips.size() * 0x0A0B0C + colors.size() * 0x30 + 0x102030));
            strips.push_back(rt::make<BitmapData>(64, 40, true, colors.back()));
            strips.back()->setPixel32(63, 39, 0xFFFFFFFF);
        }
    };
    // Every strip, then strip `last` again on top.
    const auto drawAll = [&](size_t last) {
        frame(kBlack, [&] {
            for (const rt::Ref<BitmapData>& strip : strips) renderer_->drawBitmap(*strip, {}, false);
            renderer_->drawBitmap(*strips[last], {}, false);
        });
    };
    const auto expectEachDrawnInOneCall = [&] {
        // The pack doubles once a frame until all fit.
        for (int settling = 0; settling < 6; ++settling) drawAll(0);
        EXPECT_EQ(renderer_->drawCallsLastFrame(), 1);
        for (size_t i = 0; i < strips.size(); ++i) {
            SCOPED_TRACE(i);
            drawAll(i);
            EXPECT_TRUE(colorNear(pixel(0, 0), colors[i]));
            EXPECT_TRUE(colorNear(pixel(63, 39), 0xFFFFFFFF));
            EXPECT_TRUE(colorNear(pixel(62, 38), colors[i]));
        }
    };
    // 24 strips of 66 by 42 texels with their borders: 3 fit the first size, all of them the fourth.
    add(24);
    expectEachDrawnInOneCall();
    for (const rt::Ref<BitmapData>& strip : strips) EXPECT_EQ(strip->refCount(), 1);

    strips.erase(strips.begin(), strips.begin() + 12);
    colors.erase(colors.begin(), colors.begin() + 12);
    add(12);
    expectEachDrawnInOneCall();
}

// A bitmap's texture is uploaded on first draw and again only after its pixels change.
TEST_F(RenderTest, TextureUploadsOnlyAfterPixelChanges) {
    auto bitmap = rt::make<BitmapData>(4, 4, true, 0xFF00FF00);
    auto drawFrame = [&] { frame(kBlack, [&] { renderer_->drawBitmap(*bitmap, {}, false); }); };

    drawFrame();
    drawFrame();
    EXPECT_EQ(renderer_->textureUploads(), 1u);
    EXPECT_TRUE(colorNear(pixel(1, 1), 0xFF00FF00));

    bitmap->setPixel32(1, 1, 0xFFFF0000);
    drawFrame();
    EXPECT_EQ(renderer_->textureUploads(), 2u);
    EXPECT_TRUE(colorNear(pixel(1, 1), 0xFFFF0000));

    bitmap->lock();
    bitmap->fillRect({0, 0, 2, 2}, 0xFF0000FF);
    bitmap->setPixel32(3, 3, 0xFFFFFFFF);
    bitmap->unlock();
    drawFrame();
    drawFrame();
    EXPECT_EQ(renderer_->textureUploads(), 3u);
    EXPECT_TRUE(colorNear(pixel(1, 1), 0xFF0000FF));
    EXPECT_TRUE(colorNear(pixel(3, 3), 0xFFFFFFFF));

    bitmap->dispose();
    drawFrame();
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 0);
}

// A bitmap kept on the GPU alone draws from its texture; each kind of reader gets its pixels back.
TEST_F(RenderTest, BitmapsOnTheGpuOnlyReadTheirPixelsBack) {
    const auto source = [] {
        auto bitmap = rt::make<BitmapData>(4, 2, true, 0xFF00FF00);
        bitmap->setPixel32(3, 1, 0x80FF0000);
        return bitmap;
    };
    struct Reader {
        const char* name;
        std::function<uint32_t(BitmapData&)> pixelAt31;
    };
    const Reader readers[] = {
        {"getPixel32", [](BitmapData& b) { return b.getPixel32(3, 1); }},
        {"copyPixels from it",
         [](BitmapData& b) {
             auto copy = rt::make<BitmapData>(4, 2, true, 0);
             copy->copyPixels(b, b.rect(), {0, 0});
             return copy->getPixel32(3, 1);
         }},
        {"drawn onto another",
         [](BitmapData& b) {
             auto onto = rt::make<BitmapData>(4, 2, true, 0);
             onto->draw(b, Matrix{});
             return onto->getPixel32(3, 1);
         }},
        {"clone", [](BitmapData& b) { return b.clone()->getPixel32(3, 1); }},
        {"changed, then read",
         [](BitmapData& b) {
             b.setPixel32(0, 0, 0xFF0000FF);
             return b.getPixel32(0, 0) == 0xFF0000FF ? b.getPixel32(3, 1) : 0;
         }},
        {"pixel bytes",
         [](BitmapData& b) {
             std::vector<uint8_t> bytes;
             b.getPixels({3, 1, 1, 1}, bytes);
             return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
         }},
    };
    for (const Reader& reader : readers) {
        const rt::Ref<BitmapData> bitmap = source();
        ASSERT_TRUE(bitmap->moveToGpu()) << reader.name;
        EXPECT_TRUE(bitmap->onGpuOnly()) << reader.name;
        EXPECT_TRUE(colorNear(reader.pixelAt31(*bitmap), 0x80FF0000)) << reader.name;
        EXPECT_FALSE(bitmap->onGpuOnly()) << reader.name;
    }

    // Drawn from the texture without reading it back.
    const rt::Ref<BitmapData> drawn = source();
    ASSERT_TRUE(drawn->moveToGpu());
    frame(kBlack, [&] { renderer_->drawBitmap(*drawn, {}, false); });
    EXPECT_TRUE(colorNear(pixel(1, 1), 0xFF00FF00));
    EXPECT_TRUE(drawn->onGpuOnly());
    // The renderer going away gives the pixels back first.
    renderer_.reset();
    EXPECT_FALSE(drawn->onGpuOnly());
    EXPECT_TRUE(colorNear(drawn->getPixel32(3, 1), 0x80FF0000));
    // Without a GL renderer the pixels stay in memory.
    EXPECT_FALSE(drawn->moveToGpu());
    EXPECT_FALSE(drawn->onGpuOnly());
}

// A PNG decoded on first use is decoded as the renderer first draws it, and as it moves to the GPU.
TEST_F(RenderTest, PngDecodedOnUseDrawsItsPixels) {
    BitmapData source(4, 4, true, 0xFF00FF00);
    const std::string path = ::testing::TempDir() + "drawn-on-use.png";
    ASSERT_TRUE(source.savePng(path));
    const rt::Ref<BitmapData> drawn = BitmapData::fromFileDecodedOnUse(path);
    const rt::Ref<BitmapData> moved = BitmapData::fromFileDecodedOnUse(path);
    std::remove(path.c_str());
    ASSERT_TRUE(drawn && moved);
    frame(kBlack, [&] { renderer_->drawBitmap(*drawn, {}, false); });
    EXPECT_TRUE(colorNear(pixel(1, 1), 0xFF00FF00));
    EXPECT_FALSE(drawn->decodePending());
    ASSERT_TRUE(moved->moveToGpu());
    EXPECT_FALSE(moved->decodePending());
    EXPECT_TRUE(colorNear(moved->getPixel32(3, 3), 0xFF00FF00));
}

// A one-pixel bitmap drawn large, translucent, turned and offset reads its one texel the same way
// whether it is smoothed or repeated: every drawn pixel is the texel over the background.
TEST_F(RenderTest, OnePixelBitmapsDrawTheirTexelUnderEveryFilterAndWrap) {
    auto texel = rt::make<BitmapData>(1, 1, true, 0x80C04020);
    Matrix turned;
    turned.scale(40, 30);
    turned.rotate(0.3);
    turned.translate(20, 5);
    std::vector<uint32_t> first;
    for (const bool smooth : {false, true})
        for (const bool repeat : {false, true}) {
            SCOPED_TRACE(testing::Message() << "smooth " << smooth << ", repeat " << repeat);
            Matrix toBitmap;
            toBitmap.scale(0.37, 0.37);
            toBitmap.translate(-0.4, 0.6);
            Graphics g;
            g.beginBitmapFill(texel, &toBitmap, repeat, smooth);
            g.drawRect(0, 0, 1, 1);
            Renderer::DrawState state;
            state.transform = turned;
            frame(0xFF102030, [&] { draw(g, state); });
            std::vector<uint32_t> pixels;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) pixels.push_back(pixel(x, y));
            EXPECT_TRUE(colorNear(pixels[size_t(12) * kWidth + 40], 0xFF683028));
            if (first.empty()) first = pixels;
            EXPECT_EQ(pixels, first);
        }
}

// With a binary folder, a program is stored when first linked and a later build of the same
// sources (another renderer's, as in a later run) loads it, drawing the same pixels. A file the
// driver does not take, or that holds no binary of those sources (spoilt, cut short), is passed
// over: the program is compiled and stored in the key's other place, which later builds load.
TEST_F(RenderTest, StoredProgramBinariesDrawAsCompiledOnes) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(::testing::TempDir()) / "RenderTestStoredPrograms";
    fs::remove_all(folder);
    ShaderProgram::setBinaryFolder(folder.string());
    const char* fragment = "uniform float amount;\nvoid main() { gl_FragColor = vec4(amount, 0.5, 0.0, 1.0); }";
    const char* vertex = "attribute vec4 openfl_Position;\nuniform mat4 openfl_Matrix;\n"
                         "void main() { gl_Position = openfl_Matrix * openfl_Position; }";
    const auto drawn = [&] {
        renderer_ = std::make_unique<Renderer>();
        auto shader = rt::make<Shader>(fragment, vertex);
        shader->parameter("amount")->value = {0.25};
        Graphics g;
        g.beginShaderFill(shader);
        g.drawRect(0, 0, 64, 64);
        frame(kBlack, [&] { draw(g); });
        return pixel(16, 16);
    };
    const auto files = [&] {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    };
    // Draws again with every stored file dated back: the program is loaded, no file written.
    const auto drawnFromStore = [&] {
        const auto stamp = fs::file_time_type::clock::now() - std::chrono::hours(1);
        for (const fs::path& file : files()) fs::last_write_time(file, stamp);
        const uint32_t pixel = drawn();
        for (const fs::path& file : files()) EXPECT_EQ(fs::last_write_time(file), stamp) << file;
        return pixel;
    };

    const uint32_t compiled = drawn();
    EXPECT_TRUE(colorNear(compiled, 0xFF408000));
    ASSERT_EQ(files().size(), 1u);
    const fs::path first = files()[0];
    std::string good(fs::file_size(first), '\0');
    std::ifstream(first, std::ios::binary).read(good.data(), std::streamsize(good.size()));
    EXPECT_EQ(drawnFromStore(), compiled);

    std::string refused = good;  // the key intact, the binary's end changed
    for (size_t i = refused.size() - 64; i < refused.size(); ++i) refused[i] = char(~refused[i]);
    for (const std::string& bytes : {refused, std::string(), good.substr(0, good.size() / 2),
                                     std::string(good.size(), '\x7f')}) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(first, std::ios::binary) << bytes;
        EXPECT_EQ(drawn(), compiled);
        const auto stored = files();
        ASSERT_EQ(stored.size(), 2u);
        EXPECT_EQ(stored[0], first);
        EXPECT_EQ(fs::file_size(stored[1]), good.size());
        EXPECT_EQ(drawnFromStore(), compiled);
    }
    ShaderProgram::setBinaryFolder("");
    fs::remove_all(folder);
}

TEST_F(RenderTest, ShaderBuildErrorComesBackAsText) {
    auto shader = rt::make<GraphicsShader>("void main() { gl_FragColor = undeclared; }");
    EXPECT_FALSE(renderer_->compile(*shader));
    EXPECT_NE(shader->lastError().find("fragment"), std::string::npos) << shader->lastError();

    Graphics g;
    g.beginShaderFill(shader);
    g.drawRect(0, 0, 64, 64);
    frame(kBlack, [&] { draw(g); });
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 0);

    shader->setGlFragmentSource("void main() { gl_FragColor = vec4(1.0); }");
    EXPECT_TRUE(renderer_->compile(*shader)) << shader->lastError();
    EXPECT_EQ(shader->lastError(), "");
}

TEST_F(RenderTest, SavesFrameAsPng) {
    Graphics g;
    g.beginFill(0x3366CC);
    g.drawRect(0, 0, 64, 32);
    frame(kBlack, [&] { draw(g); });
    const std::string path = ::testing::TempDir() + "frame.png";
    ASSERT_TRUE(renderer_->savePng(path));
    auto loaded = BitmapData::fromFile(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), kWidth);
    EXPECT_TRUE(colorNear(loaded->getPixel32(5, 5), 0xFF3366CC));
    EXPECT_TRUE(colorNear(loaded->getPixel32(5, 40), kBlack));
    std::remove(path.c_str());
}
