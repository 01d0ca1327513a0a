/*
 * Checks the numbers behind colour adjustment: the flat matrix that the four settings produce
 * together, and the filters built from an atlas's filter records. The matrix has four rows of five
 * values, the fifth being an offset added to the channel.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "orbanimate/data/AnimationData.h"
#include "orbanimate/effects/AdjustColor.h"
#include "platform/filters/BlurFilter.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/filters/GlowFilter.h"
#include "runtime/Json.h"

namespace {

std::array<double, 20> adjusted(double brightness, double contrast, double saturation, double hue) {
    const auto adjust = rt::make<AdjustColor>();
    adjust->set_hue(hue);
    adjust->set_brightness(brightness);
    adjust->set_contrast(contrast);
    adjust->set_saturation(saturation);
    // The result can only be dereferenced because all four settings were made above. Until then
    // there is none.
    return *adjust->calculateFinalFlatArray();
}

TEST(ColorAdjust, FlatMatricesOfTheSettings) {
    struct Case {
        const char* name;
        double brightness, contrast, saturation, hue;
        std::array<double, 5> row0;  // red out
    };
    // Contrast scales by a gain g and adds 63.5 * (1 - g): 50 gives g = 2 and -63.5, 100 gives 11
    // and -635. Brightness adds twice its value afterwards, so 10 with contrast 50 ends at -63.5 +
    // 20 = -43.5.
    const Case cases[] = {
        {"neutral", 0, 0, 0, 0, {1, 0, 0, 0, 0}},
        {"brightness", 10, 0, 0, 0, {1, 0, 0, 0, 20}},
        {"contrast 50", 0, 50, 0, 0, {2, 0, 0, 0, -63.5}},
        {"contrast 100", 0, 100, 0, 0, {11, 0, 0, 0, -635}},
        {"contrast -100", 0, -100, 0, 0, {0, 0, 0, 0, 63.5}},
        {"contrast past the table", 0, 150, 0, 0, {1, 0, 0, 0, 0}},
        {"brightness after contrast", 10, 50, 0, 0, {2, 0, 0, 0, -43.5}},
        {"grey", 0, 0, -100, 0, {0.3086, 0.6094, 0.082, 0, 0}},
        {"hue 180", 0, 0, 0, 180, {0.213 - 0.787, 0.715 + 0.715, 0.072 + 0.072, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::array<double, 20> flat = adjusted(c.brightness, c.contrast, c.saturation, c.hue);
        for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(flat[i], c.row0[i], 1e-9) << c.name << " [" << i << "]";
        EXPECT_DOUBLE_EQ(flat[18], 1) << c.name << ": alpha passes";
    }
    EXPECT_FALSE(rt::make<AdjustColor>()->calculateFinalFlatArray()) << "before all four settings";
    ColorMatrix hue;
    hue.setHueMatrix(0);
    EXPECT_EQ(hue.getFlatArray(), platform::ColorMatrixFilter::identity);
}

TEST(ColorAdjust, FilterRecordsBecomePlatformFilters) {
    const rt::Ref<rt::Array> filters = AnimationData::fromFilterJson(rt::Json::parse(
        R"({"GF_0":{"C":"#FF0000","A":0.5,"BLX":4,"BLY":4,"STR":1,"Q":1},"ACF":{"BRT":10,"CT":0,"SAT":0,"H":0},)"
        R"("BLF":{"BLX":8},"XYZ":{}})"));
    ASSERT_TRUE(filters);
    // The unknown "XYZ" record yields no filter, so four records give three.
    ASSERT_EQ(filters->length(), 3);
    const auto* matrix = filters->items[0].as<platform::ColorMatrixFilter>();
    ASSERT_TRUE(matrix) << "the colour matrix stands first";
    EXPECT_DOUBLE_EQ(matrix->matrix()[4], 20);
    EXPECT_TRUE(filters->items[1].as<platform::GlowFilter>());
    EXPECT_TRUE(filters->items[2].as<platform::BlurFilter>());
    EXPECT_FALSE(AnimationData::fromFilterJson(rt::Value()));
}

}  // namespace
