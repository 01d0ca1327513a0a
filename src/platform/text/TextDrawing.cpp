/*
 * Turns laid-out text into stored graphics once, then replays them at each draw. build sorts the
 * pieces that visit reports into solid rectangles and one batch of quads per pair of atlas page
 * and colour, and draw submits the rectangles first so that the glyphs land on top. draw reads
 * nothing but what build stored, so a changed layout or box shows only after another build.
 */
#include "platform/text/TextDrawing.h"

namespace platform {

namespace {

// For 0xFF8000 the multipliers are 1, 128/255 and 0.
ColorTransform tint(uint32_t rgb) {
    ColorTransform t;
    t.redMultiplier = ((rgb >> 16) & 0xFF) / 255.0;
    t.greenMultiplier = ((rgb >> 8) & 0xFF) / 255.0;
    t.blueMultiplier = (rgb & 0xFF) / 255.0;
    return t;
}

}  // namespace

void TextDrawing::build(const TextLayout& layout, const Box& box) {
    solid_->clear();
    for (Batch& b : batches_) b.rects.clear(), b.transforms.clear();
    used_ = 0;
    visit(
        layout, box,
        [&](const Rectangle& r, uint32_t rgb) {
            solid_->beginFill(rgb);
            solid_->drawRect(r.x, r.y, r.width, r.height);
        },
        [&](const rt::Ref<BitmapData>& page, const GlyphAtlas::Glyph& image, double x, double y, uint32_t rgb) {
            // Batches from used_ onwards may still carry a colour from an earlier build, so the
            // search stops there.
            size_t i = 0;
            while (i < used_ && (batches_[i].page != page || batches_[i].color != rgb)) ++i;
            if (i == used_) {
                if (used_ == batches_.size()) batches_.emplace_back();
                batches_[used_].page = page, batches_[used_].color = rgb;
                ++used_;
            }
            Batch& b = batches_[i];
            b.rects.insert(b.rects.end(), {double(image.x), double(image.y), double(image.width), double(image.height)});
            b.transforms.insert(b.transforms.end(), {1, 0, 0, 1, x, y});
        });
    solid_->endFill();
    for (size_t i = 0; i < used_; ++i) {
        Batch& b = batches_[i];
        b.graphics->clear();
        b.graphics->beginBitmapFill(b.page, nullptr, false, true);
        b.graphics->drawQuads(b.rects, {}, b.transforms);
    }
    // Dropping the page reference keeps an idle batch from holding on to an atlas page.
    for (size_t i = used_; i < batches_.size(); ++i) batches_[i].graphics->clear(), batches_[i].page = nullptr;
}

void TextDrawing::draw(Renderer& renderer, const Renderer::DrawState& state) const {
    if (!solid_->empty()) renderer.drawGraphics(*solid_, state);
    for (size_t i = 0; i < used_; ++i) {
        const Batch& b = batches_[i];
        Renderer::DrawState tinted = state;
        tinted.color.concat(tint(b.color));
        renderer.drawGraphics(*b.graphics, tinted);
    }
}

}  // namespace platform
