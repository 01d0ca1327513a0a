// The atlas filters run as GL passes by the filter renderer, read back and compared with the
// filters' formulas computed on the CPU, pixel by pixel.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "../hscript/InterpFixture.h"
#include "../platform/GlFixture.h"
#include "orbanimate/display/OrbAnimateFilterRenderer.h"
#include "orbanimate/filters/BevelFilter.h"
#include "orbanimate/filters/GradientBevelFilter.h"
#include "orbanimate/filters/GradientGlowFilter.h"
#include "platform/display/Graphics.h"
#include "platform/geom/RectangleObject.h"
#include "runtime/ClassInfo.h"
#include "runtime/Record.h"

namespace {

using Rgba = std::array<double, 4>;  // premultiplied, 0..1

// The 6×6 test square at (5, 5) leaves a clear margin of five pixels on each side, enough room for
// the offsets of 2 used below to stay within the image.
constexpr int kSize = 16;

rt::Ref<rt::Array> list(std::initializer_list<double> values) {
    auto array = rt::make<rt::Array>();
    for (double v : values) array->push(rt::Value(v));
    return array;
}

// For example, 0x80FF0000 has alpha 128 / 255, about 0.502, and its red comes out as 0.502 too.
Rgba premultiplied(uint32_t argb) {
    const double a = ((argb >> 24) & 0xFF) / 255.0;
    return {((argb >> 16) & 0xFF) / 255.0 * a, ((argb >> 8) & 0xFF) / 255.0 * a, (argb & 0xFF) / 255.0 * a, a};
}

// Reads the bitmap's own words, which already hold premultiplied colour, so nothing is multiplied
// here. Values from getPixel32 are straight colour and go through premultiplied() instead. There
// is no range check: x and y must lie inside the bitmap.
Rgba stored(const platform::BitmapData& bitmap, int x, int y) {
    const uint32_t p = bitmap.data()[y * bitmap.width() + x];
    return {((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0, (p >> 24) / 255.0};
}

// Neither operator clamps, so a reference formula may run past 1; expectFiltered clamps before
// comparing.
Rgba operator+(const Rgba& l, const Rgba& r) { return {l[0] + r[0], l[1] + r[1], l[2] + r[2], l[3] + r[3]}; }
Rgba operator*(const Rgba& l, double k) { return {l[0] * k, l[1] * k, l[2] * k, l[3] * k}; }

// Holds the source image, the three bitmaps a filter run works with and the renderer, and compares
// what the GL passes leave in the target with a formula given as a function of the pixel.
class AtlasFilterTest : public GlFixture {
protected:
    // A red square of 6 × 6 pixels at (5, 5), half transparent on its top row.
    void SetUp() override {
        GlFixture::SetUp();
        source = rt::make<platform::BitmapData>(kSize, kSize, true, 0);
        source->fillRect({5, 5, 6, 6}, 0xFFFF0000);
        // The row is overwritten, not blended, so its alpha is 128 / 255 while the five rows below
        // stay opaque. That gives the formulas partial alpha to agree on as well as 0 and 1.
        source->fillRect({5, 5, 6, 1}, 0x80FF0000);
        for (auto* bitmap : {&target, &scratch, &preserved})
            *bitmap = rt::make<platform::BitmapData>(kSize, kSize, true, 0);
    }

    // Reads beyond the image count as transparent, because the reference formulas look up to two
    // pixels past the edge.
    Rgba src(int x, int y) const {
        return x < 0 || y < 0 || x >= kSize || y >= kSize ? Rgba{} : premultiplied(source->getPixel32(x, y));
    }
    double alpha(int x, int y) const { return src(x, y)[3]; }

    // Runs the filters and compares every pixel with the reference, channel by channel.
    void expectFiltered(rt::Array& filters, const std::function<Rgba(int, int)>& reference, const std::string& what) {
        // The rectangle starts at (0, 0), so the source is not moved and source and target pixels
        // correspond one to one.
        renderer.applyFilter(*source, *target, *scratch, *preserved, &filters, {0, 0, kSize, kSize});
        int wrong = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const Rgba want = reference(x, y), got = stored(*target, x, y);
                // A channel may be off by 3 of 255, which allows for 8-bit rounding between
                // passes. The counter stands after the && and so moves only on a mismatch: the
                // first three are reported in detail and the rest show only in the total.
                for (int c = 0; c < 4; ++c)
                    if (std::abs(std::clamp(want[c], 0.0, 1.0) - got[c]) > 3 / 255.0 && wrong++ < 3)
                        ADD_FAILURE() << what << " at (" << x << ", " << y << ") channel " << c << ": "
                                      << got[c] * 255 << " instead of " << std::clamp(want[c], 0.0, 1.0) * 255;
            }
        EXPECT_EQ(wrong, 0) << what;
    }

    rt::Ref<OrbAnimateFilterRenderer> rendererRef = rt::make<OrbAnimateFilterRenderer>();
    // Members are initialized in the order they are declared, so the reference has to stay below
    // the pointer it is taken from.
    OrbAnimateFilterRenderer& renderer = *rendererRef;
    rt::Ref<platform::BitmapData> source, target, scratch, preserved;
};

// Gradient table entry j premultiplied, as the gradient bitmap holds it.
Rgba entry(const GradientFilter& filter, double x) {
    // The 0.001 keeps a product that should be whole from falling one entry short: 128 / 255 × 255
    // may come out just under 128. The upper limit of 254 means that an alpha of 1 reads entry
    // 254, not 255.
    const int j = std::clamp(int(std::floor(x * 255 + 0.001)), 0, 254);
    return premultiplied(filter.colorTable()[size_t(j)]);
}

}  // namespace

TEST(AtlasFilterSettings, GradientTableFollowsTheStops) {
    // At index 127 of 255 in the second case, alpha and blue have risen to 127 and red has dropped
    // to 128, giving 0x7F80007F. The last three cases end at stop 200: beyond it the colour stays
    // green while alpha climbs from 127.5 towards 255 by about 2.3 an entry, so 201 gives 129
    // (0x81) and 254 gives 252 (0xFC), fractions being cut off.
    struct Case {
        std::initializer_list<double> colors, alphas, ratios;
        int index;
        uint32_t expected;
    } cases[] = {
        {{0xFF0000, 0x0000FF}, {0, 1}, {0, 255}, 0, 0x00FF0000},
        {{0xFF0000, 0x0000FF}, {0, 1}, {0, 255}, 127, 0x7F80007F},
        {{0xFF0000, 0x0000FF}, {0, 1}, {0, 255}, 128, 0x807F0080},
        {{0xFF0000, 0x0000FF}, {1, 0}, {0, 255}, 127, 0x8080007F},
        {{0xFFFFFF, 0x000000}, {1, 1}, {64, 255}, 64, 0xFFFFFFFF},
        {{0xFFFFFF, 0x000000}, {1, 1}, {64, 255}, 254, 0xFF010101},
        {{0xFF0000, 0x00FF00}, {0.5, 0.5}, {0, 200}, 200, 0x7F00FF00},
        {{0xFF0000, 0x00FF00}, {0.5, 0.5}, {0, 200}, 201, 0x8100FF00},
        {{0xFF0000, 0x00FF00}, {0.5, 0.5}, {0, 200}, 254, 0xFC00FF00},
    };
    for (const Case& c : cases) {
        GradientGlowFilter filter(4, 45, list(c.colors), list(c.alphas), list(c.ratios));
        EXPECT_EQ(filter.colorTable()[size_t(c.index)], c.expected) << c.index;
    }
    // The same list object changed in place keeps the table; a new list rebuilds it.
    auto colors = list({0xFF0000, 0x0000FF});
    GradientBevelFilter bevel(4, 45, colors, list({1, 1}), list({0, 255}));
    // Changes the stored value behind the filter's back. Since set_colors compares the list by
    // identity, passing the same object again leaves entry 0 red; script code has to hand over a
    // new list to see a change.
    colors->items[0] = rt::Value(0x00FF00);
    bevel.set_colors(colors);
    EXPECT_EQ(bevel.colorTable()[0], 0xFFFF0000u);
    bevel.set_colors(list({0x00FF00, 0x0000FF}));
    EXPECT_EQ(bevel.colorTable()[0], 0xFF00FF00u);
    EXPECT_TRUE(bevel.renderDirty);
}

TEST(AtlasFilterSettings, OffsetsExtensionsAndPassCounts) {
    BevelFilter bevel;
    EXPECT_EQ(bevel.numShaderPasses, 5);
    // A distance of 4 at 45 degrees is 2.83 on each axis, cut to 2.
    EXPECT_EQ(bevel.offsetX(), 2);
    EXPECT_EQ(bevel.leftExtension + bevel.topExtension, 0);
    bevel.set_type("outer");
    // A bevel reads the image both ahead and behind, so its margins are equal on opposite sides,
    // unlike those of the glow below.
    EXPECT_EQ(bevel.leftExtension, 6);
    EXPECT_EQ(bevel.bottomExtension, 6);
    bevel.set_quality(3);
    EXPECT_EQ(bevel.numShaderPasses, 5);  // until the geometry changes
    bevel.set_blurX(10);
    // Changing the blur recounts the passes with the quality of 3 set earlier, so the count goes
    // from 5 to 14 in one go.
    EXPECT_EQ(bevel.numShaderPasses, 9 + 4 + 1);
    bevel.set_angle(180);
    EXPECT_EQ(bevel.offsetX(), -4);
    // The sine of 180 degrees is not exactly 0 in floating point; the offset still has to come out
    // as a whole 0.
    EXPECT_EQ(bevel.offsetY(), 0);
    // The flag is cleared by hand so that the next lines show that setting the same angle again
    // does not ask for a new render.
    bevel.renderDirty = false;
    bevel.set_angle(180);
    EXPECT_FALSE(bevel.renderDirty);

    GradientGlowFilter glow(4, 45, list({0}), list({1}), list({0}));
    EXPECT_EQ(glow.numShaderPasses, 6);
    // The margin is 4 all round, and the offset of 2 is added only on the sides it points to,
    // right and bottom. At 180 degrees the offset is 4 to the left, so the left margin becomes 8
    // and the right one falls back to 4.
    EXPECT_EQ(glow.topExtension, 4);
    EXPECT_EQ(glow.bottomExtension, 6);
    EXPECT_EQ(glow.leftExtension, 4);
    EXPECT_EQ(glow.rightExtension, 6);
    glow.set_angle(180);
    EXPECT_EQ(glow.leftExtension, 8);
    EXPECT_EQ(glow.rightExtension, 4);

    GradientBevelFilter inner(4, 45, list({0}), list({1}), list({0}));
    EXPECT_EQ(inner.leftExtension + inner.topExtension + inner.rightExtension, 0);
    inner.set_type("full");
    EXPECT_EQ(inner.leftExtension, 6);
    EXPECT_EQ(inner.bottomExtension, 6);
    auto copy = inner.clone();
    // The cast is needed because clone() returns a more general filter type.
    EXPECT_EQ(static_cast<GradientBevelFilter&>(*copy).colors(), inner.colors());
}

// Without blur the bevel compares the object's own alpha one offset behind and ahead.
TEST_F(AtlasFilterTest, BevelMatchesItsFormulaForEveryTypeAndKnockout) {
    const Rgba highlight = {0, 1, 0, 0.75}, shadow = {0, 0, 1, 1};
    for (const char* type : {"inner", "outer", "full"})
        for (bool knockout : {false, true}) {
            auto filters = rt::make<rt::Array>();
            // Distance 2 at angle 0 is an offset of (2, 0), which is why the formula reads alpha
            // at x + 2 and x - 2. Both blurs are 0 and the strength is 1.5.
            auto bevel = rt::make<BevelFilter>(2, 0, 0x00FF00, 0.75, 0x0000FF, 1, 0, 0, 1.5, 1, type, knockout);
            filters->push(rt::Value(bevel));
            // Copied into a string so that the comparisons in the formula compare text, not
            // pointers.
            const std::string mode = type;
            expectFiltered(*filters, [&](int x, int y) {
                // On row 8, x 5 reads 1.5 ahead and 0 behind, which clamps to full highlight; x 10
                // reads the reverse and is full shadow. At x 7 both sides are 1.5 and cancel, so
                // the middle stays flat.
                const double h = alpha(x + 2, y) * 1.5, s = alpha(x - 2, y) * 1.5;
                const Rgba bevelColor = shadow * std::clamp(s - h, 0.0, 1.0) + highlight * std::clamp(h - s, 0.0, 1.0);
                const Rgba o = src(x, y);
                // "inner" weighs the bevel by the object's alpha and keeps that alpha, so nothing
                // shows outside. "outer" weighs it by what the object leaves free, and "full" adds
                // it everywhere. Knockout drops the object's own colour in each case.
                if (mode == "inner")
                    return knockout ? bevelColor * o[3]
                                    : Rgba{o[0] * (1 - bevelColor[3]) + bevelColor[0] * o[3],
                                           o[1] * (1 - bevelColor[3]) + bevelColor[1] * o[3],
                                           o[2] * (1 - bevelColor[3]) + bevelColor[2] * o[3], o[3]};
                if (mode == "outer") return knockout ? bevelColor * (1 - o[3]) : o + bevelColor * (1 - o[3]);
                return knockout ? bevelColor : o + bevelColor;
            }, mode + (knockout ? " knockout" : ""));
            // Applying the filter clears its request for a new render.
            EXPECT_FALSE(bevel->renderDirty);
        }
}

// The gradient glow colours the alpha through its table and lays it, moved, against the object.
TEST_F(AtlasFilterTest, GradientGlowMatchesItsFormula) {
    for (const char* type : {"inner", "outer", "full"})
        for (bool knockout : {false, true}) {
            // Distance 2 at angle 90 moves the glow straight down, so the formula reads alpha two
            // rows above. The first stop has alpha 0.25, not 0, so even places where that alpha is
            // 0 receive a quarter-strength yellow.
            auto glow = rt::make<GradientGlowFilter>(2, 90, list({0xFFFF00, 0x0000FF}), list({0.25, 1}),
                                                     list({0, 255}), 0, 0, 1, 1, std::string(type), knockout);
            auto filters = rt::make<rt::Array>();
            filters->push(rt::Value(glow));
            const std::string mode = type;
            expectFiltered(*filters, [&](int x, int y) {
                const Rgba g = entry(*glow, alpha(x, y - 2)), o = src(x, y);
                if (mode == "inner")
                    return knockout ? g * o[3]
                                    : Rgba{o[0] * (1 - g[3]) + g[0] * o[3], o[1] * (1 - g[3]) + g[1] * o[3],
                                           o[2] * (1 - g[3]) + g[2] * o[3], o[3]};
                if (mode == "outer") return knockout ? g * (1 - o[3]) : o + g * (1 - o[3]);
                // "full" lays the glow over the object instead of beside it, so the alphas can add
                // up to more than 1 and are capped.
                return knockout ? g : Rgba{o[0] * (1 - g[3]) + g[0], o[1] * (1 - g[3]) + g[1],
                                           o[2] * (1 - g[3]) + g[2], std::min(1.0, o[3] + g[3])};
            }, mode + (knockout ? " knockout" : ""));
        }
}

// Rising edges read the table's upper half, falling edges its lower half, flat areas its middle
// twice; a gradient glow run before it on the same image keeps its own table.
TEST_F(AtlasFilterTest, GradientBevelMatchesItsFormula) {
    // The reference below reads the source's own alpha, so this filter must leave the image as it
    // was. It is here to put a different gradient table in use just before the bevel needs its
    // own.
    auto glow = rt::make<GradientGlowFilter>(0, 0, list({0x000000}), list({0}), list({0}), 0, 0, 1, 1,
                                             std::string("outer"), false);
    auto bevel = rt::make<GradientBevelFilter>(2, 0, list({0xFF0000, 0x00FF00, 0x0000FF}), list({1, 0.2, 1}),
                                               list({0, 128, 255}), 0, 0, 2, 1, std::string("full"), true);
    auto filters = rt::make<rt::Array>();
    filters->push(rt::Value(glow));
    filters->push(rt::Value(bevel));
    const double middle = 128.0 / 255;
    expectFiltered(*filters, [&](int x, int y) {
        const double h = alpha(x + 2, y) * 2, l = alpha(x - 2, y) * 2;
        // Flat areas give entry 128 twice: green at alpha 0.2, summing to 0.4. At the left edge h
        // - l clamps to 1, so the second term moves up to the blue end of the table; at the right
        // edge l - h does, and the first term drops to entry 0, red.
        return entry(*bevel, (1 - std::clamp(l - h, 0.0, 1.0)) * middle) +
               entry(*bevel, middle + std::clamp(h - l, 0.0, 1.0) * middle);
    }, "gradient bevel");
}

// With blur the effect reaches beyond the object, fading with the distance.
TEST_F(AtlasFilterTest, BlurredGradientGlowSpreadsAroundTheObject) {
    auto filters = rt::make<rt::Array>();
    filters->push(rt::Value(rt::make<GradientGlowFilter>(0, 0, list({0x00FF00, 0x00FF00}), list({0, 1}),
                                                         list({0, 255}), 4, 4, 1, 1, std::string("outer"), true)));
    renderer.applyFilter(*source, *target, *scratch, *preserved, filters.get(), {0, 0, kSize, kSize});
    // The square begins at column 5, so these samples lie one and four pixels to its left.
    const double near = stored(*target, 4, 8)[3], far = stored(*target, 1, 8)[3];
    EXPECT_GT(near, 0.1);
    EXPECT_LT(far, near);
    EXPECT_EQ(stored(*target, 8, 8)[3], 0);  // knocked out inside the object
    EXPECT_GT(stored(*target, 4, 8)[1], 0);  // green
}

// The mask multiplies every pixel by the mask's alpha at the pixel moved by the mask position;
// outside the mask the result is transparent. The caller's filter list is left as it was.
TEST_F(AtlasFilterTest, MaskClipsByTheMaskAlpha) {
    // With an opaque grey source, the alpha that comes out is the mask's alone.
    source->fillRect(source->rect(), 0xFF808080);
    auto mask = rt::make<platform::BitmapData>(kSize, kSize, true, 0);
    mask->fillRect({8, 0, 8, kSize}, 0xFFFFFFFF);
    // The mask is now clear in columns 0 to 7, opaque in 8 to 11 and at alpha 0x40 in 12 to 15.
    mask->fillRect({12, 0, 4, kSize}, 0x40FFFFFF);
    // The mask position is a fraction of the image, so 0.5 is 8 pixels: x 1 reads mask column 9
    // (opaque), x 5 reads 13 (0x40), and x 9 reads 17, which is past the mask and gives 0.
    struct Case {
        double maskX;
        int x;
        double alpha;
    } cases[] = {{0, 3, 0}, {0, 9, 1}, {0, 13, 0x40 / 255.0}, {0.5, 1, 1}, {0.5, 5, 0x40 / 255.0}, {0.5, 9, 0}};
    auto filters = rt::make<rt::Array>();
    for (const Case& c : cases) {
        // A null list and an empty one both mean no filters, and the cases pass through both.
        renderer.applyFilter(*source, *target, *scratch, *preserved, c.maskX == 0 ? nullptr : filters.get(),
                             {0, 0, kSize, kSize}, mask.get(), {c.maskX, 0});
        const Rgba got = stored(*target, c.x, 8);
        EXPECT_NEAR(got[3], c.alpha, 2 / 255.0) << c.maskX << " " << c.x;
        // The target is premultiplied, so grey 128 is scaled by the same alpha.
        EXPECT_NEAR(got[0], c.alpha * 128 / 255, 2 / 255.0) << c.maskX << " " << c.x;
    }
    EXPECT_EQ(filters->length(), 0);
}

// The source lands at the rectangle's extensions; an empty list still reads the result back.
// Scripts call it by name.
TEST_F(AtlasFilterTest, SourceIsPlacedByTheExtensionsAndReadBack) {
    // A corner at (-3, -2) makes room of three pixels on the left and two above, so source pixel
    // (5, 7) lands at (8, 9). Target pixel (5, 7) then shows source (2, 5), which is left of the
    // square and clear.
    const rt::Value args[] = {rt::Value(source), rt::Value(target), rt::Value(scratch), rt::Value(preserved),
                              rt::Value(rt::make<rt::Array>()),
                              rt::Value(rt::make<platform::RectangleObject>(-3, -2, kSize, kSize))};
    rt::callMethod(rt::Value(rendererRef), "applyFilter", args);
    EXPECT_TRUE(colorNear(target->getPixel32(5 + 3, 7 + 2), 0xFFFF0000));
    EXPECT_EQ(target->getPixel32(5, 7), 0u);
}

TEST_F(AtlasFilterTest, DrawingBecomesABitmapOfItsBounds) {
    platform::Graphics empty;
    // A drawing without content has no bounds to make a bitmap from, so callers have to expect
    // null.
    EXPECT_EQ(renderer.graphicstoBitmapData(empty), nullptr);
    platform::Graphics drawing;
    drawing.beginFill(0x3366CC);
    // A width of 10.2 needs 11 columns. The drawing's corner (5, 7) becomes pixel (0, 0), and
    // column 9 is the last one fully covered.
    drawing.drawRect(5, 7, 10.2, 3);
    drawing.endFill();
    auto bitmap = renderer.graphicstoBitmapData(drawing);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width(), 11);
    EXPECT_EQ(bitmap->height(), 3);
    EXPECT_TRUE(colorNear(bitmap->getPixel32(0, 0), 0xFF3366CC));
    EXPECT_TRUE(colorNear(bitmap->getPixel32(9, 2), 0xFF3366CC));
}

