#pragma once

#include <cstdint>

#include "platform/display/BlendMode.h"
#include "platform/display/Graphics.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace platform {

// Software rasterisation of recorded vector commands into premultiplied pixels.
//
// Rect and Triangles commands with solid and bitmap fills are drawn (quads and shader fills are
// the GL renderer's only). A pixel is covered when its centre lies inside a triangle, edges shared
// by two triangles belonging to exactly one of them; each command covers a pixel at most once, so
// an outline's overlapping joins do not darken. Colours are blended into the existing pixels by
// the command's own blend mode (Graphics::overrideBlendMode) or else the draw's.
class GraphicsRasterizer {
public:
    struct Target {
        uint32_t* pixels;
        int width, height;
        bool transparent;
    };

    // `matrix` maps the commands' coordinates to target pixels; `colorTransform` (may be null)
    // applies to every drawn colour; only pixels whose centres lie inside `clipRect` (may be null)
    // change; `smoothing` samples bitmap fills bilinearly; `blendMode` combines drawn colours
    // with the target's.
    static void draw(const Target& target, const Graphics& graphics, const Matrix& matrix,
                     const ColorTransform* colorTransform, const Rectangle* clipRect, bool smoothing,
                     BlendMode blendMode = BlendMode::NORMAL);
};

}  // namespace platform
