#pragma once

#include <cstdint>

#include "platform/display/Graphics.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace platform {

// Software rasterisation of recorded vector commands into premultiplied pixels.
//
// Rect and Triangles commands with solid and bitmap fills, and Quads and TintedQuads commands with
// bitmap fills, are drawn (shader fills are the GL renderer's only). A pixel is covered when its
// centre lies inside a triangle, edges shared by two triangles belonging to exactly one of them;
// each command (each quad of a Quads command) covers a pixel at most once, so an outline's
// overlapping joins do not darken. Colours are composited onto the existing pixels under the
// command's blend mode, else `blend`; a tinted quad's colour applies before `colorTransform`.
class GraphicsRasterizer {
public:
    struct Target {
        uint32_t* pixels;
        int width, height;
        bool transparent;
    };

    // `matrix` maps the commands' coordinates to target pixels; `colorTransform` (may be null)
    // applies to every drawn colour; only pixels whose centres lie inside `clipRect` (may be null)
    // change; `smoothing` samples bitmap fills bilinearly.
    static void draw(const Target& target, const Graphics& graphics, const Matrix& matrix,
                     const ColorTransform* colorTransform, const Rectangle* clipRect, bool smoothing,
                     BlendMode blend = BlendMode::NORMAL);
};

}  // namespace platform
