/*
 * Draws a text field, with an optional border, into a bitmap that the sprite code then shows like
 * any other picture. Setters change the field or the default format and raise `_regen`; drawing,
 * measuring and hitbox calls go through `regenGraphic`, which rebuilds the picture only if that
 * flag is up. A rebuild sizes the bitmap, draws the border copies, lays on the format ranges and
 * draws the text last. Sizes are bounded by the largest texture and by the scripts' memory bound,
 * and a text refused there is emptied.
 */
#include "orb/text/OrbText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include <SDL.h>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/graphics/atlas/OrbAtlas.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/system/OrbAssets.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/text/OrbTextAlign.h"
#include "orb/util/OrbDestroyUtil.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/text/Font.h"
#include "runtime/Numbers.h"
#include "runtime/Error.h"
#include "runtime/Room.h"
#include "runtime/ScriptBudget.h"
#include "runtime/ScriptErrand.h"
#include "runtime/ScriptMemory.h"

using platform::TextFormat;

int32_t OrbText::VERTICAL_GUTTER = 4;

OrbText::OrbText(double x, double y, double fieldWidth, std::optional<std::string> text, int32_t size,
                 bool embeddedFont)
    : OrbSprite(rt::NoInit{}) {
    constructText(x, y, fieldWidth, text, size, embeddedFont);
}

// The order matters: the sprite part comes first, and the field and `_defaultFormat` must exist
// before `set_font`, which writes into both. `_formatAdjusted` is the scratch format the rebuild
// uses.
void OrbText::constructText(double x, double y, double fieldWidth, const std::optional<std::string>& initial,
                            int32_t size, bool embeddedFont) {
    constructSprite(x, y);
    const bool empty = !initial || initial->empty();
    text = empty ? "" : *initial;
    textField = rt::make<platform::TextField>();
    textField->selectable = false;
    textField->multiline = true;
    textField->setWordWrap(true);
    _defaultFormat = rt::make<TextFormat>(std::nullopt, double(size), 0xFFFFFFu);
    set_font(OrbAssets::FONT_DEFAULT);
    _formatAdjusted = rt::make<TextFormat>();
    textField->setDefaultTextFormat(_defaultFormat);
    // An empty text is laid out as one space while `text` itself stays empty.
    textField->setText(empty ? " " : text);
    set_fieldWidth(fieldWidth);
    textField->embedFonts = embeddedFont;
    textField->sharpness = 100;
    textField->setHeight(10);
    set_allowCollisions(OrbDirectionFlags::NONE);
    moves = false;
    // Marks the picture as due, whatever the setters above left in `_regen`.
    drawFrame(true);
    // The offset comes from the point pool; `destroy` puts it back.
    shadowOffset = OrbBasePoint::get(1, 1);
}

// ---- Properties ----

const std::string& OrbText::set_text(const std::string& value) {
    // Room is asked for before the copy, so a refusal here leaves the old text in place.
    rt::makeRoomFor(text, value.size());
    text = value;
    // Setting the text the field already holds costs neither a layout nor a rebuild.
    if (textField && !textField->hasText(value)) {
        textField->setText(value);
        _regen = true;
        // Checked at once, so that a script gets the error from its own assignment. On refusal
        // this throws with the text already emptied.
        refuseHugePicture();
    }
    return text;
}

int32_t OrbText::get_size() const { return defaults().size ? rt::toInt32(*defaults().size) : 0; }

int32_t OrbText::set_size(int32_t value) {
    defaults().size = value;
    updateDefaultFormat();
    refuseHugePicture();
    return value;
}

// Accepts an asset id or a plain font name. An id known as a font asset is replaced by the name
// stored in the font, any other string is used as it is, and no value means the default font.
// `_font` therefore holds the resolved name and not always what was passed in.
std::optional<std::string> OrbText::set_font(const std::optional<std::string>& value) {
    field().embedFonts = true;
    std::string name = OrbAssets::FONT_DEFAULT;
    if (value) {
        name = *value;
        if (platform::Assets::exists(*value, "FONT"))
            if (rt::Ref<platform::Font> font = platform::Assets::getFont(*value)) name = font->fontName;
    }
    defaults().font = name;
    updateDefaultFormat();
    return _font = defaults().font;
}

bool OrbText::get_embedded() const { return field().embedFonts; }

std::optional<std::string> OrbText::get_systemFont() const { return defaults().font; }

std::optional<std::string> OrbText::set_systemFont(const std::optional<std::string>& value) {
    // Device fonts and embedded fonts exclude each other here: this setter turns `embedFonts` off,
    // `set_font` turns it on. `_font` is not touched.
    field().embedFonts = false;
    defaults().font = value;
    updateDefaultFormat();
    return value;
}

namespace {

// An unset flag counts as false, so writing false to it changes nothing and saves the reformatting
// of the whole field.
bool setFlag(std::optional<bool>& flag, bool value, OrbText& text) {
    if (flag.value_or(false) != value) {
        flag = value;
        text.updateDefaultFormat();
    }
    return value;
}

}  // namespace

bool OrbText::get_bold() const { return defaults().bold.value_or(false); }
bool OrbText::set_bold(bool value) { return setFlag(defaults().bold, value, *this); }
bool OrbText::get_italic() const { return defaults().italic.value_or(false); }
bool OrbText::set_italic(bool value) { return setFlag(defaults().italic, value, *this); }
bool OrbText::get_underline() const { return defaults().underline.value_or(false); }
bool OrbText::set_underline(bool value) { return setFlag(defaults().underline, value, *this); }

bool OrbText::get_wordWrap() const { return field().wordWrap(); }

