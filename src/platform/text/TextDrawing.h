#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/Graphics.h"
#include "platform/render/Renderer.h"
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
    };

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

}  // namespace platform
