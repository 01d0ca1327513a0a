#pragma once

#include <cstdint>

#include "platform/display/BitmapData.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/text/GlyphAtlas.h"

namespace platform {

// Paints a text field's pieces onto a bitmap on the CPU: each target pixel whose centre maps
// (through the inverse of `matrix`) into a piece and into `clip` (field coordinates) takes the
// piece's colour over what is there, glyphs weighted by their coverage.
class TextPainter {
public:
    TextPainter(BitmapData& target, const Matrix& matrix, const Rectangle& clip);
    ~TextPainter();

    void fillRect(const Rectangle& rect, uint32_t rgb);
    // The glyph image, its top-left at (x, y) in field coordinates.
    void drawGlyph(const BitmapData& page, const GlyphAtlas::Glyph& glyph, double x, double y, uint32_t rgb);

private:
    // Visits the target pixels over `rect`, with the field position of each pixel's centre.
    template <class Visit>
    void cover(const Rectangle& rect, Visit&& visit);
    void blend(int x, int y, uint32_t rgb, uint32_t alpha);

    BitmapData& target_;
    Matrix matrix_, inverse_;
    bool invertible_;
    Rectangle clip_;
};

}  // namespace platform