bool OrbText::set_wordWrap(bool value) {
    if (field().wordWrap() != value) {
        field().setWordWrap(value);
        _regen = true;
    }
    return value;
}

std::string OrbText::get_alignment() const { return OrbTextAlign::fromOpenFL(defaults().align); }

std::optional<std::string> OrbText::set_alignment(const std::optional<std::string>& value) {
    defaults().align = OrbTextAlign::toOpenFL(value);
    updateDefaultFormat();
    return value;
}

OrbTextBorderStyle OrbText::set_borderStyle(OrbTextBorderStyle style) {
    if (style != borderStyle) _regen = true;
    return borderStyle = style;
}

uint32_t OrbText::set_borderColor(uint32_t color) {
    // Without a border style the colour is not visible, so no rebuild is due; `set_borderStyle`
    // raises the flag when a style is chosen later.
    if (borderColor != color && borderStyle != OrbTextBorderStyle::NONE) _regen = true;
    // The top byte is the alpha. 0xFF000000 is opaque and its border is drawn straight into the
    // picture; 0x80000000 needs the separate layer that `fadeBorderLayer` fades. A plain 0x000000
    // has alpha 0 and so takes the layer too.
    _hasBorderAlpha = (color >> 24) < 0xFF;
    return borderColor = color;
}

double OrbText::set_borderSize(double value) {
    if (value != borderSize && borderStyle != OrbTextBorderStyle::NONE) _regen = true;
    return borderSize = value;
}

double OrbText::set_borderQuality(double value) {
    value = std::clamp(value, 0.0, 1.0);
    if (value != borderQuality && borderStyle != OrbTextBorderStyle::NONE) _regen = true;
    return borderQuality = value;
}

double OrbText::get_fieldWidth() const { return textField ? textField->fieldWidth() : 0; }

// Zero or less means a field that grows with its text: no wrapping, automatic width and height,
// and any held height forgotten. A positive width fixes the field and wraps the text in it,
// leaving the height mode as it was.
double OrbText::set_fieldWidth(double value) {
    if (!textField) return value;
    if (value <= 0) {
        set_wordWrap(false);
        set_autoSize(true);
        _autoHeight = true;
        heldHeight_ = 0;
    } else {
        set_autoSize(false);
        set_wordWrap(true);
        textField->setWidth(value);
    }
    _regen = true;
    // A new width changes the wrapping and so the height, hence the same check as for a new text.
    refuseHugePicture();
    return value;
}

double OrbText::get_fieldHeight() const {
    if (!textField) return 0;
    return _autoHeight ? textField->fieldHeight() : fixedHeight();
}

// Zero or less returns to automatic height. A positive value is also kept in `heldHeight_`, apart
// from the field's own height, which the rebuild sets in automatic mode.
double OrbText::set_fieldHeight(double value) {
    if (!textField) return value;
    if (value <= 0) {
        _autoHeight = true;
        heldHeight_ = 0;
    } else {
        _autoHeight = false;
        heldHeight_ = value;
        textField->setHeight(value);
    }
    _regen = true;
    return value;
}

bool OrbText::get_autoSize() const {
    return textField && textField->autoSize() != platform::TextFieldAutoSize::NONE;
}

bool OrbText::set_autoSize(bool value) {
    if (!textField) return value;
    textField->setAutoSize(value ? platform::TextFieldAutoSize::LEFT : platform::TextFieldAutoSize::NONE);
    _regen = true;
    return value;
}

// ---- Formatting ----

void OrbText::updateDefaultFormat() {
    field().setDefaultTextFormat(_defaultFormat);
    field().setTextFormat(_defaultFormat);
    _regen = true;
}

// A null font means the default font when embedded, but keeps the current one otherwise. A null
// alignment keeps the current alignment, while a null style removes the border. Border size and
// quality go back to 1.
OrbText* OrbText::setFormat(const std::optional<std::string>& font, int32_t size, uint32_t color,
                            const std::optional<std::string>& alignment, std::optional<OrbTextBorderStyle> style,
                            uint32_t borderColor, bool embeddedFont) {
    if (embeddedFont) set_font(font);
    else if (font) set_systemFont(font);
    set_size(size);
    set_color(color);
    if (alignment) set_alignment(alignment);
    set_borderStyle(style.value_or(OrbTextBorderStyle::NONE));
    set_borderColor(borderColor);
    set_borderSize(1);
    set_borderQuality(1);
    // Needed even after the setters, since `set_color` returns early when the colour is unchanged.
    updateDefaultFormat();
    return this;
}

OrbText* OrbText::setBorderStyle(OrbTextBorderStyle style, uint32_t color, double size, double quality) {
    set_borderStyle(style);
    set_borderColor(color);
    set_borderSize(size);
    set_borderQuality(quality);
    return this;
}

// Builds a separate format object, so that changing the copy leaves the field's default format
// alone.
rt::Ref<TextFormat> OrbText::dtfCopy() const {
    const rt::Ref<TextFormat> from = field().defaultTextFormat();
    auto copy = rt::make<TextFormat>(from->font, from->size, from->color);
    copy->bold = from->bold;
    copy->italic = from->italic;
    copy->underline = from->underline;
    copy->url = from->url;
    copy->target = from->target;
    copy->align = from->align;
    return copy;
}

// `applyFormats` leaves the alignment out, so a range cannot change it; `rebuildPicture` copies it
// once from the defaults.
void OrbText::copyTextFormat(const TextFormat& from, TextFormat& to, bool withAlign) {
    to.font = from.font;
    to.bold = from.bold;
    to.italic = from.italic;
    to.underline = from.underline;
    to.size = from.size;
    to.color = from.color;
    to.leading = from.leading;
    if (withAlign) to.align = from.align;
}

