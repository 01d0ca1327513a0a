#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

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

// A matrix a script made of NaN or infinities places the text nowhere: nothing is painted.
TEST(TextPaintTest, AMatrixOfNoNumbersPaintsNothing) {
    auto tf = blockField();
    tf->setBackground(false);
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    for (const Matrix& m : {Matrix{nan, 0, 0, 1, 0, 0}, Matrix{1, 0, 0, 1, nan, nan}, Matrix{inf, 0, 0, inf, 0, 0},
                            Matrix{1, 0, 0, 1, -inf, inf}}) {
        auto bitmap = rt::make<BitmapData>(40, 40, true, 0);
        tf->renderToBitmap(*bitmap, m);
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{14, 24}, std::pair{39, 39}})
            EXPECT_EQ(bitmap->getPixel32(x, y), 0u) << m.a << " " << m.tx;
    }
}

// The copies of a border painted together leave every pixel as painting them one by one does:
// rings of whole and of fractional steps (whose field pixels fall between target pixels), a
// colour bitmaps read back changed at partial alpha, a box background, a target holding pixels
// already, and copies moved partly off the bitmap.
TEST(TextPaintTest, CopiesPaintAsEachCopyInTurn) {
    struct Case {
        const char* what;
        uint32_t colour;
        double step;
        int rings;
        bool background, paintedBelow;
        double far;  // a last copy moved this far right and down
    };
    const Case cases[] = {
        {"black rings of 1 and 2", 0x000000, 1, 2, false, false, 0},
        {"rings of 1.5 in a changing colour", 0x3377AA, 1.5, 1, false, false, 0},
        {"rings of 0.7 and 1.4 on pixels below", 0x3377AA, 0.7, 2, false, true, 0},
        {"rings of 1 to 4 on a background", 0xC08040, 1, 4, true, false, 0},
        {"a copy partly off the bitmap", 0x000000, 1, 1, false, true, 90.25},
    };
    for (const Case& c : cases) {
        auto tf = rt::make<TextField>();
        tf->setWidth(120.5);
        tf->setHeight(40);
        tf->setBackground(c.background);
        tf->setBackgroundColor(0x204060);
        tf->setDefaultTextFormat(rt::make<TextFormat>(std::nullopt, 18.0, c.colour));
        tf->setText("AVAWAY fi Wo");
        std::vector<Matrix> copies;
        for (int ring = 1; ring <= c.rings; ++ring)
            for (const auto& [dx, dy] : {std::pair{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}) {
                Matrix m;
                m.translate(3 + dx * c.step * ring, 3 + dy * c.step * ring);
                copies.push_back(m);
            }
        if (c.far != 0) copies.push_back(Matrix{1, 0, 0, 1, c.far, c.far / 4});
        auto blank = [&] {
            auto bitmap = rt::make<BitmapData>(128, 48, true, 0);
            if (c.paintedBelow) bitmap->fillRect(Rectangle{0, 10, 128, 8}, 0x80FF0000);
            return bitmap;
        };
        const auto below = blank(), inTurn = blank(), together = blank();
        for (const Matrix& m : copies) tf->renderToBitmap(*inTurn, m);
        tf->renderToBitmap(*together, copies);
        int changed = 0;
        for (int y = 0; y < inTurn->height(); ++y)
            for (int x = 0; x < inTurn->width(); ++x) {
                ASSERT_EQ(together->getPixel32(x, y), inTurn->getPixel32(x, y)) << c.what << " at " << x << "," << y;
                changed += inTurn->getPixel32(x, y) != below->getPixel32(x, y);
            }
        EXPECT_GT(changed, 400) << c.what;
    }
}

// A field given new colours after it was laid out paints as one given them before: recoloured
// in place while its runs stay where they were, laid out again when they split or join (each is
// shaped on its own) or the text is underlined.
TEST(TextPaintTest, NewColoursPaintAsColoursGivenBefore) {
    struct Format {
        uint32_t colour;
        int32_t begin, end;
    };
    struct Case {
        const char* what;
        std::vector<Format> before, after;
        bool underline;
    };
    const Case cases[] = {
        {"the whole text", {}, {{0xFF0000, -1, -1}}, false},
        {"a part in a colour of its own", {}, {{0xFF0000, 1, 4}}, false},
        {"a part given another colour", {{0xFF0000, 1, 4}}, {{0x00FF00, 1, 4}}, false},
        {"a part back in its neighbours' colour", {{0xFF0000, 1, 4}}, {{0x112233, 1, 4}}, false},
        {"underlined text", {}, {{0xFF0000, -1, -1}}, true},
    };
    for (const Case& c : cases) {
        auto made = [&](bool paintedBetween) {
            auto tf = rt::make<TextField>();
            tf->setWidth(120);
            tf->setHeight(30);
            auto format = rt::make<TextFormat>(std::nullopt, 18.0, 0x112233u);
            format->underline = c.underline;
            tf->setDefaultTextFormat(format);
            tf->setText("AVAWAY Wo");
            auto apply = [&](const std::vector<Format>& formats) {
                for (const Format& f : formats)
                    tf->setTextFormat(rt::make<TextFormat>(std::nullopt, std::nullopt, f.colour), f.begin, f.end);
            };
            apply(c.before);
            auto bitmap = rt::make<BitmapData>(120, 30, true, 0);
            if (paintedBetween) tf->renderToBitmap(*bitmap, Matrix());
            apply(c.after);
            bitmap->fillRect(bitmap->rect(), 0);
            tf->renderToBitmap(*bitmap, Matrix());
            return bitmap;
        };
        const auto changed = made(true), fresh = made(false);
        int coloured = 0;
        for (int y = 0; y < fresh->height(); ++y)
            for (int x = 0; x < fresh->width(); ++x) {
                ASSERT_EQ(changed->getPixel32(x, y), fresh->getPixel32(x, y)) << c.what << " at " << x << "," << y;
                coloured += fresh->getPixel32(x, y) >> 24 == 0xFF;
            }
        EXPECT_GT(coloured, 50) << c.what;
    }
}
