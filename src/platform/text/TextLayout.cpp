/*
 * Turns styled text into positioned lines, glyphs, underlines and caret positions. Both entry
 * points run place(), which goes paragraph by paragraph: shapeParagraph() appends shaped items,
 * breakParagraph() chooses the items of each line and addLine() positions them. The items outlast
 * the call, which is what lets rewidth() break them again without shaping. Heights are relative to
 * their own line until all lines exist; place() then shifts them down.
 */
#include "platform/text/TextLayout.h"

#include <hb.h>

#include <algorithm>
#include <cmath>

#include "platform/text/Font.h"
#include "platform/text/GlyphAtlas.h"
#include "runtime/Room.h"
#include "runtime/ScriptMemory.h"

namespace platform {

namespace {

bool isBreakSpace(char16_t c) { return c == u' ' || c == u'\t'; }
bool isLineBreak(char16_t c) { return c == u'\n' || c == u'\r'; }

// The style of the first run ending after `index` (the runs are in order).
const TextStyle& styleAt(const std::vector<TextRun>& runs, int32_t index) {
    static const TextStyle fallback;
    // A run's end is exclusive. With runs ending at 5 and 9, index 4 finds the first and 5 the
    // second; index 9, the end of the text, finds none and takes the last run's style.
    const auto run = std::upper_bound(runs.begin(), runs.end(), index,
                                      [](int32_t i, const TextRun& r) { return i < r.end; });
    return run != runs.end() ? run->style : runs.empty() ? fallback : runs.back().style;
}

// Atlases are asked for in whole pixels, never below one: 12.5 gives 13 and 0.3 gives 1.
int pixelSize(double size) { return std::max(1, int(std::lround(size))); }

}  // namespace

TextLayout::TextLayout() : buffer_(hb_buffer_create()) {}

TextLayout::~TextLayout() { hb_buffer_destroy(buffer_); }

// Clearing the buffer keeps its memory, so the estimate uses the largest glyph count seen, not the
// latest.
size_t TextLayout::shapingBytes() const noexcept {
    return shapedMost_ * (sizeof(hb_glyph_info_t) + sizeof(hb_glyph_position_t));
}

void TextLayout::layout(const std::u16string& text, const std::vector<TextRun>& runs, double width, bool wordWrap) {
    place(text, runs, width, wordWrap, true);
}

void TextLayout::rewidth(const std::u16string& text, const std::vector<TextRun>& runs, double width, bool wordWrap) {
    place(text, runs, width, wordWrap, false);
}

void TextLayout::place(const std::u16string& text, const std::vector<TextRun>& runs, double width, bool wordWrap,
                       bool shape) {
    const int32_t n = int32_t(text.size());
    if (shape) {
        // What a character takes at most, laid out: its item, glyph and caret, and its two
        // entries in the shaping buffer with that buffer's room to grow. A script's text is
        // refused past the scripts' memory bound before any of it is built.
        constexpr size_t kCharacterBytes =
            sizeof(Item) + sizeof(Glyph) + sizeof(double) + 2 * (sizeof(hb_glyph_info_t) + sizeof(hb_glyph_position_t));
        rt::ScriptMemory::checkItems(size_t(n) + 1, kCharacterBytes);
        // The leading 0 makes paragraph p span the items from entry p up to entry p + 1.
        items_.clear(), paragraphItems_.assign(1, 0);
    }
    // Items hold run indices, not styles; styleOf() looks them up here while lines are made.
    runs_ = &runs;
    lines_.clear();
    glyphs_.clear();
    underlines_.clear();
    // About a glyph per character: a long text grows its lists once.
    rt::makeRoomFor(items_, size_t(n));
    rt::makeRoomFor(glyphs_, size_t(n));
    rt::makeRoomFor(carets_, size_t(n) + 1);
    // NaN marks a position that no glyph or line end has claimed yet.
    carets_.assign(size_t(n) + 1, std::nan(""));
    // The test for the end comes after the body, so empty text still makes one line and
    // lines_.back() below is valid. "a\n" makes two: "a", then an empty paragraph starting at 2.
    for (int32_t begin = 0, paragraph = 0;; ++paragraph) {
        int32_t end = begin;
        while (end < n && !isLineBreak(text[size_t(end)])) ++end;
        if (shape) {
            shapeParagraph(text, runs, begin, end);
            paragraphItems_.push_back(items_.size());
        }
        breakParagraph(styleAt(runs, begin), paragraphItems_[size_t(paragraph)], paragraphItems_[size_t(paragraph) + 1],
                       begin, end, width, wordWrap);
        if (end >= n) break;
        // "\r\n" is one break: in "a\r\nb" the first paragraph ends at 1 and the next begins at 3.
        begin = end + (text[size_t(end)] == u'\r' && end + 1 < n && text[size_t(end) + 1] == u'\n' ? 2 : 1);
    }

    double y = 0;
    textWidth_ = 0;
    for (Line& line : lines_) {
        line.y = y;
        y += line.height();
        textWidth_ = std::max(textWidth_, line.width);
    }
    textHeight_ = y - lines_.back().leading;
    for (Glyph& g : glyphs_) g.baseline += lines_[size_t(g.line)].y;
    // Positions no glyph starts at (inside a cluster, the second unit of "\r\n") take the next one.
    maxCaretX_ = 0;
    // Runs backwards so that a gap of several positions fills from its right. The last entry was
    // set by the last line's end, so i + 1 stays in range.
    for (size_t i = carets_.size(); i-- > 0;) {
        if (std::isnan(carets_[i])) carets_[i] = carets_[i + 1];
        maxCaretX_ = std::max(maxCaretX_, carets_[i]);
    }
    for (Underline& u : underlines_) u.y += lines_[size_t(u.line)].y;
}

bool TextLayout::recolour(const std::vector<TextRun>& runs) {
    if (!underlines_.empty()) return false;
    // Colour affects no position, so the glyphs are changed in place, each by the run of its first
    // character.
    for (Glyph& g : glyphs_) g.color = styleAt(runs, g.cluster).color;
    return true;
}

void TextLayout::shapeParagraph(const std::u16string& text, const std::vector<TextRun>& runs, int32_t begin,
                                int32_t end) {
    for (size_t r = 0; r < runs.size(); ++r) {
        const TextRun& run = runs[r];
        // Clips the run to the paragraph. Text with no overlap, no font or no positive size makes
        // no items; its caret positions are filled in by place().
        const int32_t b = std::max(begin, run.begin), e = std::min(end, run.end);
        Font* font = b < e ? Font::resolve(run.style.font) : nullptr;
        if (!font || run.style.size <= 0) continue;
        hb_buffer_clear_contents(buffer_);
        // The whole text is passed with a range, so HarfBuzz sees the neighbouring characters as
        // context and numbers clusters from the start of the text, as the caret and line indices
        // need.
        hb_buffer_add_utf16(buffer_, reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), unsigned(b),
                            int(e - b));
        // Set before the guess, which fills in only what is unset. Left to right also keeps
        // clusters ascending, which the line ranges depend on.
        hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buffer_);
        // Works in 64ths of a pixel, so size 12.5 becomes 800 and the results are divided by 64
        // below. The scale stays on the font, so it is set before each shaping.
        const int scale = int(std::lround(run.style.size * 64));
        hb_font_set_scale(font->shaper(), scale, scale);
        hb_shape(font->shaper(), buffer_, nullptr, 0);

        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
        shapedMost_ = std::max<size_t>(shapedMost_, count);
        const double bold = font->synthesisesBold(run.style.bold) ? GlyphAtlas::emboldening(run.style.size) : 0;
        for (unsigned i = 0; i < count; ++i) {
            Item it;
            it.glyph = info[i].codepoint;
            it.cluster = int32_t(info[i].cluster);
            it.advance = pos[i].x_advance / 64.0 + bold;
            // Letter spacing follows each character, not each glyph of it.
            if (i + 1 == count || info[i + 1].cluster != info[i].cluster) it.advance += run.style.letterSpacing;
            it.offsetX = pos[i].x_offset / 64.0;
            it.offsetY = pos[i].y_offset / 64.0;
            it.run = r;
            it.font = font;
            it.space = isBreakSpace(text[size_t(it.cluster)]);
            items_.push_back(it);
        }
    }
}