// The ranges are sorted by start because `applyFormats` stops at the first one past the text. The
// sort is stable: of two ranges with the same start, the one added later is applied later and wins
// where they overlap. A negative end leaves the range open to the end of the text.
OrbText* OrbText::addFormat(rt::Ref<OrbTextFormat> format, int32_t start, int32_t end) {
    _formatRanges.push_back(rt::make<OrbTextFormatRange>(std::move(format), start, end));
    std::stable_sort(_formatRanges.begin(), _formatRanges.end(),
                     [](const auto& a, const auto& b) { return a->start() < b->start(); });
    _regen = true;
    return this;
}

// Without both bounds, each range of this format goes. With them, only the overlap is cut out,
// which may shorten a range, split it or remove it. The format is matched by identity, not by its
// contents.
OrbText* OrbText::removeFormat(const rt::Ref<OrbTextFormat>& format, std::optional<int32_t> start,
                               std::optional<int32_t> end) {
    // Runs backwards so that erasing an entry does not shift the ones still to be visited.
    for (int32_t i = int32_t(_formatRanges.size()) - 1; i >= 0; --i) {
        if (i >= int32_t(_formatRanges.size())) continue;
        // Holds its own reference, because `addFormat` below can reallocate and reorder the vector
        // while the range is still in use.
        const rt::Ref<OrbTextFormatRange> entry = _formatRanges[size_t(i)];
        if (entry->format != format) continue;
        if (!start || !end) {
            _formatRanges.erase(_formatRanges.begin() + i);
            continue;
        }
        OrbRange& range = *entry->range;
        const int32_t s = entry->start(), e = entry->end();
        if (*start >= e || *end <= s) continue;
        // The cut lies inside the range, which splits: removing 3..5 from 0..10 adds 5..10 and
        // shortens the original to 0..3.
        if (s < *start && *end < e) {
            addFormat(format, *end, e);
            range.end = *start;
        } else if (*start <= s && *end < e) {
            range.start = *end;
        } else if (s < *start && e <= *end) {
            range.end = *start;
        } else {
            // Covered completely. The entry is searched for by identity rather than trusting the
            // index.
            _formatRanges.erase(std::find(_formatRanges.begin(), _formatRanges.end(), entry));
        }
    }
    _regen = true;
    return this;
}

OrbText* OrbText::clearFormats() {
    _formatRanges.clear();
    updateDefaultFormat();
    return this;
}

// Styles the whole text with the defaults first, then each range over it, all through the one
// scratch format. With `useBorderColor` the same styles are applied in the border colours, so that
// the copies have the shape of the text. The alpha is masked off there, since the layer is faded
// as a whole.
void OrbText::applyFormats(const rt::Ref<TextFormat>& adjusted, bool useBorderColor) {
    TextFormat& f = rt::deref(adjusted);
    copyTextFormat(defaults(), f, false);
    f.color = useBorderColor ? std::optional<uint32_t>(borderColor & 0xFFFFFF) : defaults().color;
    field().setTextFormat(adjusted);
    for (const rt::Ref<OrbTextFormatRange>& entry : _formatRanges) {
        const int32_t length = field().length();
        // The ranges are sorted by start, so once one begins past the last character the later
        // ones do too.
        if (entry->start() > length - 1) break;
        const TextFormat& own = *entry->format->format;
        copyTextFormat(own, f, false);
        f.color = useBorderColor ? std::optional<uint32_t>(entry->format->borderColor & 0xFFFFFF) : own.color;
        // Shortens a range that reaches past the text; an end of -1 stays -1.
        const int32_t end = std::min(entry->end(), length);
        // A range given only an end starts at the text's beginning.
        field().setTextFormat(adjusted, entry->start() < 0 && end >= 0 ? 0 : entry->start(), end);
    }
}

// Markers toggle a format: the first occurrence opens a range, the next closes it. With no rules
// the call returns before using the input. Otherwise the existing ranges are dropped, the markers
// are located in the source, stripped from it, and the positions moved to fit the stripped text.
OrbText* OrbText::applyMarkup(const std::string& input, const std::vector<rt::Ref<OrbTextFormatMarkerPair>>& rules) {
    if (rules.empty()) return this;
    clearFormats();
    // Positions are counted in UTF-16 units, the units of the text field's indices, and not in
    // UTF-8 bytes.
    const std::u16string source = rt::String::make(input)->toUtf16();
    std::vector<int32_t> starts, ends;
    std::vector<const OrbTextFormatMarkerPair*> owners;
    for (const rt::Ref<OrbTextFormatMarkerPair>& rule : rules) {
        // A rule without a format makes no ranges, yet the stripping loop below still removes its
        // marker from the text.
        if (!rule || !rule->marker || !rule->format) continue;
        const std::u16string marker = rt::String::make(*rule->marker)->toUtf16();
        if (marker.empty() || source.find(marker) == std::u16string::npos) continue;
        bool open = false;
        for (size_t p = 0; p < source.size(); ++p) {
            if (source.compare(p, marker.size(), marker) != 0) continue;
            // `starts`, `ends` and `owners` stay parallel: a rule closes its open range before the
            // next one begins.
            if (open) ends.push_back(int32_t(p));
            else starts.push_back(int32_t(p)), owners.push_back(rule.get());
            open = !open;
        }
        // An unclosed marker formats everything up to the end of the text.
        if (open) ends.push_back(-1);
    }
    std::u16string cleaned = source;
    for (const rt::Ref<OrbTextFormatMarkerPair>& rule : rules) {
        if (!rule || !rule->marker || rule->marker->empty()) continue;
        const std::u16string marker = rt::String::make(*rule->marker)->toUtf16();
        // Searches from the beginning each time, so a marker that forms when its neighbours join
        // is removed as well. The skipped empty marker would make this loop endless.
        for (size_t at; (at = cleaned.find(marker)) != std::u16string::npos;) cleaned.erase(at, marker.size());
    }
    // Accounts for one removed marker: positions behind it move back by its length, while a bound
    // at the marker itself stays, since the following text slides into that place. An end of -1
    // lies below every bound and is never moved.
    auto shiftPast = [&](int32_t bound, int32_t by) {
        for (int32_t& v : starts) if (v > bound) v -= by;
        for (int32_t& v : ends) if (v > bound) v -= by;
    };
    // For "a*bc*d" with the marker "*", the range starts as 1..4. Removing the first marker moves
    // the end to 3, and removing the second changes nothing, so 1..3 covers "bc" in "abcd".
    for (size_t i = 0; i < starts.size(); ++i) {
        const int32_t m = int32_t(rt::String::make(*owners[i]->marker)->length());
        shiftPast(starts[i], m);
        if (ends[i] != -1) shiftPast(ends[i], m);
    }
    // The text goes in before its ranges, so if it is refused and this throws, no ranges are left
    // behind.
    set_text(rt::String::fromUtf16(cleaned)->utf8());
    for (size_t i = 0; i < starts.size(); ++i) addFormat(owners[i]->format, starts[i], ends[i]);
    return this;
}

