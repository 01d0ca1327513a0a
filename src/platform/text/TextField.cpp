/*
 * Keeps a text as UTF-16 with a list of style runs and lays it out lazily. Changes to the text,
 * its styles or the box size raise dirty flags; queries, drawing and bounds then go through
 * validate, which lays out, fits the box and clamps the scroll positions. drawContent rebuilds the
 * stored drawing when it is stale, while renderToBitmap paints the same pieces straight from the
 * layout. The run list has to stay ordered, gapless and non-empty, because range edits, mergeRuns
 * and getTextFormat rely on it.
 */
#include "platform/text/TextField.h"

#include <algorithm>
#include <cmath>

#include "platform/text/HtmlText.h"
#include "platform/text/TextPainter.h"
#include "runtime/Numbers.h"
#include "runtime/Room.h"
#include "runtime/ScriptErrand.h"
#include "runtime/String.h"

namespace platform {

// Even an empty text has one run, so runs_.back() and runs_[0] are valid from the start.
TextField::TextField() { runs_.push_back({0, 0, default_}); }

namespace {

// ASCII text is its own UTF-16 code units.
bool isAscii(std::string_view text) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the comparison without
    // the cast.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string TextField::text() const { return rt::String::fromUtf16(text_)->utf8(); }

bool TextField::hasText(std::string_view value) const {
    if (!isAscii(value)) return text() == value;
    // Given both end iterators, std::equal also compares the lengths, so a mere prefix does not
    // match.
    return std::equal(value.begin(), value.end(), text_.begin(), text_.end(),
                      [](char c, char16_t unit) { return char16_t(c) == unit; });
}

void TextField::setText(const std::string& value) {
    if (isAscii(value)) {
        rt::makeRoomFor(text_, value.size());
        text_.resize(value.size());
        std::copy(value.begin(), value.end(), text_.begin());
    } else {
        text_ = rt::String::make(value)->toUtf16();
    }
    // One run of the default style; the first run takes it over in place, so that its strings
    // keep their room.
    runs_.resize(1);
    runs_[0].begin = 0;
    runs_[0].end = int32_t(text_.size());
    runs_[0].style = default_;
    invalidate();
}

std::string TextField::htmlText() const { return HtmlText::write(text_, runs_); }

void TextField::setHtmlText(const std::string& value) {
    HtmlText::parse(value, default_, text_, runs_);
    // The list must not stay empty after parsing, so one default run covers whatever text there
    // is.
    if (runs_.empty()) runs_.push_back({0, int32_t(text_.size()), default_});
    invalidate();
}

rt::Ref<TextFormat> TextField::defaultTextFormat() const { return TextFormat::of(default_); }

void TextField::setDefaultTextFormat(const rt::Ref<TextFormat>& format) {
    if (!format) return;
    // Existing characters keep the styles in their runs; only text assigned later picks up the new
    // default.
    default_.apply(*format);
    // Empty text has no characters to keep a format of its own.
    if (text_.empty()) runs_.assign(1, {0, 0, default_}), invalidate();
}

// Turns script indices into begin <= end within the text. With 10 characters, (3, -1) gives 3..4,
// (-1, 5) gives 0..10 because a negative start ignores the end, and (12, -1) gives the empty range
// 10..10.
void TextField::range(int32_t beginIndex, int32_t endIndex, int32_t& begin, int32_t& end) const {
    const int32_t n = int32_t(text_.size());
    if (beginIndex < 0) begin = 0, end = n;
    else begin = std::min(beginIndex, n), end = endIndex < 0 ? begin + 1 : endIndex;
    // An end before the start is raised to begin, which makes the range empty rather than
    // reversed.
    end = std::clamp(end, begin, n);
}

void TextField::splitAt(int32_t index) {
    for (size_t i = 0; i < runs_.size(); ++i) {
        TextRun& r = runs_[i];
        // Only a run with index strictly inside is cut, so an existing boundary or the end of the
        // text never produces an empty run. Cutting 0..10 at 4 leaves 0..4 and 4..10.
        if (index <= r.begin || index >= r.end) continue;
        TextRun tail = r;
        r.end = index;
        tail.begin = index;
        // The insertion may move the whole list, which leaves r dangling; tail is a separate copy
        // for that reason. At most one run contains the index, so the work ends here.
        runs_.insert(runs_.begin() + std::ptrdiff_t(i) + 1, tail);
        return;
    }
}

// Compacts the list in place: out is the last run kept, and a following run of equal style only
// extends its end. Runs 0..2 and 2..5 in one style and 5..9 in another become 0..5 and 5..9. The
// list must not be empty, as the final resize keeps at least one element.
void TextField::mergeRuns() {
    size_t out = 0;
    for (size_t i = 1; i < runs_.size(); ++i) {
        if (runs_[i].style == runs_[out].style) runs_[out].end = runs_[i].end;
        else runs_[++out] = runs_[i];
    }
    runs_.resize(out + 1);
}

// Cuts the runs at both ends of the range, applies the format to those inside and merges equal
// neighbours again. The result then decides between recolouring the present layout and making a
// new one.
void TextField::setTextFormat(const rt::Ref<TextFormat>& format, int32_t beginIndex, int32_t endIndex) {
    if (!format) return;
    int32_t begin, end;
    range(beginIndex, endIndex, begin, end);
    if (begin >= end) return;
    // A change of colour alone that leaves the runs where they were (each is shaped on its own)
    // leaves the laid-out glyphs where they are.
    bool colourAlone = !layoutDirty_;
    std::vector<int32_t>& ends = runEndsBefore_;
    ends.clear();
    // The ends are noted before the cuts, so that the comparison below sees the net effect of
    // splitting and merging.
    for (const TextRun& r : runs_) ends.push_back(r.end);
    splitAt(begin);
    splitAt(end);
    for (TextRun& r : runs_) {
        // After the two cuts each run lies either wholly inside the range or wholly outside it.
        if (r.begin < begin || r.end > end || r.begin >= r.end) continue;
        if (r.style.apply(*format)) colourAlone = false;
    }
    mergeRuns();
    // Colouring 2..5 of a single run 0..10 turns the ends {10} into {2, 5, 10}, which needs a new
    // layout. Colouring the same range again finds those ends unchanged and can take the short
    // path.
    colourAlone = colourAlone && std::equal(ends.begin(), ends.end(), runs_.begin(), runs_.end(),
                                            [](int32_t e, const TextRun& r) { return e == r.end; });
    // recolour can still decline by returning false, and then the full layout is the fallback.
    if (colourAlone && layout_.recolour(runs_)) drawingDirty_ = true;
    else invalidate();
}

rt::Ref<TextFormat> TextField::getTextFormat(int32_t beginIndex, int32_t endIndex) const {
    int32_t begin, end;
    range(beginIndex, endIndex, begin, end);
    if (begin == end) {
        // An empty range reads the format at its position.
        for (const TextRun& r : runs_)
            if (begin < r.end) return TextFormat::of(r.style);
        // At the very end of the text no run ends beyond the position, so the last run answers, as
        // does the single empty run of an empty text.
        return TextFormat::of(runs_.back().style);
    }
    // The first overlapping run supplies the starting format and each later one narrows it to what
    // they share. A non-empty range always meets a run, so the result is not null.
    rt::Ref<TextFormat> format;
    for (const TextRun& r : runs_) {
        if (r.end <= begin || r.begin >= end) continue;
        if (!format) format = TextFormat::of(r.style);
        else format->keepCommon(r.style);
    }
    return format;
}

void TextField::setTextColor(uint32_t rgb) {
    // Masking drops the bits above the 24 of RGB: 0xFF112233 is stored as 0x112233.
    default_.color = rgb & 0xFFFFFF;
    for (TextRun& r : runs_) r.style.color = default_.color;
    // Runs that differed only in colour are equal now and can be joined.
    mergeRuns();
    invalidate();
}

void TextField::setWidth(double value) {
    width_ = std::max(0.0, value);
    invalidate();
}

void TextField::setHeight(double value) {
    height_ = std::max(0.0, value);
    // The layout does not depend on the height, so validate only refits the box and clamps the
    // scroll. With autoSize on, that fit replaces the height set here.
    boxDirty_ = true;
}

void TextField::setAutoSize(TextFieldAutoSize mode) {
    autoSize_ = mode;
    invalidate();
}

void TextField::setWordWrap(bool value) {
    wordWrap_ = value;
    invalidate();
}

// These four setters change neither the layout nor the fit, so marking the drawing stale is
// enough.
void TextField::setBorder(bool value) { box_.border = value, drawingDirty_ = true; }
void TextField::setBorderColor(uint32_t rgb) { box_.borderColor = rgb & 0xFFFFFF, drawingDirty_ = true; }
void TextField::setBackground(bool value) { box_.background = value, drawingDirty_ = true; }
void TextField::setBackgroundColor(uint32_t rgb) { box_.backgroundColor = rgb & 0xFFFFFF, drawingDirty_ = true; }

// Brings the layout, box size and scroll positions up to date in that order, since each step uses
// the result of the one before. It returns at once when neither the layout nor the box is stale,
// so queries can call it freely.
void TextField::validate() {
    if (!layoutDirty_ && !boxDirty_) return;
    if (layoutDirty_) {
        layout_.layout(text_, runs_, width_, wordWrap_);
        chargeRoom();
    }
    // The flags must be cleared before the clamping below: maxScrollV and maxScrollH call validate
    // themselves and would recurse without end otherwise.
    layoutDirty_ = boxDirty_ = false;
    drawingDirty_ = true;
    // Fitting comes before clamping because the scroll limits depend on the fitted width and
    // height.
    if (autoSize_ != TextFieldAutoSize::NONE) fitBox();
    scrollV_ = std::clamp(scrollV_, 1, maxScrollV());
    scrollH_ = std::clamp(scrollH_, 0, maxScrollH());
}

void TextField::chargeRoom() noexcept {
    // The shaping library's buffer, which the program's heap does not charge. Counted, never
    // refused: the layout is built, and its script is refused at its next making or look past the
    // bound.
    const size_t bytes = layout_.shapingBytes();
    // Growth is counted by its difference alone: going from 4096 to 10240 bytes adds 6144. A
    // smaller or equal size is set directly.
    if (bytes > room_.bytes()) room_.count(bytes - room_.bytes());
    else room_.set(bytes);
}

void TextField::fitBox() {
    height_ = layout_.textHeight() + 2 * TextLayout::kGutter;
    // Wrapped lines were broken to the present width, so only the height follows the text.
    if (wordWrap_) return;
    const double fitted = layout_.textWidth() + 2 * TextLayout::kGutter;
    if (fitted == width_) return;
    // The anchored edge stays put on the parent, scale included.
    const double shift = (width_ - fitted) * scaleX;
    if (autoSize_ == TextFieldAutoSize::RIGHT) x += shift;
    else if (autoSize_ == TextFieldAutoSize::CENTER) x += shift / 2;
    width_ = fitted;
    // Alignment depends on the width; wrapping does not (it is off).
    layout_.rewidth(text_, runs_, width_, wordWrap_);
}

// The comma operator runs validate first, so the value read after it belongs to the current text.
double TextField::textWidth() { return validate(), layout_.textWidth(); }
double TextField::textHeight() { return validate(), layout_.textHeight(); }
int32_t TextField::numLines() { return validate(), int32_t(layout_.lines().size()); }

std::string TextField::getLineText(int32_t lineIndex) {
    validate();
    if (lineIndex < 0 || lineIndex >= numLines()) return {};
    const TextLayout::Line& line = layout_.lines()[size_t(lineIndex)];
    // Line bounds are UTF-16 indices, so the cut is made on text_ and only the piece is converted
    // to UTF-8.
    return rt::String::fromUtf16(std::u16string_view(text_).substr(size_t(line.begin), size_t(line.end - line.begin)))
        ->utf8();
}

rt::Ref<TextLineMetrics> TextField::getLineMetrics(int32_t lineIndex) {
    validate();
    if (lineIndex < 0 || lineIndex >= numLines()) return nullptr;
    const TextLayout::Line& l = layout_.lines()[size_t(lineIndex)];
    return rt::make<TextLineMetrics>(l.x, l.width, l.height(), l.ascent, l.descent, l.leading);
}

int32_t TextField::scrollV() { return validate(), scrollV_; }

void TextField::setScrollV(int32_t value) {
    // The limit is meaningful only for a current layout, so pending changes are settled before
    // clamping.
    validate();
    const int32_t clamped = std::clamp(value, 1, maxScrollV());
    if (clamped != scrollV_) scrollV_ = clamped, drawingDirty_ = true;
}

// Moves the top line down until the rest fits. With room for 40 pixels and five lines of 20,
// bottom is 100; lines at y 0, 20 and 40 leave too much, the one at 60 leaves exactly 40, so the
// result is 4.
int32_t TextField::maxScrollV() {
    validate();
    const auto& lines = layout_.lines();
    const double room = height_ - 2 * TextLayout::kGutter;
    // The last line counts without its leading, which has no line below it to separate.
    const double bottom = lines.back().y + lines.back().ascent + lines.back().descent;
    size_t top = 0;
    while (top + 1 < lines.size() && bottom - lines[top].y > room) ++top;
    return int32_t(top) + 1;
}

int32_t TextField::scrollH() { return validate(), scrollH_; }

void TextField::setScrollH(int32_t value) {
    validate();
    const int32_t clamped = std::clamp(value, 0, maxScrollH());
    if (clamped != scrollH_) scrollH_ = clamped, drawingDirty_ = true;
}

// With a furthest caret at 250 and a width of 100, a gutter of 2 gives a limit of 152. Text
// narrower than the box gives a negative number, which becomes 0.
int32_t TextField::maxScrollH() {
    validate();
    // A script's width of ±1e308 must not overflow the conversion.
    return std::max(0, rt::saturate<int32_t>(std::ceil(layout_.maxCaretX() + TextLayout::kGutter - width_)));
}

double TextField::caretX(int32_t index) {
    validate();
    return layout_.caretX(std::clamp(index, 0, int32_t(text_.size())));
}

// The two ends are clamped but not sorted, so a backward selection keeps its caret at the lower
// index.
void TextField::setSelection(int32_t beginIndex, int32_t endIndex) {
    const int32_t n = int32_t(text_.size());
    selectionBegin_ = std::clamp(beginIndex, 0, n);
    selectionEnd_ = std::clamp(endIndex, 0, n);
    const double x = caretX(selectionEnd_);
    int32_t scroll = scrollH_;
    // In a box 100 wide, a caret at 150 with scroll 0 lies past 98, so scroll becomes 52 and the
    // caret shows at 98. Moving it to 30 then gives scroll 28 and shows it at 2.
    if (x - scroll < TextLayout::kGutter) scroll = int32_t(std::floor(x - TextLayout::kGutter));
    else if (x - scroll > width_ - TextLayout::kGutter) scroll = int32_t(std::ceil(x - width_ + TextLayout::kGutter));
    // setScrollH clamps the result and marks the drawing stale only if the scroll really changes.
    setScrollH(scroll);
}

void TextField::validateForTheGame() {
    // Work already charged to a script needs no errand of its own.
    if (rt::ScriptMemory::charging()) return validate();
    if (rt::ScriptErrand::run(madeBy_.maker(), [this] { validate(); })) return;
    // The errand did not complete, so the text is dropped and the empty field laid out, which
    // leaves callers with a valid layout.
    setText("");
    validate();
}

void TextField::drawContent(Renderer& renderer, const RenderState& state) {
    // Validation comes before the test of drawingDirty_, because a new layout or fit raises that
    // flag.
    validateForTheGame();
    if (drawingDirty_) {
        drawingDirty_ = false;
        // build takes size and scroll from box_, which would otherwise still hold the values of
        // the previous drawing.
        syncBox();
        drawing_.build(layout_, box_);
    }
    // The text stays inside its box: the box's extent on the stage bounds the parent's clip.
    BoundsAccumulator extent;
    extent.add(Rectangle{0, 0, width_, height_}, state.matrix);
    // The extent is an upright rectangle around the transformed box, so a rotated field is clipped
    // to its bounds, not to its slanted edges.
    Rectangle clip = state.clipped ? extent.rect().intersection(state.clip) : extent.rect();
    if (clip.isEmpty()) return;
    Renderer::DrawState drawState = state.drawState();
    // The state points at the local clip, which therefore has to outlive the draw call below.
    drawState.clip = &clip;
    drawing_.draw(renderer, drawState);
}

void TextField::addContentBounds(const Matrix& toTarget, BoundsAccumulator& bounds) const {
    // The box may still have to fit new text; fitting changes only the field's own layout state.
    const_cast<TextField*>(this)->validateForTheGame();
    bounds.add(Rectangle{0, 0, width_, height_}, toTarget);
}

DisplayObject::PointerHit TextField::pointerHit(const Point& stagePoint, DisplayObject*& target) {
    const PointerHit hit = DisplayObject::pointerHit(stagePoint, target);
    // Only a hit on the field's own content is turned into a target; other results, and those of a
    // field with the mouse disabled, pass through unchanged.
    if (hit != PointerHit::CONTENT || !mouseEnabled) return hit;
    target = this;
    return PointerHit::TARGET;
}

void TextField::renderToBitmap(BitmapData& target, std::span<const Matrix> copies) {
    validate();
    // drawingDirty_ is left alone: syncing box_ does not rebuild drawing_, so a pending rebuild
    // must still happen at the next drawContent.
    syncBox();
    TextPainter::paint(target, copies, Rectangle{0, 0, width_, height_}, [&](TextPainter& painter) {
        TextDrawing::visit(
            layout_, box_, [&](const Rectangle& r, uint32_t rgb) { painter.fillRect(r, rgb); },
            [&](const rt::Ref<BitmapData>& page, const GlyphAtlas::Glyph& image, double x, double y, uint32_t rgb) {
                painter.drawGlyph(*page, image, x, y, rgb);
            });
    });
}

void TextField::syncBox() {
    box_.width = width_, box_.height = height_;
    box_.firstLine = scrollV_ - 1;
    box_.scrollH = scrollH_;
}

rt::Value TextField::autoSizeValue() const { return rt::Convert<TextFieldAutoSize>::toValue(autoSize_); }

void TextField::setAutoSizeValue(const rt::Value& value) {
    // A value that names no mode falls back to NONE instead of keeping the previous mode.
    setAutoSize(textFieldAutoSizeFromValue(value).value_or(TextFieldAutoSize::NONE));
}


RT_REFLECT(TextField, "openfl.text.TextField", DisplayObject) {
    r.construct([](rt::Args) { return rt::make<TextField>(); });
    r.property("text", &TextField::text, &TextField::setText);
    r.property("htmlText", &TextField::htmlText, &TextField::setHtmlText);
    r.property("length", &TextField::length);
    r.property("defaultTextFormat", &TextField::defaultTextFormat, &TextField::setDefaultTextFormat);
    // C++ default arguments are not part of a member pointer's type, so the two -1 defaults are
    // repeated here and must match the header.
    r.method("setTextFormat", &TextField::setTextFormat, {-1, -1});
    r.method("getTextFormat", &TextField::getTextFormat, {-1, -1});
    r.property("textColor", &TextField::textColor, &TextField::setTextColor);
    // Reading and writing are not symmetric: the getter includes the scale, the setter sizes the
    // unscaled box. With scaleX 2 and no autoSize, setting 100 reads back as 200.
    r.property("width", &DisplayObject::width, &TextField::setWidth);
    r.property("height", &DisplayObject::height, &TextField::setHeight);
    r.property("autoSize", &TextField::autoSizeValue, &TextField::setAutoSizeValue);
    r.property("wordWrap", &TextField::wordWrap, &TextField::setWordWrap);
    r.field("multiline", &TextField::multiline);
    r.field("selectable", &TextField::selectable);
    r.field("embedFonts", &TextField::embedFonts);
    r.field("mouseEnabled", &TextField::mouseEnabled);
    r.field("antiAliasType", &TextField::antiAliasType);
    r.field("sharpness", &TextField::sharpness);
    r.property("border", &TextField::border, &TextField::setBorder);
    r.property("borderColor", &TextField::borderColor, &TextField::setBorderColor);
    r.property("background", &TextField::background, &TextField::setBackground);
    r.property("backgroundColor", &TextField::backgroundColor, &TextField::setBackgroundColor);
    r.property("textWidth", &TextField::textWidth);
    r.property("textHeight", &TextField::textHeight);
    r.property("numLines", &TextField::numLines);
    r.method("getLineText", &TextField::getLineText);
    r.method("getLineMetrics", &TextField::getLineMetrics);
    r.property("scrollV", &TextField::scrollV, &TextField::setScrollV);
    r.property("maxScrollV", &TextField::maxScrollV);
    r.property("scrollH", &TextField::scrollH, &TextField::setScrollH);
    r.property("maxScrollH", &TextField::maxScrollH);
    r.method("setSelection", &TextField::setSelection);
    r.property("selectionBeginIndex", &TextField::selectionBeginIndex);
    r.property("selectionEndIndex", &TextField::selectionEndIndex);
}

}  // namespace platform
