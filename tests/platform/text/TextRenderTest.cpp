#include <gtest/gtest.h>

#include "../GlFixture.h"
#include "platform/text/TextField.h"

using namespace platform;

namespace {

constexpr uint32_t kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// A full block character ("█") in white on a blue box filling the 64 × 64 frame: its glyph
// covers a solid area around (14, 24).
rt::Ref<TextField> blockField() {
    auto tf = rt::make<TextField>();
    tf->setWidth(64);
    tf->setHeight(64);
    tf->setBackground(true);
    tf->setBackgroundColor(0x0000FF);
    tf->setDefaultTextFormat(rt::make<TextFormat>(std::nullopt, 32.0, 0xFFFFFFu));
    tf->setText("\xE2\x96\x88");
    return tf;
}

}  // namespace

class TextRenderTest : public GlFixture {
protected:
    rt::Ref<BitmapData> drawFrame(TextField& tf) {
        renderer_->beginFrame(kWidth, kHeight, 0xFF000000);
        tf.render(*renderer_, {});
        renderer_->endFrame();
        return renderer_->readFrame();
    }
};

TEST_F(TextRenderTest, GlyphPixelsAreTextColourOverTheBackground) {
    auto tf = blockField();
    auto frame = drawFrame(*tf);
    EXPECT_TRUE(colorNear(frame->getPixel32(14, 24), kWhite));
    EXPECT_TRUE(colorNear(frame->getPixel32(60, 60), kBlue));
    EXPECT_TRUE(colorNear(frame->getPixel32(60, 2), kBlue));
    // An unchanged field draws from the same atlas texture without uploading it again.
    const uint64_t uploads = renderer_->textureUploads();
    drawFrame(*tf);
    EXPECT_EQ(renderer_->textureUploads(), uploads);

    // A new colour recolours the same pixels; the quads are drawn again without a new layout.
    tf->setTextColor(0xFF0000);
    frame = drawFrame(*tf);
    EXPECT_TRUE(colorNear(frame->getPixel32(14, 24), 0xFFFF0000));
}

TEST_F(TextRenderTest, TextOutsideTheBoxIsClipped) {
    auto tf = blockField();
    tf->setBackground(false);
    tf->setWidth(10);  // the block is wider than the box
    auto frame = drawFrame(*tf);
    EXPECT_TRUE(colorNear(frame->getPixel32(5, 24), kWhite));
    EXPECT_TRUE(colorNear(frame->getPixel32(14, 24), 0xFF000000));
}

TEST_F(TextRenderTest, CpuPaintingMatchesTheGpuFrame) {
    auto tf = blockField();
    tf->setText("Ag\xE2\x96\x88");
    tf->setBorder(true);
    auto frame = drawFrame(*tf);
    auto bitmap = rt::make<BitmapData>(kWidth, kHeight, true, 0xFF000000);
    tf->renderToBitmap(*bitmap, Matrix());
    int differing = 0, white = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            differing += !colorNear(bitmap->getPixel32(x, y), frame->getPixel32(x, y), 6);
            white += bitmap->getPixel32(x, y) == kWhite;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(white, 50);
    EXPECT_EQ(bitmap->getPixel32(0, 30), 0xFF000000u);  // the border, black by default
}

TEST(TextPaintTest, MatrixPlacesTheTextInTheBitmap) {
    auto tf = blockField();
    tf->setBackground(false);
    auto bitmap = rt::make<BitmapData>(100, 100, true, 0);
    Matrix m;
    m.translate(30, 40);
    tf->renderToBitmap(*bitmap, m);
    EXPECT_EQ(bitmap->getPixel32(44, 64), kWhite);
    EXPECT_EQ(bitmap->getPixel32(14, 24), 0u);  // nothing at the untranslated place
    EXPECT_EQ(bitmap->getPixel32(95, 5), 0u);

    // Scaled by two, the block's centre lands twice as far.
    auto scaled = rt::make<BitmapData>(100, 100, true, 0);
    Matrix twice;
    twice.scale(2, 2);
    tf->renderToBitmap(*scaled, twice);
    EXPECT_EQ(scaled->getPixel32(28, 48), kWhite);
}