// ---- Rendering ----

namespace {

// The longest side a text's picture may have: the graphics context's largest texture, and never
// more than a bitmap may hold. The driver's limit does not change while the game runs.
int32_t largestPictureSide() {
    constexpr int32_t kBitmapSide = platform::BitmapData::kSquareSide;
    static int32_t known = 0;
    // Asked once a context is current and kept from then on; a result of 0 is not kept and is
    // asked for again. Until then the bitmap's own bound applies.
    if (known == 0 && OrbG::bitmap && SDL_GL_GetCurrentContext()) known = OrbG::bitmap->get_maxTextureSize();
    return known > 0 ? std::min(known, kBitmapSide) : kBitmapSide;
}

}  // namespace

// Computes the size the picture should have now. With automatic height, a text height of 10.2 and
// a gutter of 4 give 11 + 4 = 15. A fixed height gets no gutter, and a text height of 0 keeps the
// old height.
std::pair<int32_t, int32_t> OrbText::pictureSize(int32_t oldHeight) {
    // The text height lays the field out first, which fits an auto-sized field to its text.
    const double textHeight = textField->textHeight();
    // Sizes a script set to ±1e308 saturate rather than overflow the conversion.
    const int32_t width = rt::saturate<int32_t>(std::ceil(textField->fieldWidth()));
    const int32_t height = textHeight == 0 ? oldHeight
                           : _autoHeight   ? rt::saturatingAdd(rt::saturate<int32_t>(std::ceil(textHeight)), VERTICAL_GUTTER)
                                           : rt::saturate<int32_t>(std::ceil(fixedHeight()));
    // A text too large for one texture (a script's megabyte of it) is cut at the picture's edges.
    const int32_t side = largestPictureSide();
    return {std::min(width, side), std::min(height, side)};
}

// Acts only while a script's memory is being charged. It works out the coming picture's size with
// the same fallback height as `rebuildPicture`, so both agree, and raises the error in the call
// that caused it instead of at the next draw.
void OrbText::refuseHugePicture() {
    if (!textField || !rt::ScriptMemory::charging()) return;
    const rt::Ref<platform::BitmapData> own = graphic ? graphic->bitmap : nullptr;
    // The layout that sizes the picture is refused past the bound as the picture is.
    try {
        const auto [width, height] = pictureSize(own ? own->height() : VERTICAL_GUTTER);
        rt::ScriptMemory::checkRoom(pictureBytes(width, height));
    } catch (...) {
        // The text is emptied before the error goes on, so a script that catches it does not keep
        // a text that would be refused again.
        emptyRefused();
        throw;
    }
}

// Four bytes per pixel, doubled when the border needs its own layer of the same size: 200 x 50
// takes 40,000 bytes, or 80,000 with the layer.
size_t OrbText::pictureBytes(int32_t width, int32_t height) const {
    return size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * sizeof(uint32_t) * (_hasBorderAlpha ? 2 : 1);
}

// While a script is being charged the text claims 0 for itself; outside of that it claims the full
// picture.
bool OrbText::claimPicture(int32_t width, int32_t height) {
    return pictureCharge_.claim(rt::ScriptMemory::charging() ? 0 : pictureBytes(width, height));
}

// Leaves the same state as a text constructed empty: `text` is empty and the field holds one
// space.
void OrbText::emptyRefused() {
    text.clear();
    textField->setText(" ");
    _regen = true;
}

