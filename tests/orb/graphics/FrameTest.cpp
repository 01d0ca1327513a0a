/*
 * Checks how a frame, which is a rectangle of stored pixels in a graphic plus a turn, mirroring,
 * an offset and a full size, is sorted, mapped, painted, cut and copied. The fixture builds one
 * small bitmap whose coloured pixels reveal orientation, and its frame helper turns a rectangle of
 * that bitmap into a ready frame. Several tests run a table of rows through one OrbFrame call and
 * compare the result with numbers or pixels worked out by hand. The render flags and the bitmap
 * cache are global, so setup sets the flags and teardown restores them and resets the cache.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"

namespace {

using R = platform::Rectangle;
// Three different opaque colours, so the place where each lands tells a turn from a mirror, and a
// value of 0 can only be a transparent pixel.
constexpr uint32_t A = 0xFFFF0000, B = 0xFF00FF00, C = 0xFF0000FF;

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrbG::renderTile = true;
        OrbG::renderBlit = false;
        // A at (0, 0), B at (1, 0), C at (0, 1); the rest transparent.
        auto bitmap = rt::make<platform::BitmapData>(4, 4, true, 0);
        bitmap->setPixel32(0, 0, A);
        bitmap->setPixel32(1, 0, B);
        bitmap->setPixel32(0, 1, C);
        // Kept as a graphic of the shared cache, so the reset in TearDown covers it.
        graphic = OrbG::bitmap->add(rt::Value(bitmap));
    }
    // The flags are static and outlive the fixture; the matrix test switches to blitting and
    // relies on this to switch back, even if an expectation fails.
    void TearDown() override {
        OrbG::renderTile = true;
        OrbG::renderBlit = false;
        OrbG::bitmap->reset();
    }

    // The matrix is cached last, once the rectangle, full size and offset have their final values.
    // A test that changes these afterwards must call cacheFrameMatrix again, as the cached matrix
    // could otherwise be stale.
    rt::Ref<OrbFrame> frame(R rect, double sourceW, double sourceH, int32_t angle = 0, double offX = 0,
                            double offY = 0, bool flipX = false, bool flipY = false) const {
        auto f = rt::make<OrbFrame>(graphic, angle, flipX, flipY);
        f->set_frame(OrbRect::get(rect.x, rect.y, rect.width, rect.height));
        f->sourceSize->set(sourceW, sourceH);
        f->offset->set(offX, offY);
        f->cacheFrameMatrix();
        return f;
    }
    static rt::Ref<OrbFrame> named(const std::string& name) {
        auto f = rt::make<OrbFrame>();
        f->name = name;
        return f;
    }
    static void expectRect(const OrbRect& r, double x, double y, double w, double h) {
        EXPECT_DOUBLE_EQ(r.x, x);
        EXPECT_DOUBLE_EQ(r.y, y);
        EXPECT_DOUBLE_EQ(r.width, w);
        EXPECT_DOUBLE_EQ(r.height, h);
    }

    rt::Ref<OrbGraphic> graphic;
};

// The comparison returns the difference of the two numbers, so comparing against an empty name,
// which reads as 0, exposes the parsed number itself. Text without digits and a prefix longer than
// the name also give 0. When prefix and postfix overlap, the two cut positions swap: "12345" with
// 4 and 3 gives positions 4 and 2, hence characters 2 to 4, "34".
TEST_F(FrameTest, SortByNameReadsTheNumberBetweenPrefixAndPostfix) {
    struct Case {
        const char* name;
        int32_t prefix, postfix;
        int32_t number;
    };
    const Case cases[] = {
        {"idle10", 4, 0, 10},          {"idle2", 4, 0, 2},         {"run0x1F", 3, 0, 31},
        {"run0X1f", 3, 0, 31},         {"a-0x10", 1, 0, -16},      {"a  -12", 1, 0, -12},
        {"a+7", 1, 0, 7},              {"a007", 1, 0, 7},          {"a12b34", 1, 0, 12},
        {"abc", 1, 0, 0},              {"a0x", 1, 0, 0},           {"ab", 5, 0, 0},
        {"walk12.png", 4, 4, 12},      {"12345", 4, 3, 34},        {"a99999999999", 1, 0, INT32_MAX},
        {"a-99999999999", 1, 0, INT32_MIN},
    };
    const auto zero = named("");
    for (const Case& c : cases)
        EXPECT_EQ(OrbFrame::sortByName(named(c.name), zero, c.prefix, c.postfix), c.number) << c.name;
    // Clamped numbers far apart still order the right way round.
    EXPECT_GT(OrbFrame::sortByName(named("a99999999999"), named("a-99999999999"), 1, 0), 0);
    // A plain 32-bit INT32_MIN - INT32_MAX would wrap to 1 and order the pair backwards, so the
    // sign is checked in both directions.
    EXPECT_LT(OrbFrame::sortByName(named("a-99999999999"), named("a99999999999"), 1, 0), 0);
}

TEST_F(FrameTest, SortIsStableAndNumeric) {
    const auto three = named("f3"), one = named("f1"), threeAgain = named("f3"), two = named("f2"),
               none = named("fx"), ten = named("f10");
    // The two "f3" frames are separate objects, and the expected list holds them in input order,
    // which pins stability. "fx" has no number, counts as 0 and comes first; "f10" follows "f3",
    // where a text comparison would put it before "f2".
    std::vector<rt::Ref<OrbFrame>> frames{three, ten, one, threeAgain, two, none};
    OrbFrame::sort(frames, 1, 0);
    const std::vector<rt::Ref<OrbFrame>> expected{none, one, two, three, threeAgain, ten};
    EXPECT_EQ(frames, expected);
}

TEST_F(FrameTest, FrameSetterKeepsTextureCoordinates) {
    auto big = OrbG::bitmap->create(100, 200, 0xFFFFFFFF, true);
    auto f = rt::make<OrbFrame>(big);
    f->set_frame(OrbRect::get(10, 20, 30, 40));
    // The width and height slots of uv hold the right and bottom edges, not a size: (10 + 30) /
    // 100 = 0.4 and (20 + 40) / 200 = 0.3.
    expectRect(*f->uv, 0.1, 0.1, 0.4, 0.3);
    f->set_frame(nullptr);
    EXPECT_FALSE(f->frame);
    expectRect(*f->uv, 0.1, 0.1, 0.4, 0.3);
}

TEST_F(FrameTest, PrepareMatrixMapsStoredPixelsToTheDrawnImage) {
    struct Case {
        const char* what;
        int32_t angle;
        R rect;
        double sourceW, sourceH;
        bool frameFlipX;
        int32_t rotation;
        bool flipX, flipY;
        double inX, inY, outX, outY;
    };
    // Input points are relative to the stored rectangle, so its position 5, 5 does not appear in
    // the results. A +90 frame maps (x, y) to (40 - y, x), which takes (30, 40) to (0, 30).
    // Mirroring uses the size cut to a whole number, 20 for 20.5, while the quarter turn uses all
    // of it: the corner goes to 20.5, then to 20 - 20.5 = -0.5.
    const Case cases[] = {
        {"turned +90 top-left", 90, R{5, 5, 30, 40}, 40, 30, false, 0, false, false, 0, 0, 40, 0},
        {"turned +90 bottom-right", 90, R{5, 5, 30, 40}, 40, 30, false, 0, false, false, 30, 40, 0, 30},
        {"turned -90 top-left", -90, R{5, 5, 30, 40}, 40, 30, false, 0, false, false, 0, 0, 0, 30},
        {"stored mirrored, drawn upright", 0, R{0, 0, 20, 10}, 20.5, 10, true, 0, false, false, 0, 0, 20, 0},
        {"stored and drawn mirrored", 0, R{0, 0, 20, 10}, 20.5, 10, true, 0, true, false, 3, 0, 3, 0},
        {"drawn mirrored vertically", 0, R{0, 0, 20, 10}, 20, 10.9, false, 0, false, true, 0, 1, 0, 9},
        {"quarter turn and mirror", 0, R{0, 0, 10, 20}, 10.5, 20.5, false, 90, true, false, 0, 0, -0.5, 0},
        {"quarter turn back", 0, R{0, 0, 10, 20}, 10, 20, false, -90, false, false, 0, 0, 0, 10},
    };
    for (const Case& c : cases) {
        auto f = frame(c.rect, c.sourceW, c.sourceH, c.angle, 0, 0, c.frameFlipX);
        OrbMatrix m;
        f->prepareMatrix(&m, c.rotation, c.flipX, c.flipY);
        EXPECT_DOUBLE_EQ(m.transformX(c.inX, c.inY), c.outX) << c.what;
        EXPECT_DOUBLE_EQ(m.transformY(c.inX, c.inY), c.outY) << c.what;
    }
    OrbG::renderTile = false;
    OrbG::renderBlit = true;
    // Starts from a scaled and shifted matrix, so the identity expected below proves that the old
    // content is overwritten. When blitting, the frame's angle, the rotation and both flips leave
    // no trace in the matrix.
    OrbMatrix m(2, 0, 0, 2, 5, 5);
    frame(R{0, 0, 2, 2}, 2, 2, 90)->prepareMatrix(&m, 90, true, true);
    EXPECT_EQ(static_cast<platform::Matrix&>(m), platform::Matrix());
}

TEST_F(FrameTest, PaintingPutsStoredPixelsUprightTurnedAndMirrored) {
    struct Pixel {
        int x, y;
        uint32_t color;
    };
    // The pixels field lists just the coloured pixels; the loop below expects 0 at each position
    // not listed, so stray paint fails as well.
    struct Case {
        const char* what;
        int32_t angle;
        R rect;
        double sourceW, sourceH, offX;
        bool frameFlipX;
        bool rotated;  // paintRotatedAndFlipped instead of paint
        int32_t rotation;
        bool flipX, flipY;
        int width, height;
        std::vector<Pixel> pixels;
    };
    // Offsets take part in the turn and the mirror. In a 3 by 2 image A sits at (1, 0) and B at
    // (2, 0); mirroring x gives 3 - 1 - x, so B moves to 0 and A stays at 1. Turning +90 gives (2
    // - 1 - y, x), so A lands at (1, 1) and B at (1, 2). A frame's own flipX is ignored by paint
    // but undone by paintRotatedAndFlipped.
    const Case cases[] = {
        {"plain", 0, R{0, 0, 2, 1}, 3, 2, 1, false, false, 0, false, false, 3, 2, {{1, 0, A}, {2, 0, B}}},
        {"stored +90", 90, R{0, 0, 1, 2}, 2, 1, 0, false, false, 0, false, false, 2, 1, {{1, 0, A}, {0, 0, C}}},
        {"stored -90", -90, R{0, 0, 1, 2}, 2, 1, 0, false, false, 0, false, false, 2, 1, {{0, 0, A}, {1, 0, C}}},
        {"mirrored frame painted as stored", 0, R{0, 0, 2, 1}, 2, 1, 0, true, false, 0, false, false, 2, 1,
         {{0, 0, A}, {1, 0, B}}},
        {"mirror x", 0, R{0, 0, 2, 1}, 3, 2, 1, false, true, 0, true, false, 3, 2, {{1, 0, A}, {0, 0, B}}},
        {"mirror y", 0, R{0, 0, 2, 1}, 3, 2, 1, false, true, 0, false, true, 3, 2, {{1, 1, A}, {2, 1, B}}},
        {"mirrored frame shown upright", 0, R{0, 0, 2, 1}, 2, 1, 0, true, true, 0, false, false, 2, 1,
         {{1, 0, A}, {0, 0, B}}},
        {"turn +90", 0, R{0, 0, 2, 1}, 3, 2, 1, false, true, 90, false, false, 2, 3, {{1, 1, A}, {1, 2, B}}},
        {"turn -90", 0, R{0, 0, 2, 1}, 3, 2, 1, false, true, -90, false, false, 2, 3, {{0, 1, A}, {0, 0, B}}},
    };
    for (const Case& c : cases) {
        auto f = frame(c.rect, c.sourceW, c.sourceH, c.angle, c.offX, 0, c.frameFlipX);
        auto painted = c.rotated ? f->paintRotatedAndFlipped(nullptr, nullptr, c.rotation, c.flipX, c.flipY)
                                 : f->paint();
        // Asserted rather than expected, so that a wrong size ends the test before the loop reads
        // positions outside the bitmap.
        ASSERT_EQ(painted->width(), c.width) << c.what;
        ASSERT_EQ(painted->height(), c.height) << c.what;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                uint32_t expected = 0;
                for (const Pixel& p : c.pixels)
                    if (p.x == x && p.y == y) expected = p.color;
                EXPECT_EQ(painted->getPixel32(x, y), expected) << c.what << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(FrameTest, PaintClearsOnlyItsAreaUnlessMergingAndReplacesAnOtherSizedTarget) {
    constexpr uint32_t grey = 0xFF808080;
    auto f = frame(R{0, 0, 2, 1}, 2, 1);
    const platform::Point at{1, 1};

    auto target = rt::make<platform::BitmapData>(4, 4, true, grey);
    // The frame covers 2 by 1 pixels from (1, 1); the grey neighbours at (0, 0) and (3, 1) must
    // survive, and the same bitmap must come back.
    EXPECT_EQ(f->paint(target, &at), target);
    EXPECT_EQ(target->getPixel32(1, 1), A);
    EXPECT_EQ(target->getPixel32(2, 1), B);
    EXPECT_EQ(target->getPixel32(0, 0), grey);
    EXPECT_EQ(target->getPixel32(3, 1), grey);

    auto merged = rt::make<platform::BitmapData>(4, 4, true, grey);
    auto empty = frame(R{2, 2, 2, 1}, 2, 1);  // transparent pixels over grey
    empty->paint(merged, &at, true);
    // With merging, transparent pixels leave the grey beneath them; without it, the area is
    // cleared first and ends at 0.
    EXPECT_EQ(merged->getPixel32(1, 1), grey);
    empty->paint(merged, &at, false);
    EXPECT_EQ(merged->getPixel32(1, 1), 0u);

    auto wrongSize = rt::make<platform::BitmapData>(5, 5, true, grey);
    // With the last argument true, a 5 by 5 target does not match the 2 by 1 frame, so it is
    // disposed and a new bitmap is returned. Callers must go on with the result, not with the
    // bitmap they passed.
    auto fresh = f->paint(wrongSize, nullptr, false, true);
    EXPECT_NE(fresh, wrongSize);
    EXPECT_TRUE(wrongSize->disposed());
    EXPECT_EQ(fresh->width(), 2);

    auto nothing = rt::make<OrbFrame>(graphic);
    nothing->type = OrbFrame::TYPE_EMPTY;
    nothing->sourceSize->set(3, 2);
    // An empty frame still yields a transparent bitmap of its full size, with the sides swapped by
    // the quarter turn: 3 by 2 becomes 2 by 3.
    auto blank = nothing->paintRotatedAndFlipped(nullptr, nullptr, 90);
    EXPECT_EQ(blank->width(), 2);
    EXPECT_EQ(blank->height(), 3);
    EXPECT_EQ(blank->getPixel32(0, 0), 0u);
}

TEST_F(FrameTest, ClipToKeepsTheVisiblePartAndTheFullSize) {
    struct Case {
        const char* what;
        int32_t angle;
        R stored;
        double offset;
        R clip;
        int32_t type;
        R frame;
        double offX, offY;
    };
    auto big = OrbG::bitmap->create(64, 64, 0xFFFFFFFF, true);
    // The clip is given in upright image coordinates. With offset 5 the stored pixels cover 5 to
    // 25, so a clip at 8, 9 starts at 10 + 8 - 5 = 13 and 10 + 9 - 5 = 14. A clip starting at 25
    // merely touches and counts as a miss. For the +90 frame upright x is 40 - y, so columns 0 to
    // 10 come from stored rows 30 to 40.
    const Case cases[] = {
        {"partial", 0, R{10, 10, 20, 20}, 5, R{0, 0, 15, 15}, 0, R{10, 10, 10, 10}, 5, 5},
        {"inside", 0, R{10, 10, 20, 20}, 5, R{8, 9, 4, 4}, 0, R{13, 14, 4, 4}, 8, 9},
        {"missed", 0, R{10, 10, 20, 20}, 5, R{40, 40, 5, 5}, 2, R{0, 0, 0, 0}, 0, 0},
        {"touching", 0, R{10, 10, 20, 20}, 5, R{25, 5, 10, 10}, 2, R{0, 0, 0, 0}, 0, 0},
        {"turned +90", 90, R{0, 0, 30, 40}, 0, R{0, 0, 10, 30}, 0, R{0, 30, 30, 10}, 0, 0},
        {"turned -90", -90, R{0, 0, 30, 40}, 0, R{0, 0, 10, 30}, 0, R{0, 0, 30, 10}, 0, 0},
    };
    for (const Case& c : cases) {
        auto f = rt::make<OrbFrame>(big, c.angle);
        f->name = "clipped";
        f->set_frame(OrbRect::get(c.stored.x, c.stored.y, c.stored.width, c.stored.height));
        f->sourceSize->set(40, 40);
        f->offset->set(c.offset, c.offset);
        f->cacheFrameMatrix();
        auto clip = OrbRect::get(c.clip.x, c.clip.y, c.clip.width, c.clip.height);
        auto reused = rt::make<OrbFrame>(big);
        // Gives the reused frame a rectangle of its own, to show that clipTo overwrites old
        // content and returns the frame it was handed.
        reused->set_frame(OrbRect::get(1, 1, 1, 1));
        auto clipped = f->clipTo(clip, reused);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(clipped, reused);
        EXPECT_EQ(clipped->type, c.type);
        expectRect(*clipped->frame, c.frame.x, c.frame.y, c.frame.width, c.frame.height);
        EXPECT_EQ(clipped->offset->x, c.offX);
        EXPECT_EQ(clipped->offset->y, c.offY);
        EXPECT_EQ(clipped->sourceSize->x, 40);
        EXPECT_EQ(clipped->name, "clipped");
        EXPECT_EQ(clipped->angle, c.angle);
        // The caller's clip rectangle must come back unchanged, although clipTo works in shifted
        // and turned coordinates.
        expectRect(*clip, c.clip.x, c.clip.y, c.clip.width, c.clip.height);
    }
}

TEST_F(FrameTest, ClippedFramesDrawOnlyTheirPart) {
    auto f = frame(R{0, 0, 2, 1}, 2, 1);
    auto left = f->clipTo(OrbRect::get(0, 0, 1, 1));
    auto painted = left->paint();
    EXPECT_EQ(painted->getPixel32(0, 0), A);
    // The clipped frame is still 2 pixels wide, so the place where B was is painted transparent
    // instead of being cut off.
    EXPECT_EQ(painted->getPixel32(1, 0), 0u);
    // An empty frame clips to an empty frame.
    auto nothing = rt::make<OrbFrame>(graphic);
    nothing->type = OrbFrame::TYPE_EMPTY;
    EXPECT_EQ(nothing->clipTo(OrbRect::get(0, 0, 1, 1))->type, OrbFrame::TYPE_EMPTY);
}

TEST_F(FrameTest, SubFramesAndBordersCutTheUprightImage) {
    auto big = OrbG::bitmap->create(64, 64, 0xFFFFFFFF, true);
    auto trimmed = rt::make<OrbFrame>(big);
    trimmed->set_frame(OrbRect::get(10, 10, 20, 20));
    trimmed->sourceSize->set(30, 30);
    trimmed->offset->set(5, 5);
    // Unlike clipTo, subFrameTo makes the region the new full size. The pixels cover 5 to 25, so
    // the region 0 to 10 keeps 5 by 5 of them, still at offset 5.
    auto sub = trimmed->subFrameTo(OrbRect::get(0, 0, 10, 10));
    expectRect(*sub->frame, 10, 10, 5, 5);
    EXPECT_EQ(sub->offset->x, 5);
    EXPECT_EQ(sub->sourceSize->x, 10);

    // The region lies wholly in the transparent margin of 5, so the result is empty yet keeps the
    // requested 4 by 3 size.
    auto missed = trimmed->subFrameTo(OrbRect::get(0, 0, 4, 3));
    EXPECT_EQ(missed->type, OrbFrame::TYPE_EMPTY);
    expectRect(*missed->frame, 0, 0, 0, 0);
    EXPECT_EQ(missed->sourceSize->x, 4);
    EXPECT_EQ(missed->sourceSize->y, 3);
    EXPECT_EQ(missed->offset->x, 0);

    auto whole = rt::make<OrbFrame>(big);
    whole->name = "tile";
    whole->set_frame(OrbRect::get(0, 0, 32, 32));
    whole->sourceSize->set(32, 32);
    // The border comes off both sides, so 32 - 2 * 1 = 30 remain, starting at 1.
    auto bordered = whole->setBorderTo(OrbBasePoint::get(1, 1));
    expectRect(*bordered->frame, 1, 1, 30, 30);
    EXPECT_EQ(bordered->sourceSize->x, 30);
    EXPECT_EQ(bordered->name, "tile");
}

TEST_F(FrameTest, CopyToCopiesAllButDuration) {
    auto f = frame(R{1, 0, 2, 2}, 3, 3, 90, 1, 2, true, false);
    f->name = "a";
    f->duration = 0.5;
    auto copy = f->copyTo();
    EXPECT_EQ(copy->name, "a");
    EXPECT_EQ(copy->angle, 90);
    EXPECT_TRUE(copy->flipX);
    EXPECT_EQ(copy->duration, 0);
    // The copy owns a separate rectangle with equal values, so moving one frame's rectangle does
    // not move the other's.
    EXPECT_NE(copy->frame, f->frame);
    expectRect(*copy->frame, 1, 0, 2, 2);
    EXPECT_EQ(copy->offset->y, 2);
    EXPECT_EQ(copy->tileMatrix, f->tileMatrix);
    EXPECT_EQ(f->toString(), "(name: a)");
    EXPECT_EQ(rt::make<OrbFrame>()->toString(), "(name: null)");
}

}  // namespace
