#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFieldAutoSize.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextLineMetrics.h"
#include "platform/text/TextRun.h"
#include "runtime/MadeBy.h"
#include "runtime/Reflect.h"
#include "runtime/ScriptMemory.h"

namespace platform {

// A display object showing styled text in a box.
//
// The box is `fieldWidth` × `fieldHeight` pixels (100 × 100 when new); the text sits inside a
// 2-pixel gutter on every side. Text indices count UTF-16 code units. Assigning `text` (or
// `htmlText`) gives the whole text the default format (or the markup's formats on top of it);
// `setTextFormat` then changes ranges. The default format applies to text assigned afterwards;
// assigning one takes its set fields over the current default. `textColor` sets the default
// colour and recolours the whole text.
//
// `setWidth`/`setHeight` size the box itself (they do not scale the object, unlike other display
// objects); `width()`/`height()` give the box as the parent sees it, scale included.
//
// With `autoSize` other than NONE the box fits the text after each layout: its height always
// (text height + 4), its width too while `wordWrap` is off (text width + 4), keeping the left
// edge, the centre or the right edge where it was. Explicit line breaks ("\n", "\r") always break
// lines; `multiline` is kept for the platform's callers and changes nothing here.
//
// The layout is redone only after the text, a format or the box changed, and at most once per
// change, on the next query or draw; drawing then reuses the prepared quads.
class TextField : public DisplayObject {
    RT_CLASS(TextField);

public:
    TextField();

    std::string text() const;
    // Whether the text is `value`; an ASCII value is compared without converting the text.
    bool hasText(std::string_view value) const;
    // An ASCII text is stored as it is, in the room the field already has.
    void setText(const std::string& value);
    std::string htmlText() const;
    void setHtmlText(const std::string& value);
    int32_t length() const { return int32_t(text_.size()); }

    rt::Ref<TextFormat> defaultTextFormat() const;
    void setDefaultTextFormat(const rt::Ref<TextFormat>& format);
    // beginIndex -1: the whole text; endIndex -1: the one character at beginIndex.
    void setTextFormat(const rt::Ref<TextFormat>& format, int32_t beginIndex = -1, int32_t endIndex = -1);
    // The fields shared by every character of the range (same index rules as setTextFormat).
    rt::Ref<TextFormat> getTextFormat(int32_t beginIndex = -1, int32_t endIndex = -1) const;
    uint32_t textColor() const { return default_.color; }
    void setTextColor(uint32_t rgb);

    // The box after any pending layout (autoSize may have fitted it to the text).
    double fieldWidth() { return validate(), width_; }
    double fieldHeight() { return validate(), height_; }
    void setWidth(double value);
    void setHeight(double value);

    TextFieldAutoSize autoSize() const { return autoSize_; }
    void setAutoSize(TextFieldAutoSize mode);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool value);
    bool multiline = false;
    bool selectable = true;
    bool embedFonts = false;
    bool mouseEnabled = true;
    std::string antiAliasType = "normal";
    double sharpness = 0;

    bool border() const { return box_.border; }
    void setBorder(bool value);
    uint32_t borderColor() const { return box_.borderColor; }
    void setBorderColor(uint32_t rgb);
    bool background() const { return box_.background; }
    void setBackground(bool value);
    uint32_t backgroundColor() const { return box_.backgroundColor; }
    void setBackgroundColor(uint32_t rgb);

    double textWidth();
    double textHeight();
    int32_t numLines();
    // "" and null metrics for a line index out of range.
    std::string getLineText(int32_t lineIndex);
    rt::Ref<TextLineMetrics> getLineMetrics(int32_t lineIndex);
    // 1-based index of the top line shown, within 1..maxScrollV.
    int32_t scrollV();
    void setScrollV(int32_t value);
    // The largest scrollV: the top line from which the remaining lines fit the box.
    int32_t maxScrollV();
    // Horizontal scroll in pixels, within 0..maxScrollH: how far the text is moved left.
    int32_t scrollH();
    void setScrollH(int32_t value);
    // How far the text can scroll: its furthest caret position beyond the box's inner width.
    int32_t maxScrollH();
    // The x of a caret before character `index` (clamped to the text) in the field's pixels,
    // gutter included, before horizontal scrolling.
    double caretX(int32_t index);
    // Selects begin..end with the caret at `endIndex` and scrolls horizontally, as little as
    // needed, so that the caret lies inside the box.
    void setSelection(int32_t beginIndex, int32_t endIndex);
    int32_t selectionBeginIndex() const { return selectionBegin_; }
    int32_t selectionEndIndex() const { return selectionEnd_; }

    // Paints the field (background, border, text) onto `target` on the CPU, `matrix` mapping the
    // field's coordinates to the bitmap's; the text is clipped to the box.
    void renderToBitmap(BitmapData& target, const Matrix& matrix) { renderToBitmap(target, std::span(&matrix, 1)); }
    // The same once through each of `copies`, in order, as many calls would (an outline's copies).
    void renderToBitmap(BitmapData& target, std::span<const Matrix> copies);

    // A mouse-enabled field is itself the target of the pointer over it.
    PointerHit pointerHit(const Point& stagePoint, DisplayObject*& target) override;

    // By name, `autoSize` reads as a TextFieldAutoSize value and takes one or its name ("left").
    rt::Value autoSizeValue() const;
    void setAutoSizeValue(const rt::Value& value);

protected:
    void drawContent(Renderer& renderer, const RenderState& state) override;
    void addContentBounds(const Matrix& toTarget, BoundsAccumulator& bounds) const override;

private:
    // Lays out again when something changed, then fits the box (autoSize) and clamps the scroll.
    void validate();
    // The same for the game's work on the field outside a script's (its draw, its bounds): the
    // errand of the script that made it (rt::ScriptErrand), whose text past the scripts' memory
    // bound is refused as its error, on its log, the field emptied.
    void validateForTheGame();
    void invalidate() { layoutDirty_ = true; }
    void fitBox();
    // Charges what the layout's shaping buffer holds to the script whose work laid it out.
    void chargeRoom() noexcept;
    // The box the drawing is built from: size and scroll.
    void syncBox();
    // Splits the runs so that one starts at `index`.
    void splitAt(int32_t index);
    void mergeRuns();
    // The range of setTextFormat/getTextFormat, clamped to the text.
    void range(int32_t beginIndex, int32_t endIndex, int32_t& begin, int32_t& end) const;

    std::u16string text_;
    std::vector<TextRun> runs_;  // cover the text without gaps; one empty run for empty text
    // Where the runs ended before setTextFormat changed them; kept, so that restyling a text
    // (every time its picture is redrawn) takes no memory.
    std::vector<int32_t> runEndsBefore_;
    TextStyle default_;
    double width_ = 100, height_ = 100;
    TextFieldAutoSize autoSize_ = TextFieldAutoSize::NONE;
    bool wordWrap_ = false;
    int32_t scrollV_ = 1;
    int32_t scrollH_ = 0;
    int32_t selectionBegin_ = 0, selectionEnd_ = 0;

    TextLayout layout_;
    rt::ScriptMemory::Charge room_;
    const rt::MadeBy madeBy_;
    TextDrawing drawing_;
    TextDrawing::Box box_;
    // A new height changes the box's fit and the scroll limits, not the layout.
    bool layoutDirty_ = true, boxDirty_ = false, drawingDirty_ = true;
};

}  // namespace platform
