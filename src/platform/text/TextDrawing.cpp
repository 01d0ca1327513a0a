#include "platform/text/TextDrawing.h"

#include <cmath>

#include "platform/text/GlyphAtlas.h"

namespace platform {

namespace {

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
    if (box.background) {
        solid_->beginFill(box.backgroundColor);
        solid_->drawRect(0, 0, box.width, box.height);
    }
    if (box.border) {
        solid_->beginFill(box.borderColor);
        solid_->drawRect(0, 0, box.width, 1);
        solid_->drawRect(0, box.height - 1, box.width, 1);
        solid_->drawRect(0, 1, 1, box.height - 2);
        solid_->drawRect(box.width - 1, 1, 1, box.height - 2);
    }

    const auto& lines = layout.lines();
    const double top = TextLayout::kGutter - (box.firstLine < int32_t(lines.size()) ? lines[size_t(box.firstLine)].y : 0);
    for (const auto& u : layout.underlines()) {
        if (u.line < box.firstLine) continue;
        solid_->beginFill(u.color);
        solid_->drawRect(u.x, std::round(u.y + top), u.width, std::round(u.thickness));
    }
    solid_->endFill();

    for (Batch& b : batches_) b.rects.clear(), b.transforms.clear();
    used_ = 0;
    for (const auto& g : layout.glyphs()) {
        if (g.line < box.firstLine) continue;
        const GlyphAtlas::Glyph& image = g.atlas->glyph(g.index);
        if (image.page < 0) continue;
        const rt::Ref<BitmapData>& page = g.atlas->pages()[size_t(image.page)];
        size_t i = 0;
        while (i < used_ && (batches_[i].page != page || batches_[i].color != g.color)) ++i;
        if (i == used_) {
            if (used_ == batches_.size()) batches_.emplace_back();
            batches_[used_].page = page, batches_[used_].color = g.color;
            ++used_;
        }
        Batch& b = batches_[i];
        // Whole-pixel placement keeps glyphs as sharp as they were rasterised.
        const double x = std::round(g.x) + image.left, y = std::round(g.baseline + top) - image.top;
        b.rects.insert(b.rects.end(), {double(image.x), double(image.y), double(image.width), double(image.height)});
        b.transforms.insert(b.transforms.end(), {1, 0, 0, 1, x, y});
    }
    for (size_t i = 0; i < used_; ++i) {
        Batch& b = batches_[i];
        b.graphics->clear();
        b.graphics->beginBitmapFill(b.page, nullptr, false, true);
        b.graphics->drawQuads(b.rects, {}, b.transforms);
    }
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
