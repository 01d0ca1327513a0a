#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/TextRun.h"

struct hb_buffer_t;

namespace platform {

class Font;
class GlyphAtlas;

// Lays out styled text: HarfBuzz shapes each run (left to right), lines break at "\n", "\r" and
// "\r\n", and, with word wrap, at the last space that fits the width (a word longer than the
// whole width breaks between characters). Each paragraph takes its alignment, margins and indent
// from its first character; a line is as high as its tallest font (ascent + descent) plus the
// largest leading on it.
//
// Positions are in the text field's pixels: x includes the 2-pixel gutter, margins and
// alignment; y is measured from the top of the first line (the field adds the gutter and scroll).
class TextLayout {
public:
    static constexpr double kGutter = 2;

    struct Line {
        int32_t begin = 0, end = 0;  // text range, trailing spaces included, line break excluded
        double x = 0, y = 0;         // left of the first glyph; top of the line
        double width = 0;            // trailing spaces excluded
        double ascent = 0, descent = 0, leading = 0;
        double height() const { return ascent + descent + leading; }
    };
    struct Glyph {
        GlyphAtlas* atlas = nullptr;
        uint32_t index = 0;    // glyph id in its font
        int32_t cluster = 0;  // index of its first character
        double x = 0, baseline = 0;
        uint32_t color = 0;  // RGB
        int32_t line = 0;
    };
    struct Underline {
        double x = 0, y = 0, width = 0, thickness = 0;
        uint32_t color = 0;
        int32_t line = 0;
    };

    TextLayout();
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // `runs` cover the text without gaps, in order; `width` is the field's width (gutters included).
    void layout(const std::u16string& text, const std::vector<TextRun>& runs, double width, bool wordWrap);
    // Lays out again the text and runs of the last layout, unchanged since, at another width or
    // wrapping: as layout() would, without shaping the text again.
    void rewidth(const std::u16string& text, const std::vector<TextRun>& runs, double width, bool wordWrap);

    // Takes the colours of `runs`, which are those laid out but for colours: false, changing
    // nothing, when the text is underlined (underlines of one colour are joined).
    bool recolour(const std::vector<TextRun>& runs);

    const std::vector<Line>& lines() const { return lines_; }
    const std::vector<Glyph>& glyphs() const { return glyphs_; }
    const std::vector<Underline>& underlines() const { return underlines_; }
    // The widest line, and the height of all lines (the last line's leading excluded).
    double textWidth() const { return textWidth_; }
    // The room the shaping library's buffer holds, of the library's own allocation (the lists
    // are of the program's heap).
    size_t shapingBytes() const noexcept;
    double textHeight() const { return textHeight_; }
    // Where a caret before character `index` (0..length) stands on its line: the pen position,
    // trailing spaces and alignment included; a position inside a cluster takes the cluster's end.
    double caretX(int32_t index) const { return carets_[size_t(index)]; }
    // The furthest caret position of any line.
    double maxCaretX() const { return maxCaretX_; }

private:
    // One shaped glyph in logical order.
    struct Item {
        uint32_t glyph = 0;
        int32_t cluster = 0;  // index of its first character
        double advance = 0, offsetX = 0, offsetY = 0;
        size_t run = 0;  // index of its run
        Font* font = nullptr;
        bool space = false;   // a break opportunity after it
    };

    const TextStyle& styleOf(const Item& item) const { return (*runs_)[item.run].style; }
    void place(const std::u16string& text, const std::vector<TextRun>& runs, double width, bool wordWrap, bool shape);
    void shapeParagraph(const std::u16string& text, const std::vector<TextRun>& runs, int32_t begin, int32_t end);
    // Breaks the paragraph of items [first, n) into lines.
    void breakParagraph(const TextStyle& paragraph, size_t first, size_t n, int32_t begin, int32_t end,
                        double width, bool wordWrap);
    void addLine(const TextStyle& paragraph, size_t first, size_t last, int32_t begin, int32_t end, double width,
                 bool firstOfParagraph, bool lastOfParagraph);

    hb_buffer_t* buffer_;
    // The most glyphs the buffer has held.
    size_t shapedMost_ = 0;
    // The shaped glyphs of every paragraph, which starts at its entry here (the last entry ends
    // the last paragraph).
    std::vector<Item> items_;
    std::vector<size_t> paragraphItems_;
    const std::vector<TextRun>* runs_ = nullptr;  // those of the layout being made
    std::vector<Line> lines_;
    std::vector<Glyph> glyphs_;
    std::vector<Underline> underlines_;
    std::vector<double> carets_;
    double textWidth_ = 0, textHeight_ = 0, maxCaretX_ = 0;
};

}  // namespace platform