void TextLayout::breakParagraph(const TextStyle& paragraph, size_t first, size_t n, int32_t begin, int32_t end,
                                double width, bool wordWrap) {
    // A paragraph without items still gets a line, which gives it height and a caret.
    if (n == first) {
        addLine(paragraph, first, first, begin, end, width, true, true);
        return;
    }
    const double room = width - 2 * kGutter - paragraph.leftMargin - paragraph.rightMargin;
    int32_t lineBegin = begin;
    for (size_t start = first; start < n;) {
        // The indent narrows only the paragraph's first line.
        const double available = room - (start == first ? paragraph.indent : 0);
        double x = 0;
        size_t afterSpace = start, stop = n;
        for (size_t i = start; i < n; ++i) {
            const Item& it = items_[i];
            // Spaces never cause a break and may hang past the edge. Requiring i > start puts at
            // least one item on each line, so the loop advances even when no room is left. With 50
            // available and 10 per character, "aaaa bbbb" overflows at the second "b" and breaks
            // back to just after the space.
            if (wordWrap && !it.space && i > start && x + it.advance > available) {
                stop = afterSpace > start ? afterSpace : i;
                break;
            }
            x += it.advance;
            if (it.space) afterSpace = i + 1;
        }
        const bool last = stop >= n;
        // A line ends where the next one's first item begins; the last runs to the paragraph's
        // end, covering characters without items.
        const int32_t lineEnd = last ? end : items_[stop].cluster;
        addLine(paragraph, start, stop, lineBegin, lineEnd, width, start == first, last);
        lineBegin = lineEnd;
        start = stop;
    }
}

