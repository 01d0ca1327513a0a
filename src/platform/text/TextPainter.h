#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/text/GlyphAtlas.h"

namespace platform {

// Paints a text field's pieces onto a bitmap on the CPU: each target pixel whose centre maps
// (through the inverse of `matrix`) into a piece and into `clip` (field coordinates) takes the
// piece's colour over what is there, glyphs weighted by their coverage.
//
// A painter of copies paints the field once per matrix of a list that only moves it (the copies
// of an outline or a shadow) as a painter per matrix would in turn, without going over every
// piece per copy: the pieces are laid once on a sheet of whole field pixels, which finish()
// blends onto the target at every copy's place. Glyphs stand on whole field pixels, so every
// copy takes them from the sheet as a painter of its own would paint them; only pieces that
// overlap within one copy (laid as their mix) and rectangle edges between field pixels (taken
// at the pixels' centres) may come out slightly otherwise.
class TextPainter {
public:
    TextPainter(BitmapData& target, const Matrix& matrix, const Rectangle& clip);
    ~TextPainter();

    // Paints the field once through each of `copies`, in order: `pieces(painter)` hands the
    // field's pieces to the painter, once for a painter of copies, else once per matrix.
    template <class Pieces>
    static void paint(BitmapData& target, std::span<const Matrix> copies, const Rectangle& clip, Pieces&& pieces);

    void fillRect(const Rectangle& rect, uint32_t rgb);
    // The glyph image, its top-left at (x, y) in field coordinates.
    void drawGlyph(const BitmapData& page, const GlyphAtlas::Glyph& glyph, double x, double y, uint32_t rgb);

private:
    // A painter of copies when more than one of `copies` is given, none scales or turns the
    // field and the sheet stays within a few times the target's size; else one that paints
    // nothing.
    TextPainter(BitmapData& target, std::span<const Matrix> copies, const Rectangle& clip);
    // Blends the copies of the sheet onto the target.
    void finish();

    // Target pixels [first, last) of a row or column of a copy, which show field pixel `shift`
    // places before them.
    struct Span {
        int first, last, shift;
    };
    struct Copy {
        std::vector<Span> columns, rows;
    };
    // What a painter of copies works in. Each thread keeps one between paints, which the painter
    // takes and gives back: a text redrawn every so often (a clock) takes no memory once the
    // room has grown to it.
    struct Room {
        std::vector<Copy> copies;  // the first `copyCount_` in use, the rest kept for their room
        std::vector<uint8_t> coverage;
        std::vector<uint32_t> colours;
        std::vector<uint16_t> alpha, met;  // finish()'s rows
    };
    static Room& spareRoom();
    std::span<const Copy> copies() const { return {room_.copies.data(), copyCount_}; }
    // Fills `spans` with the pixels of [0, size) whose centres lie at `from` <= at(pixel) < `to`
    // in the field.
    template <class At>
    static void spansOf(std::vector<Span>& spans, int size, double from, double to, At&& at);

    // Visits the pixels of the canvas (the target, or the sheet) over `rect`, with the field
    // position of each pixel's centre.
    template <class Visit>
    void cover(const Rectangle& rect, Visit&& visit);
    // A piece's colour at a canvas pixel: blended onto the target, or laid on the sheet.
    void put(int x, int y, uint32_t rgb, uint32_t alpha);
    void blend(int x, int y, uint32_t rgb, uint32_t alpha);
    void lay(int x, int y, uint32_t rgb, uint32_t alpha);
    void setColour(size_t texel, uint32_t rgb);
    // The span holding pixel `p`, or null.
    static const Span* spanHolding(const std::vector<Span>& spans, int p);
    // The sheet texel copy `c` shows at target pixel (x, y); -1 for none.
    long texelOf(const Copy& c, int x, int y) const;

    BitmapData& target_;
    Matrix matrix_, inverse_;
    bool invertible_;
    Rectangle clip_;
    int canvasWidth_, canvasHeight_;

    // A painter of copies: the sheet covers field pixels [sheetLeft_, +canvasWidth_) ×
    // [sheetTop_, +canvasHeight_), with each pixel's coverage and straight colour in the room,
    // `colour_` for all while its colours are empty.
    bool sheet_ = false;
    bool tookRoom_ = false;
    Room room_;
    size_t copyCount_ = 0;
    int sheetLeft_ = 0, sheetTop_ = 0;
    uint32_t colour_ = 0;
    bool laid_ = false;
};

template <class Pieces>
void TextPainter::paint(BitmapData& target, std::span<const Matrix> copies, const Rectangle& clip, Pieces&& pieces) {
    TextPainter shared(target, copies, clip);
    if (shared.sheet_) {
        pieces(shared);
        shared.finish();
        return;
    }
    for (const Matrix& matrix : copies) {
        TextPainter painter(target, matrix, clip);
        pieces(painter);
    }
}

}  // namespace platform
