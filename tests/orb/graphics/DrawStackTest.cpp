/*
 * Checks how a camera gathers drawn frames into batches and what those batches put on the screen.
 * Drawing a frame adds a quad to the current batch if graphic and settings match, or else links a
 * new batch at the end of the draw stack; rendering then walks the stack, and clearing it gives
 * the batches back for reuse. Some tests inspect the batch arrays directly, others render into a
 * small window and read pixels back. The window has to exist before the camera's sprite is placed
 * in it, which the fixture takes care of.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../ManualWindow.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "platform/display/Graphics.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"

namespace {

class DrawStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrbG::renderTile = true;
        OrbG::renderBlit = false;
        app = manualWindow(64, 48);
        // No game measures the window here: one stage pixel per game pixel.
        OrbG::scaleMode->scale->set(1, 1);
        camera = rt::make<OrbCamera>(0, 0, 64, 48);
        // The camera draws into its own sprite, which shows up in the window's picture only as a
        // child of the root.
        app->root().addChild(camera->flashSprite);
    }
    // The stack is emptied before the bitmap cache is reset, so that no batch still refers to a
    // graphic when the cache lets go of it.
    void TearDown() override {
        camera->clearDrawStack();
        app->root().removeChild(camera->flashSprite.get());
        OrbG::bitmap->reset();
    }

    // A 4×4 graphic of one colour and its whole-image frame.
    static rt::Ref<OrbFrame> solidFrame(uint32_t color) {
        return OrbG::bitmap->create(4, 4, color, true)->get_imageFrame()->get_frame();
    }
    // Lists the batches in drawing order as bare pointers, which own nothing; the camera or the
    // pool of reusable items must keep them alive.
    std::vector<OrbDrawBaseItem*> stack() const {
        std::vector<OrbDrawBaseItem*> items;
        for (auto item = camera->_headOfDrawStack; item; item = item->next) items.push_back(item.get());
        return items;
    }
    // Draws the camera's stack over black and reads the pixel back.
    uint32_t renderedPixel(int x, int y) {
        // Drawing commands add up on the canvas, so the last call's output goes first; the black
        // fill must come before the batches, or it would cover them.
        camera->canvas->graphics()->clear();
        camera->fill(0x000000, true, 1.0);
        camera->render();
        return app->readFrame()->getPixel32(x, y);
    }

    // Members are destroyed in reverse order, so the window, declared first, outlives the camera.
    std::unique_ptr<platform::Application> app;
    rt::Ref<OrbCamera> camera;
    OrbMatrix matrix;
};

TEST_F(DrawStackTest, OnlyConsecutiveMatchingDrawsShareABatch) {
    const auto a = solidFrame(0xFFFF0000), b = solidFrame(0xFF00FF00);
    platform::ColorTransform faded;
    faded.alphaMultiplier = 0.5;
    platform::ColorTransform offset;
    offset.alphaOffset = 10;

    // Seven draws make six batches. The first two share one, then b interrupts it, and a cannot go
    // back to the earlier batch without changing the drawing order. The draws with an offset, with
    // a blend mode and with a shader each open one more.
    camera->drawPixels(a.get(), nullptr, matrix);
    camera->drawPixels(a.get(), nullptr, matrix, &faded);  // alpha alone does not colour the batch
    camera->drawPixels(b.get(), nullptr, matrix);
    camera->drawPixels(a.get(), nullptr, matrix);
    camera->drawPixels(a.get(), nullptr, matrix, &offset);
    camera->drawPixels(a.get(), nullptr, matrix, nullptr, platform::BlendMode::NORMAL);
    camera->drawPixels(a.get(), nullptr, matrix, nullptr, std::nullopt, false, a->parent->shader);

    const auto items = stack();
    ASSERT_EQ(items.size(), 6u);
    auto* first = static_cast<OrbDrawQuadsItem*>(items[0]);
    // Two quads with four numbers each for the rectangle, and one alpha for each of a quad's four
    // corners.
    EXPECT_EQ(first->rects.size(), 8u);
    EXPECT_EQ(first->alphas, (std::vector<double>{1, 1, 1, 1, 0.5, 0.5, 0.5, 0.5}));
    EXPECT_TRUE(first->colorMultipliers.empty());
    EXPECT_EQ(items[1]->graphics, b->parent);
    // Item 3 is the draw with the alpha offset: an offset alone sets the offsets flag but not the
    // colour flag.
    EXPECT_FALSE(items[3]->colored);
    EXPECT_TRUE(items[3]->hasColorOffsets);
    EXPECT_EQ(camera->_currentDrawItem.get(), items.back());
    // The draw stack begins with the oldest batch, the chain of tile batches with the newest.
    EXPECT_EQ(camera->_headTiles.get(), items.back());

    // Cleared items serve the next frame, of this camera or another.
    camera->clearDrawStack();
    EXPECT_TRUE(stack().empty());
    auto other = rt::make<OrbCamera>(0, 0, 64, 48);
    other->drawPixels(b.get(), nullptr, matrix);
    auto* reused = other->_headOfDrawStack.get();
    // Which pooled item comes back first is left open; that it is one of the old addresses is what
    // matters. The next check shows that its old quads were dropped.
    EXPECT_TRUE(reused == items[0] || reused == items.back() || reused == items[1]);
    EXPECT_EQ(static_cast<OrbDrawQuadsItem*>(reused)->rects.size(), 4u);
    other->clearDrawStack();
}

// A batch drawn as tinted quads still lists four alphas per quad, also by name.
TEST_F(DrawStackTest, PlainTintedQuadsKeepTheirAlphas) {
    const auto a = solidFrame(0xFFFF0000);
    platform::ColorTransform faded;
    // 51 / 255 is 0.2 and falls on a whole step of an 8-bit alpha, so it can be compared exactly
    // after being packed into a tint.
    faded.alphaMultiplier = 51 / 255.0;
    camera->drawPixels(a.get(), nullptr, matrix);
    camera->drawPixels(a.get(), nullptr, matrix, &faded);
    auto* item = static_cast<OrbDrawQuadsItem*>(stack().at(0));
    EXPECT_TRUE(item->plainTints);
    const double f = 51 / 255.0;
    EXPECT_EQ(item->alphas, (std::vector<double>{1, 1, 1, 1, f, f, f, f}));
    // Access by name also has to give the expanded form: two quads times four corners makes eight
    // values.
    const rt::Value byName = rt::getProperty(rt::Value(item), "alphas");
    ASSERT_NE(byName.asArray(), nullptr);
    EXPECT_EQ(byName.asArray()->items.size(), 8u);
    camera->clearDrawStack();
}

// A batch given room for its quads up front takes them all without moving its arrays, coloured
// ones included, and keeps that room for the next frame's batch of the graphic.
TEST_F(DrawStackTest, ReservedRoomTakesTheQuadsInPlace) {
    const auto a = solidFrame(0xFFFF0000);
    platform::ColorTransform tint;
    tint.redMultiplier = 0.3;
    const platform::ColorTransform* transforms[] = {nullptr, &tint};
    for (const platform::ColorTransform* transform : transforms) {
        // The batch is opened by hand with the same settings the draws below will ask for;
        // otherwise the first draw would start another one and the reserved room would go unused.
        auto& item = *camera->startQuadBatch(a->parent.get(), transform != nullptr, false, std::nullopt);
        item.reserveQuads(40);
        // The addresses are taken after reserving. A vector that grows past its capacity moves its
        // data, so an unchanged address proves that no growth took place.
        const double* rects = item.rects.data();
        const double* multipliers = item.colorMultipliers.data();
        for (int i = 0; i < 40; ++i) camera->drawPixels(a.get(), nullptr, matrix, transform);
        ASSERT_EQ(stack().size(), 1u);
        EXPECT_EQ(item.rects.size(), 160u);
        EXPECT_EQ(item.rects.data(), rects);
        if (transform) {
            // 40 quads times 4 corners times 4 colour channels.
            EXPECT_EQ(item.colorMultipliers.size(), 640u);
            EXPECT_EQ(item.colorMultipliers.data(), multipliers);
        }
        camera->clearDrawStack();
        camera->drawPixels(a.get(), nullptr, matrix, transform);
        // One quad needs 4 numbers, so a capacity of 160 must come from the batch recycled a
        // moment ago.
        EXPECT_GE(static_cast<OrbDrawQuadsItem*>(stack().at(0))->rects.capacity(), 160u);
        camera->clearDrawStack();
    }
}

TEST_F(DrawStackTest, OneDrawingCallPerNonEmptyBatch) {
    const auto a = solidFrame(0xFFFF0000), b = solidFrame(0xFF0000FF);
    // Scaled by 8, the 4 by 4 frame covers 0 to 31 both ways. The translation comes after the
    // scale and so counts in screen pixels, which puts the second quad at 32 to 63.
    matrix.scale(8, 8);
    camera->drawPixels(a.get(), nullptr, matrix);
    matrix.translate(32, 0);
    camera->drawPixels(a.get(), nullptr, matrix);
    camera->copyPixels(b.get(), nullptr, nullptr, {0, 40});
    camera->startQuadBatch(a->parent.get(), false, false, platform::BlendMode::ADD);  // stays empty
    // The counter is shared by all items and keeps running, so it is set to 0 just before
    // rendering. Two quads of a make one call, b makes the second, and the empty batch makes none.
    OrbDrawBaseItem::drawCalls = 0;
    EXPECT_EQ(renderedPixel(16, 16), 0xFFFF0000u);
    EXPECT_EQ(OrbDrawBaseItem::drawCalls, 2);
    EXPECT_EQ(app->readFrame()->getPixel32(48, 16), 0xFFFF0000u);
    EXPECT_EQ(app->readFrame()->getPixel32(2, 42), 0xFF0000FFu);
    // This point lies below the 32-pixel quads and beside the small blue one, so the black fill
    // shows through.
    EXPECT_EQ(app->readFrame()->getPixel32(16, 36), 0xFF000000u);
}

// The sprite shader by read-back: a 16×16 quad of one texel colour under one colour transform.
TEST_F(DrawStackTest, SpriteShaderAppliesAlphaAndColourTransform) {
    struct Case {
        const char* what;
        uint32_t texel;
        platform::ColorTransform transform;
        uint32_t expected;  // over opaque black
    };
    // Worked over black: half alpha turns 255 into about 128, or 0x80. With multipliers of 0 a red
    // offset of 255 is still weighted by the texel's alpha 0x80, giving red 0x80. An alpha offset
    // of -255 leaves nothing, and offsets do not lift a texel whose alpha is 0.
    platform::ColorTransform half, redOnly, redOffset, gone, transparentLifted;
    half.alphaMultiplier = 0.5;
    redOnly.greenMultiplier = redOnly.blueMultiplier = 0;
    redOffset.redMultiplier = redOffset.greenMultiplier = redOffset.blueMultiplier = 0;
    redOffset.redOffset = 255;
    gone.redMultiplier = 0.99;
    gone.alphaOffset = -255;
    transparentLifted.redMultiplier = 0.5;
    transparentLifted.alphaOffset = 255;
    transparentLifted.redOffset = 255;
    const Case cases[] = {
        {"faded white", 0xFFFFFFFF, half, 0xFF808080},
        {"multipliers keep red", 0xFFFFFFFF, redOnly, 0xFFFF0000},
        {"red offset at the texel's alpha", 0x80FFFFFF, redOffset, 0xFF800000},
        {"negative alpha offset clears", 0xFFFFFFFF, gone, 0xFF000000},
        {"transparent texel stays transparent", 0x00000000, transparentLifted, 0xFF000000},
    };
    // The 4 by 4 frame becomes 16 by 16, so the pixel read at (8, 8) lies well inside it, away
    // from blended edges.
    matrix.scale(4, 4);
    for (const Case& c : cases) {
        const auto frame = solidFrame(c.texel);
        camera->clearDrawStack();
        camera->drawPixels(frame.get(), nullptr, matrix, &c.transform);
        const uint32_t got = renderedPixel(8, 8);
        // The four 8-bit channels are compared one by one with a tolerance of 2, as rounding may
        // differ between renderers.
        for (int shift : {0, 8, 16, 24})
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((c.expected >> shift) & 0xFF), 2)
                << c.what;
    }
}

}  // namespace

// Scripts draw frames with display-list matrices, points and colour transforms and read the
// batch's arrays as copies.
TEST_F(DrawStackTest, ScriptsDrawPixelsByName) {
    using Args = std::vector<rt::Value>;
    const auto a = solidFrame(0xFFFF0000);
    auto make = [](const char* name, Args args) { return rt::ClassInfo::byName(name)->construct(args); };
    const rt::Value cam(camera);
    rt::callMethod(cam, "drawPixels", Args{a, rt::Value(), make("openfl.geom.Matrix", {2, 0, 0, 2, 8, 8})});
    // The new matrix is the identity and 0.5 is the red multiplier, the first argument of a colour
    // transform.
    rt::callMethod(cam, "drawPixels",
                   Args{a, rt::Value(), make("orb.math.OrbMatrix", {}), make("openfl.geom.ColorTransform", {0.5})});
    rt::callMethod(cam, "copyPixels", Args{a, rt::Value(), rt::Value(), make("openfl.geom.Point", {40, 0})});

    const auto items = stack();
    ASSERT_EQ(items.size(), 3u);  // the colour transform starts a coloured batch
    const rt::Value first(items[0]);
    EXPECT_EQ(rt::getField(first, "transforms").toString(), "[2,0,0,2,8,8]");
    rt::getField(first, "rects").asArray()->set(0, 99);
    EXPECT_EQ(static_cast<OrbDrawQuadsItem*>(items[0])->rects[0], 0);  // a copy
    EXPECT_EQ(rt::getField(rt::Value(items[1]), "colorMultipliers").asArray()->get(0).toFloat(), 0.5);
    // A point given to copyPixels ends up as the translation of an otherwise plain matrix.
    EXPECT_EQ(rt::getField(rt::Value(items[2]), "transforms").toString(), "[1,0,0,1,40,0]");
}

TEST(DrawItemChainTest, ChainsOfAnyLengthAreFreedWithoutDeepRecursion) {
    // Half a million items in one chain through `next`, each also linked through `nextTyped` to
    // the one before, as a frame of that many batches leaves them; a shared item survives.
    auto kept = rt::make<OrbDrawBaseItem>();
    {
        // Leaving the block drops the last reference to the newest item, and with it the whole
        // chain. Freed by nested destructors, half a million items would overflow the call stack.
        rt::Ref<OrbDrawBaseItem> head;
        for (int32_t i = 0; i < 500000; ++i) {
            auto item = rt::make<OrbDrawBaseItem>();
            // This must read head before the next line moves it away. Every thousandth item links
            // to the shared one instead, which makes 500 extra references that have to be given
            // back.
            item->nextTyped = i % 1000 == 0 ? kept : head;
            item->next = std::move(head);
            head = std::move(item);
        }
    }
    EXPECT_EQ(kept->refCount(), 1) << "every item that linked to it is gone";
}