// Takes over another text's bitmap when it has exactly the size this text needs, which saves
// making a new one. On false neither text has changed its picture. On true both are marked for
// rebuilding, since the pixels still show the other text.
bool OrbText::takePicture(OrbText& from) {
    if (&from == this || !textField || !from.textField || _hasBorderAlpha != from._hasBorderAlpha) return false;
    const rt::Ref<OrbGraphic> picture = from.graphic;
    // Only a graphic shown whole can be handed over, not one shown through other frames, such as a
    // node on an atlas.
    if (!picture || !picture->bitmap || from.frames.get() != picture->get_imageFrame().get()) return false;
    const rt::Ref<platform::BitmapData> own = graphic ? graphic->bitmap : nullptr;
    const auto [width, height] = pictureSize(own ? own->height() : VERTICAL_GUTTER);
    const auto fits = [&](const platform::BitmapData& bitmap) { return bitmap.width() == width && bitmap.height() == height; };
    // There is nothing to gain when the own picture already fits.
    if ((own && fits(*own)) || !fits(*picture->bitmap)) return false;
    // The border layer goes with the picture, owed or made.
    const bool layerOwed = from.owedLayerWidth_ >= 0;
    if (_hasBorderAlpha && (layerOwed ? from.owedLayerWidth_ != width || from.owedLayerHeight_ != height
                                      : !from._borderPixels || !fits(*from._borderPixels)))
        return false;
    // Taken here before the other text lets go, so the graphic does not become unused in between.
    set_frames(picture->get_imageFrame());
    from.set_frames(nullptr);
    // Must follow `set_frames`, which clears the flag.
    from._regen = true;
    if (_hasBorderAlpha) {
        if (layerOwed) {
            oweBorderLayer(width, height);
        } else {
            _borderPixels = std::exchange(from._borderPixels, nullptr);
            owedLayerWidth_ = -1;
        }
        from.owedLayerWidth_ = -1;
    }
    // As a picture made for the text would leave them; the next rebuild clears and draws it.
    if (_autoHeight) textField->setHeight(height);
    // The next rebuild finds the size unchanged and clears exactly this rectangle, so it must
    // match the picture taken over.
    static_cast<platform::Rectangle&>(*_flashRect) = {0, 0, double(width), double(height)};
    _regen = true;
    return true;
}

// The readers below call this first, so that several changes between two draws cost a single
// rebuild.
void OrbText::regenGraphic() {
    if (!textField || !_regen) return;
    // In a call, the script gets what the call raises. Else the picture is the errand of the
    // script that made the text: refused past the scripts' memory bound as its error, on its log,
    // the text keeping its old picture until it changes again. Its time is the script's that
    // changed the text lately, if one did.
    if (rt::ScriptBudget::running()) return rebuildPicture();
    if (!rt::ScriptErrand::run(madeBy.maker(), [this] { madeBy.work([this] { rebuildPicture(); }); })) _regen = false;
}

void OrbText::rebuildPicture() {
    const rt::Ref<platform::BitmapData> old = graphic ? graphic->bitmap : nullptr;
    // Without a picture the old width is 0, which makes the first rebuild take the path for a new
    // size.
    const int32_t oldWidth = old ? old->width() : 0, oldHeight = old ? old->height() : VERTICAL_GUTTER;
    auto [newWidth, newHeight] = pictureSize(oldHeight);
    if ((newWidth != oldWidth || newHeight != oldHeight) && !claimPicture(newWidth, newHeight)) {
        OrbG::log->error(rt::Value("A text's picture of " + std::to_string(newWidth) + " x " + std::to_string(newHeight) +
                                   " would take the scripts past their memory bound: the text is emptied."));
        emptyRefused();
        // Measured again for the emptied text. The comparison below uses the new values, so the
        // old bitmap may turn out to fit after all.
        std::tie(newWidth, newHeight) = pictureSize(oldHeight);
        claimPicture(newWidth, newHeight);
    }

    // Whether the border layer holds nothing but transparent pixels once cleared.
    bool layerBlank = true;
    if (newWidth != oldWidth || newHeight != oldHeight) {
        // A bitmap of a new key, made transparent.
        makeGraphic(newWidth, newHeight, 0x00000000, false, OrbG::bitmap->getUniqueKey("text"));
        // A layer like the new picture: blank.
        if (_hasBorderAlpha) oweBorderLayer(newWidth, newHeight);
        if (_autoHeight) textField->setHeight(newHeight);
        static_cast<platform::Rectangle&>(*_flashRect) = {0, 0, double(newWidth), double(newHeight)};
    } else {
        // Same size: the bitmap is kept and only cleared, which avoids a new graphic for each
        // change of text.
        graphic->bitmap->fillRect(*_flashRect, 0);
        // An owed layer is blank already.
        if (_hasBorderAlpha && owedLayerWidth_ < 0) {
            // The border became translucent since the last rebuild, so no layer exists for it yet.
            if (!_borderPixels) oweBorderLayer(frameWidth, frameHeight);
            else {
                _borderPixels->fillRect(*_flashRect, 0);
                const platform::Rectangle& cleared = *_flashRect;
                // The layer is known to be blank only if the cleared rectangle covers it
                // completely; otherwise old pixels may remain outside.
                layerBlank = cleared.x <= 0 && cleared.y <= 0 && cleared.right() >= _borderPixels->width() &&
                             cleared.bottom() >= _borderPixels->height();
            }
        }
    }

    copyTextFormat(defaults(), *_formatAdjusted, true);
    // The border offsets are added onto this matrix, so it must start from identity.
    _matrix->identity();
    // The border is drawn, and its layer merged into the picture, before the text, so that the
    // text lies on top.
    applyBorderStyle();
    // Only a border style draws into the layer.
    if (_hasBorderAlpha) fadeBorderLayer(layerBlank && borderStyle == OrbTextBorderStyle::NONE);
    // The border pass left the field in the border colours; this restores the text's own before
    // the last drawing.
    applyFormats(_formatAdjusted, false);
    drawTextFieldTo(*graphic->bitmap);

    // Lowered before `set_frame`, so that a call coming back into `regenGraphic` from there
    // returns at once.
    _regen = false;
    set_frame(frame);
}