// A script readies a renderer state of its own to draw into a bitmap at a rectangle's corner,
// rounded away from zero.
TEST(AtlasFilterRenderer, SetRendererFromAScript) {
    struct Case {
        double x, y;
        const char* shown;  // tx ty alpha smoothing blend
    };
    // The translation is the corner negated, then rounded away from zero: -2.5 becomes 3, 0.1
    // becomes -1 and -0.5 becomes 1. A corner at 0 stays 0.
    const Case cases[] = {{-2.5, 2.5, "3 -3 1 true 10"}, {0, 0.1, "0 -1 1 true 10"}, {4, -0.5, "-4 1 1 true 10"}};
    for (const Case& c : cases) {
        auto in = rt::make<hscript_test::Interp>();
        in->setVar("renderer", rt::Value(rt::make<OrbAnimateFilterRenderer>()));
        in->setVar("rect", rt::Value(rt::make<platform::RectangleObject>(c.x, c.y, 1, 1)));
        // The state starts as an empty object that setRenderer fills in. Calling it twice checks
        // that the second call reuses the matrix made by the first and does not add to its
        // translation.
        hscript_test::run(R"(
            var state = {};
            renderer.setRenderer(state, rect);
            var first = state.__worldTransform;
            renderer.setRenderer(state, rect);
            result = (first == state.__worldTransform) + " " + state.__worldTransform.tx + " " + state.__worldTransform.ty +
                " " + state.__worldAlpha + " " + state.__allowSmoothing + " " + state.__blendMode;
        )", in.get());
        EXPECT_EQ(in->variables->get("result").toString(), std::string("true ") + c.shown) << c.x;
    }
    auto renderer = rt::make<OrbAnimateFilterRenderer>();
    const rt::Value rect(rt::make<platform::RectangleObject>());
    // Null, a string and a number cannot serve as a state and must raise an error a script can
    // catch; the last check does the same for a missing rectangle.
    for (const rt::Value& bad : {rt::Value(), rt::Value("x"), rt::Value(1e308)})
        EXPECT_THROW(rt::callMethod(rt::Value(renderer), "setRenderer", std::vector<rt::Value>{bad, rect}), rt::Error);
    EXPECT_THROW(rt::callMethod(rt::Value(renderer), "setRenderer",
                                std::vector<rt::Value>{rt::Value(rt::make<rt::Record>()), rt::Value()}),
                 rt::Error);
}
