/*
 * Checks how frames are cut from a graphic, named, grouped into collections and found again.
 * Collections are filed on their graphic by kind, and the factory functions for image and tile
 * frames first look there for one with equal values, so asking twice tends to give the same
 * object. The later tests build new sheets with spacing or borders around the tiles and check
 * where the frames land in them. The last one goes through the same types by name, as scripts do.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/graphics/frames/OrbTileFrames.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Maps.h"

namespace {

using R = platform::Rectangle;

// Shared base for the tests of frames and collections; the sheet tests further down derive from it
// to reuse its helpers.
class FrameCollectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrbG::renderTile = true;
        OrbG::renderBlit = false;
    }
    // Graphics live in a global cache together with the collections filed on them, so a look-up in
    // the next test could otherwise find this test's objects.
    void TearDown() override { OrbG::bitmap->reset(); }

    static rt::Ref<OrbGraphic> graphic(int32_t width, int32_t height) {
        return OrbG::bitmap->create(width, height, 0xFFFFFFFF, true);
    }
    static rt::Ref<OrbFrame> atlasFrame(OrbFramesCollection& atlas, const std::string& name, R rect) {
        // Adds an untrimmed, unturned frame: the source size equals the rectangle and the offset
        // is zero.
        return atlas.addAtlasFrame(OrbRect::get(rect.x, rect.y, rect.width, rect.height),
                                   OrbBasePoint::get(rect.width, rect.height), OrbBasePoint::get(), name);
    }
    static void expectRect(const OrbRect& r, R expected) {
        EXPECT_DOUBLE_EQ(r.x, expected.x);
        EXPECT_DOUBLE_EQ(r.y, expected.y);
        EXPECT_DOUBLE_EQ(r.width, expected.width);
        EXPECT_DOUBLE_EQ(r.height, expected.height);
    }
};

TEST_F(FrameCollectionsTest, FirstFrameOfANameWinsUnlessPushedOver) {
    auto g = graphic(100, 100);
    auto atlas = rt::make<OrbFramesCollection>(g, OrbFrameCollectionType::ATLAS);
    const auto first = atlasFrame(*atlas, "a", {0, 0, 10, 10});
    // The name is taken, so the second rectangle is ignored and the existing frame comes back.
    EXPECT_EQ(atlasFrame(*atlas, "a", {10, 0, 10, 10}), first);
    EXPECT_EQ(atlas->get_numFrames(), 1);

    auto other = rt::make<OrbFrame>(g);
    other->name = "a";
    other->set_frame(OrbRect::get(20, 0, 5, 5));
    EXPECT_EQ(atlas->pushFrame(other), first);
    EXPECT_EQ(atlas->get_numFrames(), 1);
    // Pushing over an existing name appends the frame and points the name at it, but does not
    // remove the old one, so the count goes to 2.
    EXPECT_EQ(atlas->pushFrame(other, true), other);
    EXPECT_EQ(atlas->get_numFrames(), 2);
    EXPECT_EQ(atlas->getByName("a"), other);
    // The look-up by name gives the pushed frame, whereas the index is that of the first frame in
    // the list with this name. After pushing over a name the two disagree.
    EXPECT_EQ(atlas->getIndexByName("a"), 0);
    EXPECT_EQ(atlas->getFrameIndex(other), 1);
    EXPECT_EQ(atlas->getIndexByName("missing"), -1);
    // An index outside the list gives null on either side and does not raise.
    EXPECT_EQ(atlas->getByIndex(-1), nullptr);
    EXPECT_EQ(atlas->getByIndex(2), nullptr);
}

TEST_F(FrameCollectionsTest, FrameRectanglesAreClippedToTheGraphic) {
    struct Case {
        R given, clipped;
    };
    // Clipping moves the near edge to 0 and cuts the far one: from -10 with a width of 20, 10
    // remain. A frame wholly to the right is pinned to the edge at 100 with width 0, and 95 + 20
    // is cut at 100 to a height of 5.
    const Case cases[] = {{{-10, -10, 20, 20}, {0, 0, 10, 10}},
                          {{120, 0, 10, 10}, {100, 0, 0, 10}},
                          {{90, 95, 20, 20}, {90, 95, 10, 5}}};
    auto g = graphic(100, 100);
    auto sheet = rt::make<OrbFramesCollection>(g);
    for (const Case& c : cases) {
        auto cell = sheet->addSpriteSheetFrame(OrbRect::get(c.given.x, c.given.y, c.given.width, c.given.height));
        expectRect(*cell->frame, c.clipped);
        // The source size follows the clipped rectangle and not the one asked for.
        EXPECT_EQ(cell->sourceSize->x, c.clipped.width);
        EXPECT_EQ(cell->sourceSize->y, c.clipped.height);
    }
}

TEST_F(FrameCollectionsTest, NameEditsAndPrefixLookups) {
    auto g = graphic(100, 100);
    auto atlas = rt::make<OrbFramesCollection>(g, OrbFrameCollectionType::ATLAS);
    atlasFrame(*atlas, "run1", {0, 0, 10, 10});
    atlasFrame(*atlas, "run2", {10, 0, 10, 10});
    atlasFrame(*atlas, "idle", {20, 0, 10, 10});
    // This frame has no name, so even the empty prefix skips it and finds three of the four
    // frames.
    atlas->addSpriteSheetFrame(OrbRect::get(30, 0, 10, 10));

    EXPECT_EQ(atlas->getAllByPrefix("").size(), 3u);
    EXPECT_EQ(atlas->getAllByPrefix("run").size(), 2u);
    EXPECT_TRUE(atlas->getAllByPrefix("jump").empty());

    atlas->addFramesOffsetByPrefix("run", 2, 3);
    // Adding accumulates: run1 gets 2 + 1 = 3 across, while run2 keeps the 3 down from the prefix
    // call. Setting, further on, replaces the sum.
    atlas->addFrameOffset("run1", 1, 1);
    EXPECT_EQ(atlas->getByName("run1")->offset->x, 3);
    EXPECT_EQ(atlas->getByName("run2")->offset->y, 3);
    atlas->setFramesOffsetByPrefix("run", 0, 0);
    EXPECT_EQ(atlas->getByName("run1")->offset->x, 0);

    atlas->setFrameDuration("idle", 0.25);
    // An unknown name is ignored: it neither raises nor creates a frame.
    atlas->setFrameDuration("nothing", 9);
    EXPECT_EQ(atlas->getByName("idle")->duration, 0.25);
    EXPECT_FALSE(atlas->exists("nothing"));

    // The plain collection has no bordered form and raises; image, tile and atlas collections
    // supply their own.
    EXPECT_THROW(atlas->addBorder(OrbBasePoint::get(1, 1)), rt::Error);
}

TEST_F(FrameCollectionsTest, CollectionsAreFiledByKindOnTheirGraphic) {
    auto g = graphic(8, 8);
    auto plain = rt::make<OrbFramesCollection>(g);
    EXPECT_EQ(plain->border->x, 0);
    EXPECT_EQ(plain->border->y, 0);
    // Constructing a collection is enough to file it on its graphic under its kind; there is no
    // separate call for that.
    auto image = rt::make<OrbImageFrame>(g);
    auto& images = g->getFramesCollections(OrbFrameCollectionType::IMAGE);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images.front(), image);
    EXPECT_TRUE(g->getFramesCollections(OrbFrameCollectionType::ATLAS).empty());

    // Without a graphic a collection still takes empty and pushed frames.
    auto loose = rt::make<OrbFramesCollection>(nullptr);
    EXPECT_EQ(loose->addEmptyFrame(OrbRect::get(0, 0, 4, 4))->sourceSize->x, 4);
    EXPECT_EQ(loose->pushFrame(atlasFrame(*plain, "p", {0, 0, 2, 2}))->name, "p");
    EXPECT_EQ(loose->get_numFrames(), 2);

    // An empty frame has just a size and no pixels, so its width of 16 is not clipped to the
    // 8-pixel graphic.
    auto empty = image->addEmptyFrame(OrbRect::get(3, 3, 16, 8));
    EXPECT_EQ(empty->type, OrbFrame::TYPE_EMPTY);
    EXPECT_EQ(empty->sourceSize->x, 16);
    image->destroy();
    // After destruction the object can still be asked for its frame, but frame and border are
    // gone.
    EXPECT_EQ(image->get_frame(), nullptr);
    EXPECT_EQ(image->border, nullptr);
}

// A USER kind made by name keeps its text: it reads back with it, and the graphic files each text
// apart.
TEST_F(FrameCollectionsTest, UserKindKeepsItsText) {
    auto g = graphic(8, 8);
    const rt::Value kinds(rt::EnumInfo::byName("orb.graphics.frames.OrbFrameCollectionType"));
    const rt::Value fonts[] = {rt::Value("fonts")};
    // A constructor with a parameter reads as a function from the enum, so it has to be called
    // with its text to give a value.
    const rt::Value user = rt::callValue(rt::getField(kinds, "USER"), std::span<const rt::Value>(fonts));
    const rt::Value args[] = {rt::Value(g), user};
    const rt::Value made = rt::ClassInfo::byName("orb.graphics.frames.OrbFramesCollection")->construct(args);
    const rt::Value typeValue = rt::getField(made, "type");
    const rt::EnumValue* type = typeValue.asEnumValue();
    ASSERT_TRUE(type);
    EXPECT_EQ(type->constructorName(), "USER");
    ASSERT_EQ(type->args.size(), 1u);
    EXPECT_EQ(type->args[0], rt::Value("fonts"));

    auto other = rt::make<OrbFramesCollection>(g, OrbFrameCollectionType(OrbFrameCollectionType::USER, "tiles"));
    // The text is part of the key under which a collection is filed. Asking for USER without a
    // text therefore finds neither of the two.
    EXPECT_EQ(g->getFramesCollections({OrbFrameCollectionType::USER, "fonts"}).size(), 1u);
    EXPECT_EQ(g->getFramesCollections({OrbFrameCollectionType::USER, "tiles"}).front(), other);
    EXPECT_TRUE(g->getFramesCollections(OrbFrameCollectionType::USER).empty());
}

TEST_F(FrameCollectionsTest, ImageFramesAreFoundAgain) {
    auto g = graphic(100, 50);
    // Without a region the frame spans the whole graphic. The collection is shared with the
    // graphic's own image frame, so just one is filed.
    auto whole = OrbImageFrame::fromGraphic(g);
    EXPECT_EQ(OrbImageFrame::fromGraphic(g), whole);
    EXPECT_EQ(g->get_imageFrame(), whole);
    EXPECT_EQ(g->getFramesCollections(OrbFrameCollectionType::IMAGE).size(), 1u);
    // Rectangles are compared with a small tolerance, so a difference of 5e-8 still matches.
    EXPECT_EQ(OrbImageFrame::findFrame(g, OrbRect(0, 0, 100 + 5e-8, 50)), whole);

    // The look-up happens before a zero size reaches the edge, so it does not find the first.
    auto region = OrbRect::get(10, 10, 0, 0);
    auto widened = OrbImageFrame::fromGraphic(g, region);
    expectRect(*widened->get_frame()->frame, {10, 10, 90, 40});
    // The zero size is filled in on the caller's own rectangle: 100 - 10 = 90 and 50 - 10 = 40.
    // Code that reuses a region afterwards sees the new size.
    expectRect(*region, {10, 10, 90, 40});
    // The look-up compares a size of 0 by 0 with the stored 90 by 40, so a second collection is
    // made.
    EXPECT_NE(OrbImageFrame::fromGraphic(g, OrbRect::get(10, 10, 0, 0)), widened);

    auto blank = OrbImageFrame::fromEmptyFrame(g, OrbRect::get(0, 0, 16, 16));
    // Empty frames are matched by size alone; the position 5, 5 plays no part.
    EXPECT_EQ(OrbImageFrame::findEmptyFrame(g, OrbRect(5, 5, 16, 16)), blank);
    EXPECT_EQ(OrbImageFrame::fromEmptyFrame(g, OrbRect::get(7, 7, 16, 16)), blank);
    EXPECT_EQ(OrbImageFrame::fromEmptyFrame(g, nullptr), nullptr);
    EXPECT_EQ(OrbImageFrame::fromGraphic(nullptr), nullptr);
    // An empty frame's collection is never found as a regular one.
    EXPECT_EQ(OrbImageFrame::findFrame(g, OrbRect(0, 0, 0, 0)), nullptr);
}

TEST_F(FrameCollectionsTest, ImageFrameOfATurnedFrameIsItsPlainStoredRectangle) {
    auto g = graphic(64, 64);
    // A frame turned by 90 degrees and flipped across, whose source size of 22 by 12 and offset of
    // 1 must all be left out of the image frame.
    auto turned = rt::make<OrbFrame>(g, 90, true);
    turned->name = "t";
    turned->set_frame(OrbRect::get(4, 8, 10, 20));
    turned->sourceSize->set(22, 12);
    turned->offset->set(1, 1);
    auto image = OrbImageFrame::fromFrame(turned);
    const auto& frame = *image->get_frame();
    EXPECT_EQ(frame.angle, 0);
    EXPECT_FALSE(frame.flipX);
    EXPECT_EQ(frame.offset->x, 0);
    EXPECT_EQ(frame.name, std::nullopt);
    // The sides stay 10 by 20 as stored on the sheet and are not swapped for the turn.
    expectRect(*frame.frame, {4, 8, 10, 20});
    EXPECT_EQ(OrbImageFrame::fromFrame(turned), image);
}

TEST_F(FrameCollectionsTest, ImageFrameBordersInsetTheFrame) {
    auto g = graphic(32, 32);
    auto whole = OrbImageFrame::fromGraphic(g);
    // A zero border changes nothing, so the collection returns itself.
    EXPECT_EQ(whole->addBorder(OrbBasePoint::get(0, 0)), whole);

    // The method is declared to return the base type, so the cast also checks that an image
    // collection yields an image collection.
    auto bordered = rt::Ref<OrbImageFrame>(dynamic_cast<OrbImageFrame*>(whole->addBorder(OrbBasePoint::get(2, 2)).get()));
    ASSERT_TRUE(bordered);
    EXPECT_EQ(bordered->border->x, 2);
    // The frame moves in by 2 and loses 2 on each side: 32 - 2 * 2 = 28.
    expectRect(*bordered->get_frame()->frame, {2, 2, 28, 28});
    EXPECT_EQ(bordered->get_frame()->sourceSize->x, 28);
    EXPECT_EQ(whole->addBorder(OrbBasePoint::get(2, 2)), bordered);
}

TEST_F(FrameCollectionsTest, TileGridsAreCutRowByRow) {
    struct Case {
        const char* what;
        double tileW, tileH, spacing;
        bool region;
        R regionRect;
        // The grid the cut should give; frames are numbered along the first row, then along the
        // next.
        int32_t cols, rows;
        R firstOfSecond;  // the frame at index cols (first tile of the second row, or the second tile)
    };
    // The count is (size + spacing) / (tile + spacing), rounded down. Whole: 100 / 32 gives 3
    // columns. Spaced: 66 / 34 gives 1 row. To the edge: 80 / 16 gives 5 and 56 / 16 gives 3. The
    // fractional case is rounded first, to 16 by 16 tiles without spacing in a 40 by 32 region,
    // which gives 2 by 2. A tile width of 0 counts as a single column.
    const Case cases[] = {
        {"whole", 32, 32, 0, false, {}, 3, 2, {0, 32, 32, 32}},
        {"spaced", 32, 32, 2, false, {}, 3, 1, {34, 0, 32, 32}},
        {"region to the edge", 16, 16, 0, true, {20, 8, 0, 0}, 5, 3, {20, 24, 16, 16}},
        {"fractional sizes round down", 16.9, 16.5, 0.5, true, {0.7, 0.2, 40.9, 32.3}, 2, 2, {0, 16, 16, 16}},
        {"no tile width", 0, 32, 0, false, {}, 1, 2, {0, 32, 0, 32}},
    };
    for (const Case& c : cases) {
        auto g = graphic(100, 64);
        auto tiles = OrbTileFrames::fromGraphic(
            g, OrbBasePoint::get(c.tileW, c.tileH),
            c.region ? OrbRect::get(c.regionRect.x, c.regionRect.y, c.regionRect.width, c.regionRect.height) : nullptr,
            OrbBasePoint::get(c.spacing, c.spacing));
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tiles->numCols, c.cols);
        EXPECT_EQ(tiles->numRows, c.rows);
        ASSERT_EQ(tiles->get_numFrames(), c.cols * c.rows);
        // With more than one row the index equal to the column count is the first tile of the
        // second row; with one row it would be out of range, so the second tile is used.
        const int32_t probe = c.rows > 1 ? c.cols : 1;
        expectRect(*tiles->getByIndex(probe)->frame, c.firstOfSecond);
        // The column is not checked against the grid's width, so a column one past the end of row
        // 0 runs on into row 1.
        EXPECT_EQ(tiles->getByTilePosition(c.rows > 1 ? c.cols : 1, 0), tiles->getByIndex(probe));
        EXPECT_EQ(tiles->getByTilePosition(0, c.rows), nullptr);
        // The cases are independent of each other, so the graphic and its grids are dropped before
        // the next one.
        OrbG::bitmap->reset();
    }
}

TEST_F(FrameCollectionsTest, TileGridsAreFoundAgainForEqualValues) {
    auto g = graphic(100, 64);
    auto tiles = OrbTileFrames::fromGraphic(g, OrbBasePoint::get(32, 32));
    // Left-out spacing equals a spacing of zero, and on the next line a left-out region equals the
    // full size of the graphic.
    EXPECT_EQ(OrbTileFrames::fromGraphic(g, OrbBasePoint::get(32, 32), nullptr, OrbBasePoint::get(0, 0)), tiles);
    EXPECT_EQ(OrbTileFrames::fromGraphic(g, OrbBasePoint::get(32, 32), OrbRect::get(0, 0, 100, 64)), tiles);
    EXPECT_NE(OrbTileFrames::fromGraphic(g, OrbBasePoint::get(32, 32), nullptr, OrbBasePoint::get(2, 2)), tiles);
    EXPECT_EQ(g->getFramesCollections(OrbFrameCollectionType::TILES).size(), 2u);
}

TEST_F(FrameCollectionsTest, TilesOfAFrameCoverOnlyThatFrame) {
    auto g = graphic(64, 64);
    auto whole = OrbTileFrames::fromGraphic(g, OrbBasePoint::get(16, 16));
    auto atlas = rt::make<OrbFramesCollection>(g, OrbFrameCollectionType::ATLAS);
    auto part = atlasFrame(*atlas, "part", {32, 16, 32, 16});
    auto tiles = OrbTileFrames::fromFrame(part, OrbBasePoint::get(16, 16));
    // The tile size is the same, but the region differs, so the grid over the whole graphic must
    // not be taken for that of the part.
    EXPECT_NE(tiles, whole);
    EXPECT_EQ(tiles->numCols, 2);
    EXPECT_EQ(tiles->numRows, 1);
    // The grid starts at the frame's own corner: 32 + 16 = 48 across and 16 down.
    expectRect(*tiles->getByIndex(1)->frame, {48, 16, 16, 16});
    EXPECT_EQ(OrbTileFrames::fromFrame(part, OrbBasePoint::get(16, 16)), tiles);
}

TEST_F(FrameCollectionsTest, TileBordersShrinkTilesAndAreFoundAgain) {
    auto g = graphic(32, 32);
    auto tiles = OrbTileFrames::fromGraphic(g, OrbBasePoint::get(16, 16));
    auto once = rt::Ref<OrbTileFrames>(dynamic_cast<OrbTileFrames*>(tiles->addBorder(OrbBasePoint::get(1, 1)).get()));
    ASSERT_TRUE(once);
    // A border comes off both sides of every tile: 16 - 2 * 1 = 14.
    EXPECT_EQ(once->tileSize->x, 14);
    EXPECT_EQ(once->border->x, 1);
    // Tile 3 is in the second column and row, whose cell starts at 16, 16; the border adds 1. The
    // cells keep their distance although the tiles shrink.
    expectRect(*once->getByIndex(3)->frame, {17, 17, 14, 14});
    auto twice = rt::Ref<OrbTileFrames>(dynamic_cast<OrbTileFrames*>(once->addBorder(OrbBasePoint::get(1, 1)).get()));
    // Borders add up when applied in turn: 1 + 1 = 2 on each side, so 16 - 4 = 12.
    EXPECT_EQ(twice->tileSize->x, 12);
    EXPECT_EQ(twice->border->x, 2);
    EXPECT_EQ(tiles->addBorder(OrbBasePoint::get(1, 1)), once);
}

TEST_F(FrameCollectionsTest, TilesFromNamedFramesAreOrderedByNumber) {
    auto g = graphic(64, 64), other = graphic(8, 8);
    auto atlas = rt::make<OrbFramesCollection>(g, OrbFrameCollectionType::ATLAS);
    // Added out of order on purpose. Sorted as text, walk10 would come before walk2; the reader
    // must compare the number that follows the prefix.
    const auto ten = atlasFrame(*atlas, "walk10.png", {0, 0, 8, 8});
    const auto two = atlasFrame(*atlas, "walk2.png", {8, 0, 8, 8});
    const auto one = atlasFrame(*atlas, "walk1.png", {16, 0, 8, 8});
    atlasFrame(*atlas, "idle", {24, 0, 8, 8});

    auto walk = OrbTileFrames::fromAtlasByPrefix(atlas, "walk");
    ASSERT_TRUE(walk);
    // The row holds the very same frame objects as the atlas, not copies of them.
    const std::vector<rt::Ref<OrbFrame>> expected{one, two, ten};
    EXPECT_EQ(walk->frames, expected);
    EXPECT_EQ(walk->numCols, 3);
    EXPECT_EQ(walk->numRows, 1);
    EXPECT_EQ(walk->getByName("walk2.png"), two);
    EXPECT_EQ(OrbTileFrames::fromAtlasByPrefix(atlas, "jump"), nullptr);
    EXPECT_EQ(OrbTileFrames::fromFrames({one}) ->numCols, 1);

    auto foreign = rt::make<OrbFramesCollection>(other, OrbFrameCollectionType::ATLAS);
    // Tiles must share one graphic and, as the next line checks, one size; a mismatch gives null.
    EXPECT_EQ(OrbTileFrames::fromFrames({one, atlasFrame(*foreign, "x", {0, 0, 8, 8})}), nullptr);
    EXPECT_EQ(OrbTileFrames::fromFrames({one, atlasFrame(*atlas, "big", {32, 0, 16, 8})}), nullptr);
    // An empty list raises, whereas a prefix without a match above gives null.
    EXPECT_THROW(OrbTileFrames::fromFrames({}), rt::Error);

    // The row holds the atlas's own frames: letting it go leaves them intact.
    walk->destroy();
    ASSERT_TRUE(one->frame);
    EXPECT_EQ(one->name, "walk1.png");
}

}  // namespace

namespace {

class FrameSheetsTest : public FrameCollectionsTest {
protected:
    // A sheet of `count` 16 × 16 tiles in a row, tile i filled with colour 0xFF000000 | (i + 1).
    static rt::Ref<OrbGraphic> sheet(int count) {
        auto bitmap = rt::make<platform::BitmapData>(16 * count, 16, true, 0);
        // The colour carries the tile's number, so a single pixel tells which tile has landed at a
        // place. Counting from 1 keeps the first tile distinct from opaque black.
        for (int i = 0; i < count; ++i) bitmap->fillRect({16.0 * i, 0, 16, 16}, 0xFF000000u | uint32_t(i + 1));
        return OrbG::bitmap->add(rt::Value(bitmap));
    }
};

TEST_F(FrameSheetsTest, LaidOutSheetsAreKeyedBySizeSpacingBorderAndRegion) {
    struct Case {
        rt::Ref<OrbBasePoint> size, spacing, border;
        rt::Ref<OrbRect> region;
        const char* key;
    };
    // Parts that are null are left out of the key. The others follow in a fixed order, region,
    // frame size, spaces, border, and whole numbers are written without a fraction, so equal
    // layouts give equal keys.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "t"},
        {nullptr, nullptr, nullptr, OrbRect::get(0, 0, 32.5, 16), "t_Region:0_0_32.5_16"},
        {OrbBasePoint::get(16, 16), OrbBasePoint::get(2, 2), nullptr, nullptr, "t_FrameSize:16_16_Spaces:2_2"},
        {OrbBasePoint::get(8, 4), nullptr, OrbBasePoint::get(1, 0.25), OrbRect::get(1, 2, 3, 4),
         "t_Region:1_2_3_4_FrameSize:8_4_Border:1_0.25"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrbG::bitmap->getKeyWithSpacesAndBorders("t", c.size, c.spacing, c.border, c.region), c.key);
}

TEST_F(FrameSheetsTest, BorderedImageShowsTheImageInsideItsBorder) {
    auto g = sheet(2);
    auto image = OrbImageFrame::fromBitmapAddSpacesAndBorders(rt::Value(g), OrbBasePoint::get(1, 1));
    ASSERT_TRUE(image);
    const auto& frame = *image->get_frame();
    // The 32 by 16 sheet gains 1 pixel on every side, which makes it 34 by 18, and the frame
    // starts at 1, 1 with the original size.
    EXPECT_EQ(frame.parent->width, 34);
    EXPECT_EQ(frame.parent->height, 18);
    expectRect(*frame.frame, {1, 1, 32, 16});
    EXPECT_EQ(frame.parent->bitmap->getPixel32(0, 0), 0xFF000001u);  // the repeated corner
    auto again = OrbImageFrame::fromBitmapAddSpacesAndBorders(rt::Value(g), OrbBasePoint::get(1, 1));
    // The two calls are compared by graphic: the widened sheet is built once and found again in
    // the cache.
    EXPECT_EQ(again->get_frame()->parent, frame.parent);
    EXPECT_EQ(OrbImageFrame::fromBitmapAddSpacesAndBorders(rt::Value("no such asset"), OrbBasePoint::get(1, 1)),
              nullptr);
}

TEST_F(FrameSheetsTest, SpacedAndBorderedTilesShowEachTileAtItsSize) {
    auto g = sheet(2);
    auto tiles = OrbTileFrames::fromBitmapAddSpacesAndBorders(rt::Value(g), OrbBasePoint::get(16, 16),
                                                              OrbBasePoint::get(2, 2), OrbBasePoint::get(1, 1));
    ASSERT_TRUE(tiles);
    ASSERT_EQ(tiles->get_numFrames(), 2);
    EXPECT_EQ(tiles->border->x, 1);
    // Two tiles of 16, one gap of 2, and a border of 1 on both sides of both tiles: 32 + 2 + 4 =
    // 38.
    EXPECT_EQ(tiles->parent->width, 16 * 2 + 2 + 4);
    // The second tile starts after the first with its borders (18), the gap (2) and its own left
    // border (1), at 21. Unlike addBorder, this keeps the tile at its full 16 pixels, since the
    // sheet grows instead.
    expectRect(*tiles->getByIndex(1)->frame, {21, 1, 16, 16});
    const auto painted = tiles->getByIndex(1)->paint();
    EXPECT_EQ(painted->getPixel32(0, 0), 0xFF000002u);
    // The first and the last pixel both show the colour of tile 2, so neither border nor gap leaks
    // into the frame.
    EXPECT_EQ(painted->getPixel32(15, 15), 0xFF000002u);
    EXPECT_EQ(OrbTileFrames::fromBitmapAddSpacesAndBorders(rt::Value(g), OrbBasePoint::get(16, 16),
                                                           OrbBasePoint::get(2, 2), OrbBasePoint::get(1, 1)),
              tiles);
}

TEST_F(FrameSheetsTest, CombinedTileSetsFillANearSquareGrid) {
    struct Case {
        int tiles;
        int width, height, cols, rows;
    };
    // The column count is the square root rounded down, and the rows take what is needed: 3 tiles
    // give 1 column and 3 rows, 4 tiles give 2 by 2.
    const Case cases[] = {{4, 32, 32, 2, 2}, {3, 16, 48, 1, 3}, {1, 16, 16, 1, 1}};
    for (const Case& c : cases) {
        auto set = OrbTileFrames::fromGraphic(sheet(c.tiles), OrbBasePoint::get(16, 16));
        // A null entry in the list is skipped.
        auto combined = OrbTileFrames::combineTileFrames({nullptr, set});
        SCOPED_TRACE(c.tiles);
        ASSERT_TRUE(combined);
        EXPECT_EQ(combined->parent->width, c.width);
        EXPECT_EQ(combined->parent->height, c.height);
        EXPECT_EQ(combined->numCols, c.cols);
        EXPECT_EQ(combined->numRows, c.rows);
        ASSERT_EQ(combined->get_numFrames(), c.tiles);
        // The last tile has to carry the highest colour number, which shows that order and pixels
        // survived the copying.
        const auto last = combined->getByIndex(c.tiles - 1);
        EXPECT_EQ(combined->parent->bitmap->getPixel32(int(last->frame->x), int(last->frame->y)),
                  0xFF000000u | uint32_t(c.tiles));
        OrbG::bitmap->reset();
    }
    EXPECT_EQ(OrbTileFrames::combineTileFrames({}), nullptr);

    auto bordered = OrbTileFrames::combineTileSets({rt::Value(sheet(2))}, OrbBasePoint::get(16, 16),
                                                   OrbBasePoint::get(1, 1), OrbBasePoint::get(2, 2));
    ASSERT_TRUE(bordered);
    // The first tile sits behind its border of 2, while the corner pixel checked next repeats the
    // tile's own colour.
    expectRect(*bordered->getByIndex(0)->frame, {2, 2, 16, 16});
    EXPECT_EQ(bordered->parent->bitmap->getPixel32(0, 0), 0xFF000001u);
}

}  // namespace

namespace {

TEST_F(FrameCollectionsTest, FramesAndCollectionsWorkByName) {
    using rt::Value;
    using Args = std::vector<Value>;
    const Value tilesClass(rt::ClassInfo::byName("orb.graphics.frames.OrbTileFrames"));
    const Value frameClass(rt::ClassInfo::byName("orb.graphics.frames.OrbFrame"));
    const Value tiles = rt::callMethod(tilesClass, "fromGraphic", Args{Value(graphic(64, 16)), Value(OrbBasePoint::get(16, 16))});
    EXPECT_EQ(rt::getProperty(tiles, "numFrames").toInt(), 4);

    auto atlas = rt::make<OrbFramesCollection>(graphic(64, 64), OrbFrameCollectionType::ATLAS);
    auto ten = atlasFrame(*atlas, "a10", {0, 0, 8, 8}), two = atlasFrame(*atlas, "a2", {8, 0, 8, 8});
    auto list = rt::make<rt::Array>();
    list->items = {Value(ten), Value(two)};
    // The two numbers are the lengths of the text before and after the number in a name. With a
    // prefix of 1 and nothing behind, a10 and a2 compare as 10 and 2, so a2 moves to the front of
    // the list, which is sorted in place.
    rt::callMethod(frameClass, "sort", Args{Value(list), 1, 0});
    EXPECT_EQ(list->items.front().as<OrbFrame>(), two.get());

    const Value hash = rt::getProperty(Value(atlas), "framesHash");
    ASSERT_TRUE(hash.as<rt::StringMap>());
    EXPECT_EQ(hash.as<rt::StringMap>()->get("a2").as<OrbFrame>(), two.get());

    int visited = 0;
    // The callback captures the counter by reference, so it must be called while this test is
    // running.
    auto count = rt::makeFunction("count", 1, [&](std::span<const Value>) { return ++visited, Value(); });
    rt::callMethod(Value(atlas), "forEachByPrefix", Args{"a", Value(count)});
    EXPECT_EQ(visited, 2);

    const Value bounds = rt::callMethod(Value(two), "getDrawFrameRect", Args{Value(rt::make<OrbMatrix>(1, 0, 0, 1, 1, 1))});
    ASSERT_TRUE(bounds.as<platform::RectangleObject>());
    // The rectangle on the sheet starts at 8, and the matrix moves it by 1.
    EXPECT_EQ(bounds.as<platform::RectangleObject>()->x, 9);
    const Value painted = rt::callMethod(Value(two), "paint", Args{});
    EXPECT_EQ(painted.as<platform::BitmapData>()->width(), 8);

    const rt::EnumInfo* kinds = rt::EnumInfo::byName("orb.graphics.frames.OrbFrameCollectionType");
    ASSERT_TRUE(kinds);
    // USER takes its text as one argument, so callers by name see it as a constructor with a
    // parameter, while TILES reads as a plain value.
    EXPECT_EQ(kinds->constructors()[size_t(kinds->indexOf("USER"))].arity, 1);
    EXPECT_EQ(rt::getField(tiles, "type").toString(), "TILES");
}

}  // namespace