void TextLayout::addLine(const TextStyle& paragraph, size_t first, size_t last, int32_t begin, int32_t end,
                         double width, bool firstOfParagraph, bool lastOfParagraph) {
    Line line;
    line.begin = begin, line.end = end;
    // With no items to measure, the height comes from the paragraph's own style.
    if (first == last) {
        if (Font* f = Font::resolve(paragraph.font)) line.ascent = f->ascent(paragraph.size), line.descent = f->descent(paragraph.size);
        line.leading = paragraph.leading;
    }
    // Trailing spaces are kept out of the width, the underline and the justified gaps, but still
    // move the pen.
    size_t visible = last;
    while (visible > first && items_[visible - 1].space) --visible;
    int spaces = 0;
    for (size_t i = first; i < last; ++i) {
        const Item& it = items_[i];
        const TextStyle& s = styleOf(it);
        line.ascent = std::max(line.ascent, it.font->ascent(s.size));
        line.descent = std::max(line.descent, it.font->descent(s.size));
        line.leading = std::max(line.leading, s.leading);
        if (i < visible) line.width += it.advance, spaces += it.space;
    }

    const double indent = firstOfParagraph ? paragraph.indent : 0;
    // Clamped at zero, so a line too wide for the field stays at its left margin. Width 200, left
    // margin 10 and a line of 100 leave 86; centring then adds 43, for an x of 55.
    const double spare = std::max(0.0, width - 2 * kGutter - paragraph.leftMargin - paragraph.rightMargin - indent -
                                           line.width);
    line.x = kGutter + paragraph.leftMargin + indent;
    double spaceExtra = 0;
    switch (paragraph.align) {
    case TextFormatAlign::LEFT: break;
    case TextFormatAlign::CENTER: line.x += spare / 2; break;
    case TextFormatAlign::RIGHT: line.x += spare; break;
    case TextFormatAlign::JUSTIFY:
        // The paragraph's last line is not stretched, and a line without inner spaces has nothing
        // to stretch. A spare 86 over 4 spaces adds 21.5 to each.
        if (!lastOfParagraph && spaces > 0) spaceExtra = spare / spaces, line.width += spare;
        break;
    }

    const int32_t index = int32_t(lines_.size());
    double pen = line.x;
    for (size_t i = first; i < last; ++i) {
        const Item& it = items_[i];
        const TextStyle& s = styleOf(it);
        double& caret = carets_[size_t(it.cluster)];
        // The first glyph of a cluster sets the caret; further glyphs of that cluster leave it
        // alone.
        if (std::isnan(caret)) caret = pen;
        // HarfBuzz offsets grow upwards and y here grows downwards, hence the subtraction.
        if (!it.space)
            glyphs_.push_back({&it.font->atlas(pixelSize(s.size), s.bold, s.italic), it.glyph, it.cluster,
                               pen + it.offsetX, line.ascent - it.offsetY, s.color, index});
        if (s.underline && i < visible) {
            const double y = line.ascent + it.font->underlinePosition(s.size);
            const double thickness = it.font->underlineThickness(s.size);
            Underline* prev = underlines_.empty() ? nullptr : &underlines_.back();
            // Extends the previous piece when it matches and ends where this one starts, with a
            // small tolerance for rounding in the summed advances.
            if (prev && prev->line == index && prev->color == s.color && prev->y == y && prev->thickness == thickness &&
                std::abs(prev->x + prev->width - pen) < 0.01)
                prev->width += it.advance;
            else
                underlines_.push_back({pen, y, it.advance, thickness, s.color, index});
        }
        pen += it.advance + (it.space && i < visible ? spaceExtra : 0);
    }
    // Sets the caret after the line's last character; for the final line this is the entry place()
    // fills backwards from.
    carets_[size_t(end)] = pen;
    lines_.push_back(line);
}

}  // namespace platform
