/*
 * Checks the numeric side of OrbColor: building colours from RGB, HSB, HSL and CMYK values,
 * writing one property, reading the models back, and arithmetic. Colours are signed 32-bit ints
 * holding ARGB, so they are cast to unsigned wherever they meet a hex literal. Most tests feed
 * tables of named lambdas to one comparing helper, and property writes go through a second helper
 * that works on a local copy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "orb/util/OrbColor.h"

using C = OrbColor;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The colour is held as a callable, so it is computed only when the table is checked.
struct ColorCase {
    const char* what;
    std::function<int32_t()> make;
    uint32_t want;  // ARGB
};

void expectColors(const std::vector<ColorCase>& cases) {
    // The streamed part runs only on failure and calls make a second time, so each lambda must
    // give the same colour every time.
    for (const ColorCase& c : cases) EXPECT_EQ(uint32_t(c.make()), c.want) << c.what << std::hex << " got " << uint32_t(c.make());
}

// Runs a write on a copy of `start` and gives the colour afterwards.
int32_t after(uint32_t start, const std::function<void(int32_t&)>& write) {
    int32_t color = int32_t(start);
    write(color);
    return color;
}

}  // namespace

TEST(Color, ConstructionFromEachModel) {
    // Float channels are scaled by 255 and rounded: 0.5 gives 127.5 and so 0x80, and 0.002 gives
    // 0.51 and so 1. For the HSB pastel, brightness 0.8 with saturation 0.5 puts the channels
    // between 0.4 and 0.8; hue 30 lies halfway, so they are 204, 153 and 102, or 0xCC9966. The
    // same numbers read as HSL span 0.7 to 0.9 and give 0xE6CCB3. When a hue falls in no sector
    // even the alpha stays unwritten, hence the plain 0.
    expectColors({
        {"fromRGB clamps", [] { return C::fromRGB(300, -5, 128); }, 0xFFFF0080},
        {"fromRGB alpha", [] { return C::fromRGB(1, 2, 3, 0); }, 0x00010203},
        {"fromRGBFloat halves go up", [] { return C::fromRGBFloat(0.5, 0.5, 0.5); }, 0xFF808080},
        {"fromRGBFloat clamps", [] { return C::fromRGBFloat(1.5, -0.2, 0.002); }, 0xFFFF0001},
        {"fromRGBFloat alpha", [] { return C::fromRGBFloat(0.5, 0.5, 0.5, 0.5); }, 0x80808080},
        {"fromRGBFloat NaN and huge", [] { return C::fromRGBFloat(kNaN, 1e12, -1e12); }, 0xFF00FF00},
        {"fromHSB red", [] { return C::fromHSB(0, 1, 1); }, 0xFFFF0000},
        {"fromHSB 30", [] { return C::fromHSB(30, 1, 1); }, 0xFFFF8000},
        {"fromHSB 60", [] { return C::fromHSB(60, 1, 1); }, 0xFFFFFF00},
        {"fromHSB 120", [] { return C::fromHSB(120, 1, 1); }, 0xFF00FF00},
        {"fromHSB 240", [] { return C::fromHSB(240, 1, 1); }, 0xFF0000FF},
        {"fromHSB 360 is 0", [] { return C::fromHSB(360, 1, 1); }, 0xFFFF0000},
        {"fromHSB 780 is 60", [] { return C::fromHSB(780, 1, 1); }, 0xFFFFFF00},
        {"fromHSB -30: sector 0", [] { return C::fromHSB(-30, 1, 1); }, 0xFFFF0000},
        {"fromHSB -90: nothing written", [] { return C::fromHSB(-90, 1, 1); }, 0x00000000},
        {"fromHSB NaN hue: nothing written", [] { return C::fromHSB(kNaN, 1, 1); }, 0x00000000},
        {"fromHSB pastel", [] { return C::fromHSB(30, 0.5, 0.8); }, 0xFFCC9966},
        {"fromHSL red", [] { return C::fromHSL(0, 1, 0.5); }, 0xFFFF0000},
        {"fromHSL dark green", [] { return C::fromHSL(120, 1, 0.25); }, 0xFF008000},
        {"fromHSL grey", [] { return C::fromHSL(0, 0, 0.5); }, 0xFF808080},
        {"fromHSL pastel", [] { return C::fromHSL(30, 0.5, 0.8); }, 0xFFE6CCB3},
        {"fromCMYK red", [] { return C::fromCMYK(0, 1, 1, 0); }, 0xFFFF0000},
        {"fromCMYK grey", [] { return C::fromCMYK(0, 0, 0, 0.5); }, 0xFF808080},
        {"fromCMYK alpha", [] { return C::fromCMYK(1, 0, 0, 0, 0.5); }, 0x8000FFFF},
    });
}

TEST(Color, PropertyWritesChangeOneViewAndReturnTheValueGiven) {
    int32_t color = C::BLACK;
    // The setter returns its argument, not what was stored: 300 comes back while the channel holds
    // 255, and -4 comes back while it holds 0.
    EXPECT_EQ(C::set_red(color, 300), 300);
    EXPECT_EQ(C::set_green(color, -4), -4);
    EXPECT_EQ(C::set_alphaFloat(color, 0.5), 0.5);
    EXPECT_EQ(uint32_t(color), 0x80FF0000u);
    EXPECT_EQ(C::set_blueFloat(color, 2.0), 2.0);
    EXPECT_EQ(uint32_t(color), 0x80FF00FFu);

    // Writing one HSB or CMYK component reads the others from the current colour and rebuilds it.
    // Saturation 0 on red therefore gives white, since the brightness stays 1. Writing back the
    // lightness just read still changes 0x8B4513: its HSB saturation of 120 / 139, about 0.86, is
    // used as an HSL one, which spreads the channels to 0x93 and 0x0B.
    expectColors({
        {"rgb keeps alpha", [] { return after(0x80123456, [](int32_t& c) { C::set_rgb(c, int32_t(0xFFABCDEF)); }); },
         0x80ABCDEF},
        {"black into red", [] { return after(0xFFFF0000, [](int32_t& c) { C::set_black(c, 0.5); }); }, 0xFF800000},
        {"cyan into white", [] { return after(0xFFFFFFFF, [](int32_t& c) { C::set_cyan(c, 1); }); }, 0xFF00FFFF},
        {"hue keeps saturation, brightness, alpha",
         [] { return after(0x80FF0000, [](int32_t& c) { C::set_hue(c, 120); }); }, 0x8000FF00},
        {"saturation 0 greys", [] { return after(0xFFFF0000, [](int32_t& c) { C::set_saturation(c, 0); }); },
         0xFFFFFFFF},
        {"lightness takes the HSB saturation",
         [] { return after(0xFF8B4513, [](int32_t& c) { C::set_lightness(c, C::get_lightness(c)); }); }, 0xFF93430B},
        {"brightness into black", [] { return after(0x40000000, [](int32_t& c) { C::set_brightness(c, 0.5); }); },
         0x40808080},
        {"a hue without sector leaves the colour",
         [] { return after(0x12345678, [](int32_t& c) { C::setHSB(c, -90, 1, 1, 1); }); }, 0x12345678},
    });
}

TEST(Color, ModelReadings) {
    struct Case {
        uint32_t color;
        double hue, saturation, brightness, lightness, cyan, magenta, yellow, black;
    };
    // A channel of 0x80 is 128 / 255, about 0.502, so comparing with 0.5 would fail.
    const double half = 128 / 255.0;
    // For 0xFF4000 the hue is the angle whose tangent is sqrt(3) * 64 / (2 * 255 - 64), about
    // 13.96 degrees. The alpha of 0 in the third row has no effect on the readings.
    const Case cases[] = {
        {0xFF808080, 0, 0, half, half, 0, 0, 0, 1 - half},
        {0xFF000000, 0, 0, 0, 0, 0, 0, 0, 1},  // black: the divisions by 0 read 0
        {0x00FF0000, 0, 1, 1, 0.5, 0, 1, 1, 0},
        {0xFF00FFFF, 180, 1, 1, 0.5, 1, 0, 0, 0},
        {0xFFFF4000, 13.9578, 1, 1, 0.5, 0, 191 / 255.0, 1, 0},  // circular, not hexagonal (15)
    };
    for (const Case& c : cases) {
        const int32_t v = int32_t(c.color);
        // The hue in the table is rounded to four decimals, so it needs a wider margin than the
        // other readings.
        EXPECT_NEAR(C::get_hue(v), c.hue, 1e-3) << std::hex << c.color;
        EXPECT_DOUBLE_EQ(C::get_saturation(v), c.saturation) << std::hex << c.color;
        EXPECT_DOUBLE_EQ(C::get_brightness(v), c.brightness) << std::hex << c.color;
        EXPECT_DOUBLE_EQ(C::get_lightness(v), c.lightness) << std::hex << c.color;
        EXPECT_NEAR(C::get_cyan(v), c.cyan, 1e-12) << std::hex << c.color;
        EXPECT_NEAR(C::get_magenta(v), c.magenta, 1e-12) << std::hex << c.color;
        EXPECT_NEAR(C::get_yellow(v), c.yellow, 1e-12) << std::hex << c.color;
        EXPECT_DOUBLE_EQ(C::get_black(v), c.black) << std::hex << c.color;
    }
    EXPECT_EQ(C::get_redFloat(0x00800000), 0.5019607843137255);
    // A sign-extending shift of this negative int would give -1 instead.
    EXPECT_EQ(C::get_alpha(int32_t(0xFF000000)), 255);  // read unsigned

    // Round trips through each model at a few colours; HSB may move a channel by one step.
    for (const uint32_t argb : {0xFFFF0000u, 0xFF336699u, 0x80C0FFEEu, 0xFF804020u}) {
        const int32_t v = int32_t(argb);
        const int32_t viaCmyk =
            C::fromCMYK(C::get_cyan(v), C::get_magenta(v), C::get_yellow(v), C::get_black(v), C::get_alphaFloat(v));
        // CMYK must come back exactly, alpha included.
        EXPECT_EQ(viaCmyk, v) << std::hex << argb;
        const int32_t viaHsb = C::fromHSB(C::get_hue(v), C::get_saturation(v), C::get_brightness(v), C::get_alphaFloat(v));
        for (const auto channel : {&C::get_alpha, &C::get_red, &C::get_green, &C::get_blue})
            EXPECT_LE(std::abs(channel(viaHsb) - channel(v)), 1) << std::hex << argb;
    }
    // The hue is read as a circular angle but turned back into channels by 60 degree sectors. For
    // 0x804020 it reads about 19.11, and 32 + 96 * 19.11 / 60 is 62.6, so green returns as 63
    // (0x3F) instead of 64.
    EXPECT_EQ(uint32_t(C::fromHSB(C::get_hue(int32_t(0xFF804020)), C::get_saturation(int32_t(0xFF804020)),
                                  C::get_brightness(int32_t(0xFF804020)))),
              0xFF803F20u);
}

TEST(Color, Arithmetic) {
    // Sums, differences and products come out opaque whatever alpha went in, while inverting keeps
    // it. Multiplying scales by 255: 128 * 128 / 255 is 64.25, giving 0x40. Without a factor the
    // shift is 0.2: white darkens to 0.8 * 255 = 204 (0xCC), and red goes from lightness 0.5 to
    // 0.6, which lifts its empty channels to 0x33.
    expectColors({
        {"add clamps", [] { return C::add(int32_t(0xFF808080), int32_t(0xFF808080)); }, 0xFFFFFFFF},
        {"add is opaque", [] { return C::add(0x00102030, 0x00010203); }, 0xFF112233},
        {"subtract clamps", [] { return C::subtract(0, int32_t(0xFFFFFFFF)); }, 0xFF000000},
        {"multiply", [] { return C::multiply(int32_t(0xFFFF8000), int32_t(0xFF808080)); }, 0xFF804000},
        {"inverted keeps alpha", [] { return C::getInverted(int32_t(0x80FF0000)); }, 0x8000FFFF},
        {"darkened white", [] { return C::getDarkened(C::WHITE); }, 0xFFCCCCCC},
        {"darkened red", [] { return C::getDarkened(C::RED); }, 0xFFCC0000},
        {"lightened red", [] { return C::getLightened(C::RED); }, 0xFFFF3333},
        {"lightened factor 2 acts as 1", [] { return C::getLightened(C::RED, 2); }, 0xFFFFFFFF},
        {"darkened factor -1 acts as 0", [] { return C::getDarkened(C::RED, -1); }, 0xFFFF0000},
        {"lightened black", [] { return C::getLightened(C::BLACK); }, 0xFF333333},
        {"to24Bit", [] { return C::to24Bit(0x80123456); }, 0x00123456},
        {"rgb", [] { return C::get_rgb(int32_t(0x80123456)); }, 0x00123456},
    });
    EXPECT_EQ(C::boundChannel(-1), 0);
    EXPECT_EQ(C::boundChannel(256), 255);
    // Both give a fraction of 255, not a channel number.
    EXPECT_EQ(C::maxColor(0x00336699), 0x99 / 255.0);
    EXPECT_EQ(C::minColor(0x00336699), 0x33 / 255.0);
}
