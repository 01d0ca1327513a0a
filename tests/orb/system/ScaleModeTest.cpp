/*
 * Measures windows of several shapes against a logical screen of 1280 by 720 and checks the game
 * size, scale and offset that come out. onMeasure() does the whole calculation from the sizes in
 * OrbG, and a later change of alignment moves the offset without another measurement. The last
 * test reaches the same mode by name through reflection.
 */
#include <gtest/gtest.h>

#include "orb/OrbG.h"
#include "orb/system/scaleModes/RatioScaleMode.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"

namespace {

// A logical screen of 1280 by 720 and no game object; the sizes are put back afterwards.
struct ScaleModeTest : ::testing::Test {
    void SetUp() override {
        OrbG::initialWidth = 1280;
        OrbG::initialHeight = 720;
    }
    // These sizes are static and would otherwise carry over into whatever test runs next.
    void TearDown() override { OrbG::width = OrbG::height = OrbG::initialWidth = OrbG::initialHeight = 0; }
};

TEST_F(ScaleModeTest, RatioModeFitsOrFillsTheWindow) {
    struct Case {
        bool fill;
        int32_t windowWidth, windowHeight;
        double gameWidth, gameHeight, scaleX, scaleY, offsetX, offsetY;
    };
    // Sizes are cut to whole pixels and offsets rounded up. Fitting 1000 by 1000 gives a height of
    // 562.5, cut to 562, and bars of (1000 - 562) / 2 = 219. Filling it gives a width of 1777.7,
    // cut to 1777, and an offset of -388.5, rounded up to -388: the view hangs over both sides.
    // The scale comes from the cut size, so the two axes can differ slightly.
    const Case cases[] = {
        {false, 1280, 720, 1280, 720, 1, 1, 0, 0},
        {false, 1920, 1080, 1920, 1080, 1.5, 1.5, 0, 0},
        {false, 1000, 1000, 1000, 562, 0.78125, 562.0 / 720, 0, 219},
        {false, 2000, 1000, 1777, 1000, 1777.0 / 1280, 1000.0 / 720, 112, 0},
        {false, 1366, 768, 1365, 768, 1365.0 / 1280, 768.0 / 720, 1, 0},
        {false, 800, 600, 800, 450, 0.625, 0.625, 0, 75},
        {true, 1000, 1000, 1777, 1000, 1777.0 / 1280, 1000.0 / 720, -388, 0},
        {true, 1280, 720, 1280, 720, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        RatioScaleMode mode(c.fill);
        OrbG::width = 1;  // measuring starts from the logical size again
        mode.onMeasure(c.windowWidth, c.windowHeight);
        const auto where = testing::Message() << c.fill << " " << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(OrbG::width, 1280) << where;
        EXPECT_EQ(mode.gameSize->x, c.gameWidth) << where;
        EXPECT_EQ(mode.gameSize->y, c.gameHeight) << where;
        EXPECT_DOUBLE_EQ(mode.scale->x, c.scaleX) << where;
        EXPECT_DOUBLE_EQ(mode.scale->y, c.scaleY) << where;
        EXPECT_EQ(mode.offset->x, c.offsetX) << where;
        EXPECT_EQ(mode.offset->y, c.offsetY) << where;
        EXPECT_EQ(mode.deviceSize->x, c.windowWidth) << where;
    }
}

// The base mode stretches: no offsets whatever the alignment. Alignments put the leftover
// before the view (RIGHT, BOTTOM), around it, or after it (LEFT, TOP), at once.
TEST_F(ScaleModeTest, StretchingAndAlignments) {
    BaseScaleMode stretch;
    // RIGHT would show in the offset if any width were left over; a stretched game leaves none.
    stretch.set_horizontalAlign(OrbHorizontalAlign::RIGHT);
    stretch.onMeasure(1000, 1000);
    EXPECT_EQ(stretch.gameSize->x, 1000);
    EXPECT_DOUBLE_EQ(stretch.scale->x, 1000.0 / 1280);
    EXPECT_DOUBLE_EQ(stretch.scale->y, 1000.0 / 720);
    EXPECT_EQ(stretch.offset->x, 0);

    RatioScaleMode fit;
    fit.onMeasure(2000, 1001);  // a view of 1779 by 1001: 221 pixels to spare
    struct Case {
        OrbHorizontalAlign align;
        double offsetX;
    };
    // Centring halves the 221 spare pixels to 110.5, which rounds up to 111.
    for (const Case c : {Case{OrbHorizontalAlign::LEFT, 0}, Case{OrbHorizontalAlign::CENTER, 111},
                         Case{OrbHorizontalAlign::RIGHT, 221}}) {
        fit.set_horizontalAlign(c.align);
        EXPECT_EQ(fit.offset->x, c.offsetX);
    }
    fit.onMeasure(1001, 1000);  // 1001 by 563: 437 to spare, the odd pixel in the top bar
    EXPECT_EQ(fit.offset->y, 219);
    fit.set_verticalAlign(OrbVerticalAlign::BOTTOM);
    EXPECT_EQ(fit.offset->y, 437);
    fit.set_verticalAlign(OrbVerticalAlign::TOP);
    EXPECT_EQ(fit.offset->y, 0);
}

TEST_F(ScaleModeTest, ByName) {
    const rt::Value mode = rt::ClassInfo::byName("orb.system.scaleModes.RatioScaleMode")->construct({});
    EXPECT_EQ(rt::getField(mode, "fillScreen"), rt::Value(false));
    // A number written to this boolean field is converted, so 1 reads back as true.
    rt::setField(mode, "fillScreen", rt::Value(1));
    EXPECT_EQ(rt::getField(mode, "fillScreen"), rt::Value(true));
    // A value of the wrong type leaves the field null instead of holding the string; the alignment
    // step at the end depends on that null.
    rt::setField(mode, "offset", rt::Value("not a point"));
    EXPECT_TRUE(rt::getField(mode, "offset").isNull());
    for (const char* name : {"onMeasure", "updateGameSize", "updateDeviceSize", "updateScaleOffset", "updateOffsetX",
                             "updateOffsetY", "updateGamePosition", "set_horizontalAlign", "set_verticalAlign"})
        EXPECT_TRUE(rt::hasField(mode, name)) << name;
    // Without the offset point an alignment is only stored.
    const rt::Value alignments(rt::EnumInfo::byName("orb.util.OrbHorizontalAlign"));
    rt::setProperty(mode, "horizontalAlign", rt::getField(alignments, "LEFT"));
    EXPECT_EQ(mode.as<RatioScaleMode>()->horizontalAlign, OrbHorizontalAlign::LEFT);
}

}  // namespace