// Rebuilds first, so that the atlas receives the current text. If the atlas gives no node, the
// text keeps its own picture and the result is false.
bool OrbText::stampOnAtlas(const rt::Ref<OrbAtlas>& atlas) {
    regenGraphic();
    const rt::Value key = graphic->key ? rt::Value(*graphic->key) : rt::Value();
    const rt::Ref<OrbNode> node = rt::deref(atlas).addNode(rt::Value(graphic->bitmap), key);
    if (!node) return false;
    set_frames(node->getImageFrame());
    return true;
}

void OrbText::drawTextFieldTo(platform::BitmapData& target) { textField->renderToBitmap(target, fieldMatrix()); }

// Gives the matrix for one drawing: the accumulated position, one pixel further up and left.
platform::Matrix OrbText::fieldMatrix() {
    // Moved there and back, as every drawing has left the sprite's matrix.
    _matrix->translate(-1, -1);
    const platform::Matrix drawn = *_matrix;
    _matrix->translate(1, 1);
    return drawn;
}

// Where border copies go: the separate layer for a translucent border, otherwise the picture
// itself. Asking for the target creates an owed layer, so ask only when about to draw.
platform::BitmapData& OrbText::borderTarget() {
    if (_hasBorderAlpha) settleBorderLayer();
    return _hasBorderAlpha && _borderPixels ? *_borderPixels : *graphic->bitmap;
}

// Notes the size of a blank layer instead of allocating it. `owedLayerWidth_` of 0 or more means a
// layer is owed, -1 that none is. A text whose border never draws thus needs no second bitmap.
void OrbText::oweBorderLayer(int32_t width, int32_t height) {
    _borderPixels = nullptr;
    owedLayerWidth_ = width;
    owedLayerHeight_ = height;
}

void OrbText::settleBorderLayer() {
    if (owedLayerWidth_ < 0) return;
    _borderPixels = rt::make<platform::BitmapData>(owedLayerWidth_, owedLayerHeight_, true, 0);
    owedLayerWidth_ = -1;
}

// The offset stays in the matrix, so successive calls add up. `applyBorderStyle` moves the same
// way but collects its positions and draws them together.
void OrbText::copyTextWithOffset(double x, double y) {
    _matrix->translate(x, y);
    drawTextFieldTo(borderTarget());
}

void OrbText::applyBorderStyle() {
    // Each iteration draws the text again: a border of script-given size and quality (NaN,
    // 1e308) stays within a bounded number of copies, all painted together.
    constexpr int32_t kMaxIterations = 64;
    // Size 4 at quality 0.5 gives 2 iterations of delta 2; at quality 1 it gives 4 of delta 1.
    // Size 0 still gives one iteration, with delta 0.
    const int32_t iterations = std::clamp(rt::saturate<int32_t>(borderSize * borderQuality), 1, kMaxIterations);
    const double delta = borderSize / iterations;
    std::vector<platform::Matrix>& copies = borderCopies_;
    copies.clear();
    const auto copyWithOffset = [&](double x, double y) {
        _matrix->translate(x, y);
        copies.push_back(fieldMatrix());
    };
    switch (borderStyle) {
        // Leaves before `borderTarget`, so an owed layer stays unallocated.
        case OrbTextBorderStyle::NONE: return;
        case OrbTextBorderStyle::SHADOW:
            // The steps accumulate: size 2 at quality 1 draws at (1, 1) and (2, 2). With the
            // initial offset of (1, 1) the line below then brings the matrix back to (0, 0), where
            // the text is drawn.
            for (int32_t i = 0; i < iterations; ++i) copyWithOffset(delta, delta);
            _matrix->translate(-shadowOffset->x * borderSize, -shadowOffset->y * borderSize);
            break;
        case OrbTextBorderStyle::OUTLINE: {
            double c = delta;
            // One ring of eight copies per iteration. With c = 1 they lie at (-1,-1), (0,-1),
            // (1,-1), (1,0), (1,1), (0,1), (-1,1) and (-1,0); the last translation returns to the
            // centre for the next, wider ring.
            for (int32_t i = 0; i < iterations; ++i, c += delta) {
                copyWithOffset(-c, -c);
                copyWithOffset(c, 0);
                copyWithOffset(c, 0);
                copyWithOffset(0, c);
                copyWithOffset(0, c);
                copyWithOffset(-c, 0);
                copyWithOffset(-c, 0);
                copyWithOffset(0, -c);
                _matrix->translate(c, 0);
            }
            break;
        }
        case OrbTextBorderStyle::OUTLINE_FAST: {
            double c = delta;
            // Draws only the corners of each ring: with c = 1 at (-1,-1), (1,-1), (1,1) and
            // (-1,1), then back to the centre. That is half the copies of OUTLINE.
            for (int32_t i = 0; i < iterations; ++i, c += delta) {
                copyWithOffset(-c, -c);
                copyWithOffset(2 * c, 0);
                copyWithOffset(0, 2 * c);
                copyWithOffset(-2 * c, 0);
                _matrix->translate(c, -c);
            }
            break;
        }
    }
    // The border colours go on once for all copies; the caller has to apply the text's own formats
    // afterwards.
    applyFormats(_formatAdjusted, true);
    textField->renderToBitmap(borderTarget(), copies);
}

void OrbText::applyBorderTransparency() { fadeBorderLayer(false); }

