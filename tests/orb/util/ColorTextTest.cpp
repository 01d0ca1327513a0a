/*
 * Checks how OrbColor reads and prints text, blends two colours, and derives related colours by
 * turning the hue. The last test repeats a sample of these calls through the runtime's lookup by
 * name, where defaults must be filled in and results arrive as runtime values: null, records and
 * arrays.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "orb/util/OrbColor.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Record.h"

using C = OrbColor;

TEST(ColorText, FromString) {
    struct Case {
        const char* text;
        std::optional<uint32_t> want;
    };
    // Six digits get an alpha of 0xFF, while eight digits bring their own, even 00. A prefix is
    // required, and any other digit count fails. Names match in any case with blanks trimmed. The
    // optional keeps the valid colour 0, as in "transparent", apart from no match.
    const Case cases[] = {
        {"#FF0000", 0xFFFF0000},    {"0xFF0000", 0xFFFF0000},  {"0x80FF0000", 0x80FF0000}, {"#80ff0000", 0x80FF0000},
        {"#FFFF0000", 0xFFFF0000},  {"0xFF000000", 0xFF000000}, {"0XFF0000", 0xFFFF0000},  {"#00FF0000", 0x00FF0000},
        {" \t red\r\n", 0xFFFF0000}, {"Red", 0xFFFF0000},       {"gray", 0xFF808080},      {"transparent", 0},
        {"#00000000", 0},           {"", std::nullopt},         {"grey", std::nullopt},    {"FF0000", std::nullopt},
        {"#F00", std::nullopt},     {"#FFF", std::nullopt},     {"#FF00000", std::nullopt}, {"#FF 0000", std::nullopt},
        {"0xFF0000FF00", std::nullopt}, {"#GG0000", std::nullopt}, {"0x", std::nullopt},   {"#+FF000", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<int32_t> got = C::fromString(c.text);
        // Stopping here on a mismatch ensures that want holds a value when it is read below.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << '"' << c.text << '"';
        if (got) {
            EXPECT_EQ(uint32_t(*got), *c.want) << c.text;
        }
    }
}

TEST(ColorText, HexWebAndInfo) {
    const int32_t red = int32_t(0x80FF0000);
    // The first flag adds the alpha and the second the 0x prefix.
    EXPECT_EQ(C::toHexString(red), "0x80FF0000");
    EXPECT_EQ(C::toHexString(red, false), "0xFF0000");
    EXPECT_EQ(C::toHexString(red, true, false), "80FF0000");
    EXPECT_EQ(C::toHexString(red, false, false), "FF0000");
    EXPECT_EQ(C::toWebString(red), "#FF0000");
    // Each channel keeps its leading zero.
    EXPECT_EQ(C::toHexString(0x0A0B0C0D), "0x0A0B0C0D");

    // Readings are rounded to two decimals, so a hue of 39.637 prints as 39.64, and whole numbers
    // print without a decimal point.
    EXPECT_EQ(C::getColorInfo(C::ORANGE),
              "0xFFFFA500\nAlpha: 255 Red: 255 Green: 165 Blue: 0\nHue: 39.64 Saturation: 1 Brightness: 1 Lightness: 0.5");
    EXPECT_EQ(C::getColorInfo(C::BROWN),
              "0xFF8B4513\nAlpha: 255 Red: 139 Green: 69 Blue: 19\n"
              "Hue: 24.5 Saturation: 0.86 Brightness: 0.55 Lightness: 0.31");
}

TEST(ColorText, InterpolateAndGradient) {
    struct Case {
        uint32_t from, to;
        double factor;
        uint32_t want;
    };
    // Alpha is blended like the other channels: from 0 to 255 at 0.25 gives 63.75, cut to 0x3F.
    // Factors outside 0 to 1 extend the line and each channel is then clamped, so at -1 red is
    // 0x20 - 0x20 = 0 and green is 0x40 - 0x20 = 0x20.
    const Case cases[] = {
        {0xFF000000, 0xFFFFFFFF, 0.5, 0xFF7F7F7F},  // 127.5 truncated
        {0x00FF0000, 0xFF0000FF, 0.25, 0x3FBF003F},
        {0xFF000000, 0xFFFFFFFF, 2, 0xFFFFFFFF},
        {0xFF204060, 0xFF406080, -1, 0xFF002040},
        {0xFF000000, 0xFFFFFFFF, 1e12, 0xFFFFFFFF},  // far beyond the line still clamps
    };
    for (const Case& c : cases)
        EXPECT_EQ(uint32_t(C::interpolate(int32_t(c.from), int32_t(c.to), c.factor)), c.want) << c.factor;

    auto hex = [](const std::vector<int32_t>& colors) {
        std::vector<uint32_t> out(colors.begin(), colors.end());
        return out;
    };
    // Both ends are included, so five steps use factors 0, 0.25, 0.5, 0.75 and 1.
    EXPECT_EQ(hex(C::gradient(C::BLACK, C::WHITE, 5)),
              (std::vector<uint32_t>{0xFF000000, 0xFF3F3F3F, 0xFF7F7F7F, 0xFFBFBFBF, 0xFFFFFFFF}));
    EXPECT_EQ(hex(C::gradient(C::RED, C::BLUE, 2)), (std::vector<uint32_t>{0xFFFF0000, 0xFF0000FF}));
    // A single step gives the first colour, and a count of zero or less gives an empty list.
    EXPECT_EQ(hex(C::gradient(C::RED, C::BLUE, 1)), (std::vector<uint32_t>{0xFFFF0000}));
    EXPECT_TRUE(C::gradient(C::RED, C::BLUE, 0).empty());
    EXPECT_TRUE(C::gradient(C::RED, C::BLUE, -3).empty());

    // An ease shapes each factor; one that gives no value counts as 0.
    const rt::Value square(rt::makeFunction("square", 1, [](std::span<const rt::Value> a) {
        return rt::Value(a[0].toFloat() * a[0].toFloat());
    }));
    // The middle factor 0.5 is squared to 0.25, and 63.75 is cut to 0x3F.
    EXPECT_EQ(hex(C::gradient(C::BLACK, C::WHITE, 3, square)),
              (std::vector<uint32_t>{0xFF000000, 0xFF3F3F3F, 0xFFFFFFFF}));
    const rt::Value nothing(rt::makeFunction("nothing", 1, [](std::span<const rt::Value>) { return rt::Value(); }));
    // Even the last step stays at the first colour, because its factor is 0 too.
    EXPECT_EQ(hex(C::gradient(C::BLACK, C::WHITE, 2, nothing)), (std::vector<uint32_t>{0xFF000000, 0xFF000000}));
}

TEST(ColorText, Harmonies) {
    const C::HarmonyColors analogous = C::getAnalogousHarmony(C::RED);
    EXPECT_EQ(uint32_t(analogous.original), 0xFFFF0000u);
    // Hue 321 is 39 degrees short of a full turn, so blue is 39 / 60 * 255 = 165.75, rounded to
    // 0xA6.
    EXPECT_EQ(uint32_t(analogous.warmer), 0xFFFF00A6u);  // 0 - 30 wraps to 321
    EXPECT_EQ(uint32_t(analogous.colder), 0xFFFF8000u);
    const C::HarmonyColors split = C::getSplitComplementHarmony(C::RED);
    // These are hues 150 and 210, thirty degrees either side of the complement at 180.
    EXPECT_EQ(uint32_t(split.warmer), 0xFF00FF80u);
    EXPECT_EQ(uint32_t(split.colder), 0xFF0080FFu);
    const C::TriadicColors triadic = C::getTriadicHarmony(int32_t(0xFF804020));
    EXPECT_EQ(uint32_t(triadic.color1), 0xFF804020u);
    // The highest and lowest channels, 0x80 and 0x20, move to other positions, while the middle
    // one changes from 0x40 to 0x3E and then 0x3B.
    EXPECT_EQ(uint32_t(triadic.color2), 0xFF20803Eu);
    EXPECT_EQ(uint32_t(triadic.color3), 0xFF3B2080u);

    struct Case {
        uint32_t color, complement;
    };
    const Case cases[] = {
        {0xFFFF0000, 0xFF00FFFF},
        {0xFF0000FF, 0xFFD9FF00},  // 240 + 180 wraps to 69
        {0xFF804020, 0xFF206280},
        {0x80FF0000, 0x8000FFFF},  // alpha kept
    };
    for (const Case& c : cases)
        EXPECT_EQ(uint32_t(C::getComplementHarmony(int32_t(c.color))), c.complement) << std::hex << c.color;

    // The index is the hue in degrees. The optional argument is an alpha from 0 to 255, and 999 is
    // clamped to 255.
    const std::vector<int32_t> wheel = C::getHSBColorWheel();
    ASSERT_EQ(wheel.size(), 360u);
    EXPECT_EQ(uint32_t(wheel[0]), 0xFFFF0000u);
    EXPECT_EQ(uint32_t(wheel[120]), 0xFF00FF00u);
    EXPECT_EQ(uint32_t(C::getHSBColorWheel(128)[120]), 0x8000FF00u);
    EXPECT_EQ(uint32_t(C::getHSBColorWheel(999)[0]), 0xFFFF0000u);
}

TEST(ColorText, ByName) {
    const rt::Value cls(rt::ClassInfo::byName("orb.util._OrbColor.OrbColor_Impl_"));
    auto call = [&](const char* name, std::vector<rt::Value> args) { return rt::callMethod(cls, name, args); };
    EXPECT_EQ(call("fromRGB", {300, 0, 128}).toInt(), int32_t(0xFFFF0080));  // alpha default
    EXPECT_EQ(call("_new", {}).toInt(), 0);
    EXPECT_EQ(call("set_red", {C::BLACK, 300}).toInt(), 300);  // the value given
    EXPECT_EQ(call("setRGB", {0, 1, 2, 3}).toInt(), int32_t(0xFF010203));
    EXPECT_EQ(call("get_alpha", {C::RED}).toInt(), 255);
    EXPECT_EQ(call("toHexString", {C::RED}).toString(), "0xFFFF0000");
    // An empty optional reaches the caller as null.
    EXPECT_TRUE(call("fromString", {"nope"}).isNull());
    EXPECT_EQ(call("fromString", {"lime"}).toInt(), C::LIME);
    EXPECT_EQ(rt::getField(cls, "PINK").toInt(), C::PINK);
    EXPECT_EQ(rt::getProperty(cls, "colorLookup").asStringMap()->get("BROWN").toInt(), C::BROWN);

    // The harmony structs can be read by field name.
    const rt::Value harmony = call("getAnalogousHarmony", {C::RED});
    EXPECT_EQ(rt::getField(harmony, "colder").toInt(), int32_t(0xFFFF8000));
    EXPECT_EQ(rt::getField(call("getTriadicHarmony", {C::RED}), "color2").toInt(), C::LIME);
    const rt::Value steps = call("gradient", {C::BLACK, C::WHITE, 3});
    // The size is asserted first because the next line indexes the items.
    ASSERT_EQ(steps.asArray()->items.size(), 3u);
    EXPECT_EQ(steps.asArray()->items[1].toInt(), int32_t(0xFF7F7F7F));
}
