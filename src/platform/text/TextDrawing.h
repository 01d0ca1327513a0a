#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/display/Graphics.h"
#include "platform/geom/Rectangle.h"
#include "platform/render/Renderer.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextLayout.h"

namespace platform {

// What a text field draws, built from its layout when that or the box changes and drawn as is
// every frame: one Graphics of solid rectangles (background, border, underlines), then one
// Graphics of glyph quads per atlas page and text colour, tinted by a colour transform. The
// Graphics objects and scratch arrays are kept and reused, so rebuilding stops allocating once
// warmed up and drawing never allocates.
class TextDrawing {
public:
    struct Box {
        double width = 0, height = 0;
        bool background = false, border = false;
        uint32_t backgroundColor = 0xFFFFFF, borderColor = 0x000000;
        int32_t firstLine = 0;  // the top line shown (scrolling)
        double scrollH = 0;     // pixels the text is moved left (scrolling)
    };

    // The pieces of a field, in drawing order and field coordinates: solid rectangles
    // (background, border, underlines) go to rect(Rectangle, rgb), then each glyph image to
    // glyph(page, image, x, y, rgb) with (x, y) its top-left.
    template <class Rect, class Glyph>
    static void visit(const TextLayout& layout, const Box& box, Rect&& rect, Glyph&& glyph);

    void build(const TextLayout& layout, const Box& box);
    void draw(Renderer& renderer, const Renderer::DrawState& state) const;

private:
    struct Batch {
        rt::Ref<Graphics> graphics = rt::make<Graphics>();
        rt::Ref<BitmapData> page;
        uint32_t color = 0;
        std::vector<double> rects, transforms;
    };

    rt::Ref<Graphics> solid_ = rt::make<Graphics>();
    std::vector<Batch> batches_;
    size_t used_ = 0;  // batches in use; the rest wait for reuse
};

template <class Rect, class Glyph>
void TextDrawing::visit(const TextLayout& layout, const Box& box, Rect&& rect, Glyph&& glyph) {
    if (box.background) rect(Rectangle{0, 0, box.width, box.height}, box.backgroundColor);
    if (box.border) {
        rect(Rectangle{0, 0, box.width, 1}, box.borderColor);
        rect(Rectangle{0, box.height - 1, box.width, 1}, box.borderColor);
        rect(Rectangle{0, 1, 1, box.height - 2}, box.borderColor);
        rect(Rectangle{box.width - 1, 1, 1, box.height - 2}, box.borderColor);
    }
    const auto& lines = layout.lines();
    const double top = TextLayout::kGutter - lines[size_t(box.firstLine)].y;
    for (const auto& u : layout.underlines())
        if (u.line >= box.firstLine)
            rect(Rectangle{u.x - box.scrollH, std::round(u.y + top), u.width, std::round(u.thickness)}, u.color);
    for (const auto& g : layout.glyphs()) {
        if (g.line < box.firstLine) continue;
        // Whole-pixel placement keeps glyphs as sharp as they were rasterised.
        const double x = std::round(g.x - box.scrollH);
        const GlyphAtlas::Glyph& image = g.atlas->glyph(g.index);
        // Glyphs scrolled out of the box sideways are not drawn (a long line may hold many).
        if (image.page < 0 || x + image.left > box.width || x + image.left + image.width < 0) continue;
        glyph(g.atlas->pages()[size_t(image.page)], image, x + image.left, std::round(g.baseline + top) - image.top,
              g.color);
    }
}

}  // namespace platform