void OrbText::fadeBorderLayer(bool layerBlank) {
    const bool owed = owedLayerWidth_ >= 0;
    if (!_hasBorderAlpha || (!_borderPixels && !owed) || !graphic) return;
    if (!_borderColorTransform) _borderColorTransform = rt::make<platform::ColorTransformObject>();
    // An alpha byte of 0x80 gives 128 / 255, about 0.5.
    _borderColorTransform->alphaMultiplier = (borderColor >> 24) / 255.0;
    // An alpha factor keeps transparent pixels transparent: a blank layer needs neither pass.
    if ((layerBlank || owed) && _borderColorTransform->isAlphaOnly()) return;
    settleBorderLayer();
    // Fades the layer in place, so it must be cleared and redrawn before it is faded again; a
    // second pass would multiply the alpha twice.
    _borderPixels->colorTransform(_borderPixels->rect(), *_borderColorTransform);
    graphic->bitmap->draw(*_borderPixels, platform::Matrix());
}

// ---- Sprite overrides ----

void OrbText::destroy() {
    // Dropped first: `regenGraphic` and `calcFrame` return early without a field, also when
    // reached from the base class's `destroy`.
    textField = nullptr;
    // Gives up the memory claimed for the picture.
    pictureCharge_.claim(0);
    _font.reset();
    _defaultFormat = nullptr;
    _formatAdjusted = nullptr;
    shadowOffset = OrbDestroyUtil::put(shadowOffset);
    OrbSprite::destroy();
}

void OrbText::draw() {
    regenGraphic();
    OrbSprite::draw();
}

// The size follows from the picture, so a pending change has to be drawn before it can be
// measured.
double OrbText::get_width() {
    regenGraphic();
    return OrbSprite::get_width();
}

double OrbText::get_height() {
    regenGraphic();
    return OrbSprite::get_height();
}

void OrbText::updateHitbox() {
    regenGraphic();
    OrbSprite::updateHitbox();
}

void OrbText::drawFrame(bool force) {
    _regen = _regen || force;
    // A pending change counts as force, so the base class does not skip the frame.
    OrbSprite::drawFrame(_regen);
}

// The text colour is already in the picture through the default format, so the transform carries
// nothing but the alpha. At alpha 1 it is switched off.
void OrbText::updateColorTransform() {
    if (!colorTransform) colorTransform = rt::make<platform::ColorTransformObject>();
    useColorTransform = alpha != 1;
    colorTransform->alphaMultiplier = useColorTransform ? alpha : 1;
    dirty = true;
}

void OrbText::calcFrame(bool runOnCpp) {
    if (!textField) return;
    // With tile rendering the frame's pixels are computed only when the caller insists.
    if (OrbG::renderTile && !runOnCpp) return;
    regenGraphic();
    OrbSprite::calcFrame(runOnCpp);
}

rt::Ref<OrbRect> OrbText::getScreenBounds(rt::Ref<OrbRect> newRect, rt::Ref<OrbCamera> camera) {
    regenGraphic();
    return OrbSprite::getScreenBounds(std::move(newRect), std::move(camera));
}

uint32_t OrbText::set_color(uint32_t value) {
    // The format stores the low 24 bits only: 0xFFFF0000 and 0x00FF0000 both become 0xFF0000, so
    // switching between them changes nothing.
    if (defaults().color == (value & 0xFFFFFF)) return value;
    defaults().color = value & 0xFFFFFF;
    color = value;
    updateDefaultFormat();
    return value;
}

rt::Ref<OrbGraphic> OrbText::set_graphic(rt::Ref<OrbGraphic> value) {
    // The reference keeps the old graphic alive past the base call, so it can still be offered for
    // removal if nothing else uses it.
    const rt::Ref<OrbGraphic> old = graphic;
    OrbSprite::set_graphic(value);
    if (old != value) OrbG::bitmap->removeIfNoUse(old);
    return value;
}

rt::Ref<OrbFramesCollection> OrbText::set_frames(rt::Ref<OrbFramesCollection> value) {
    OrbSprite::set_frames(value);
    // Frames set from outside count as the current picture, so the next draw does not replace
    // them. A caller that wants a rebuild raises `_regen` afterwards, as `takePicture` does.
    _regen = false;
    return value;
}

RT_REFLECT(OrbText, "orb.text.OrbText", OrbSprite) {
    r.construct([](rt::Args a) {
        return rt::make<OrbText>(a.num(0), a.num(1), a.num(2),
                                 a.has(3) ? std::optional<std::string>(a.str(3)) : std::nullopt, a.integer(4, 8),
                                 a.flag(5, true));
    });
    r.property("text", &OrbText::get_text, &OrbText::set_text);
    r.property("size", &OrbText::get_size, &OrbText::set_size);
    r.property("font", &OrbText::get_font, &OrbText::set_font);
    r.property("embedded", &OrbText::get_embedded);
    r.property("systemFont", &OrbText::get_systemFont, &OrbText::set_systemFont);
    r.property("bold", &OrbText::get_bold, &OrbText::set_bold);
    r.property("italic", &OrbText::get_italic, &OrbText::set_italic);
    r.property("underline", &OrbText::get_underline, &OrbText::set_underline);
    r.property("wordWrap", &OrbText::get_wordWrap, &OrbText::set_wordWrap);
    r.property("alignment", &OrbText::get_alignment, &OrbText::set_alignment);
    r.property("borderStyle", &OrbText::borderStyle, nullptr, &OrbText::set_borderStyle);
    r.property("borderColor", &OrbText::borderColor, nullptr, &OrbText::set_borderColor);
    r.property("borderSize", &OrbText::borderSize, nullptr, &OrbText::set_borderSize);
    r.property("borderQuality", &OrbText::borderQuality, nullptr, &OrbText::set_borderQuality);
    r.field("textField", &OrbText::textField);
    r.property("fieldWidth", &OrbText::get_fieldWidth, &OrbText::set_fieldWidth);
    r.property("fieldHeight", &OrbText::get_fieldHeight, &OrbText::set_fieldHeight);
    r.property("autoSize", &OrbText::get_autoSize, &OrbText::set_autoSize);
    r.field("_autoHeight", &OrbText::_autoHeight);
    r.field("shadowOffset", &OrbText::shadowOffset);
    r.field("_defaultFormat", &OrbText::_defaultFormat);
    r.field("_formatAdjusted", &OrbText::_formatAdjusted);
    r.field("_formatRanges", &OrbText::_formatRanges);
    r.field("_font", &OrbText::_font);
    r.field("_regen", &OrbText::_regen);
    // `settleBorderLayer` goes with the field so that an owed layer is made real for a script
    // instead of showing as null.
    r.field("_borderPixels", &OrbText::_borderPixels, &OrbText::settleBorderLayer);
    r.field("_borderColorTransform", &OrbText::_borderColorTransform);
    r.field("_hasBorderAlpha", &OrbText::_hasBorderAlpha);
    r.staticField("VERTICAL_GUTTER", &OrbText::VERTICAL_GUTTER);

    const rt::Value none;
    r.method("get_text", &OrbText::get_text);
    r.method("set_text", &OrbText::set_text);
    r.method("get_size", &OrbText::get_size);
    r.method("set_size", &OrbText::set_size);
    r.method("get_font", &OrbText::get_font);
    r.method("set_font", &OrbText::set_font);
    r.method("get_embedded", &OrbText::get_embedded);
    r.method("get_systemFont", &OrbText::get_systemFont);
    r.method("set_systemFont", &OrbText::set_systemFont);
    r.method("get_bold", &OrbText::get_bold);
    r.method("set_bold", &OrbText::set_bold);
    r.method("get_italic", &OrbText::get_italic);
    r.method("set_italic", &OrbText::set_italic);
    r.method("get_underline", &OrbText::get_underline);
    r.method("set_underline", &OrbText::set_underline);
    r.method("get_wordWrap", &OrbText::get_wordWrap);
    r.method("set_wordWrap", &OrbText::set_wordWrap);
    r.method("get_alignment", &OrbText::get_alignment);
    r.method("set_alignment", &OrbText::set_alignment);
    r.method("set_borderStyle", &OrbText::set_borderStyle);
    r.method("set_borderColor", &OrbText::set_borderColor);
    r.method("set_borderSize", &OrbText::set_borderSize);
    r.method("set_borderQuality", &OrbText::set_borderQuality);
    r.method("get_fieldWidth", &OrbText::get_fieldWidth);
    r.method("set_fieldWidth", &OrbText::set_fieldWidth);
    r.method("get_fieldHeight", &OrbText::get_fieldHeight);
    r.method("set_fieldHeight", &OrbText::set_fieldHeight);
    r.method("get_autoSize", &OrbText::get_autoSize);
    r.method("set_autoSize", &OrbText::set_autoSize);
    r.method("updateDefaultFormat", &OrbText::updateDefaultFormat);
    // The defaults give size 8, opaque white, no border and an embedded font; the cast keeps the
    // bits of 0xFFFFFFFF in a signed value.
    r.method("setFormat", &OrbText::setFormat,
             {none, 8, rt::Value(int32_t(0xFFFFFFFF)), none, none, 0, true});
    r.method("setBorderStyle", &OrbText::setBorderStyle, {0, 1.0, 1.0});
    r.method("dtfCopy", &OrbText::dtfCopy);
    r.method("copyTextFormat", [](OrbText*, rt::Ref<TextFormat> from, rt::Ref<TextFormat> to, rt::Value withAlign) {
        // A missing flag means that the alignment is copied too.
        OrbText::copyTextFormat(rt::deref(from), rt::deref(to), withAlign.isNull() || withAlign.toBool());
    });
    // Start and end of -1 cover the whole text.
    r.method("addFormat", &OrbText::addFormat, {-1, -1});
    r.method("removeFormat", &OrbText::removeFormat, {none, none});
    r.method("clearFormats", &OrbText::clearFormats);
    r.method("applyFormats", &OrbText::applyFormats, {false});
    r.method("applyMarkup", &OrbText::applyMarkup);
    r.method("regenGraphic", &OrbText::regenGraphic);
    r.method("stampOnAtlas", &OrbText::stampOnAtlas);
    r.method("drawTextFieldTo", [](OrbText* t, rt::Ref<platform::BitmapData> target) {
        t->drawTextFieldTo(rt::deref(target));
    });
    r.method("applyBorderStyle", &OrbText::applyBorderStyle);
    r.method("copyTextWithOffset", &OrbText::copyTextWithOffset);
    r.method("applyBorderTransparency", &OrbText::applyBorderTransparency);
    r.method("destroy", &OrbText::destroy);
    r.method("draw", &OrbText::draw);
    r.method("get_width", &OrbText::get_width);
    r.method("get_height", &OrbText::get_height);
    r.method("updateHitbox", &OrbText::updateHitbox);
    r.method("drawFrame", &OrbText::drawFrame, {false});
    r.method("updateColorTransform", &OrbText::updateColorTransform);
    r.method("calcFrame", &OrbText::calcFrame, {false});
    r.method("getScreenBounds", &OrbText::getScreenBounds, {none, none});
    r.method("set_color", &OrbText::set_color);
    r.method("set_graphic", &OrbText::set_graphic);
    r.method("set_frames", &OrbText::set_frames);
}
