/*
 * Keeps a line of text, its drawn layout, the caret and the selection in step while clicks and
 * assignments change them. The setters that alter or restyle the text go through `set_text`, which
 * filters it, lays it out, records where each character ends in `_boundaries` and finishes with
 * `updateCaret`. The caret, the selection bar and mouse placement read those boundaries, so they
 * must always match the laid-out text. The keyboard belongs to one static field, handed over in
 * `set_focusOn`, where the old owner finishes first. `update` turns clicks into focus and caret
 * moves and blinks the caret.
 */
#include "backend/ui/VorpaUIInputText.h"

#include "orb/util/Intact.h"

#include <algorithm>
#include <cmath>

#include <utf8proc.h>

#include "backend/ClientPrefs.h"
#include "backend/ui/VorpaUIBusy.h"
#include "backend/ui/VorpaUIEventHandler.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/util/Intact.h"
#include "platform/display/Stage.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/String.h"
#include "runtime/Numbers.h"

std::string VorpaUIInputText::CHANGE_EVENT = "inputtext_change";
rt::Ref<VorpaUIInputText> VorpaUIInputText::focusOn;
int32_t VorpaUIInputText::KEY_TILDE = 126;
int32_t VorpaUIInputText::KEY_ACUTE = 180;
rt::Ref<rt::Array> VorpaUIInputText::onKeyDown_ignore =
    rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(16), rt::Value(17), rt::Value(27)});

namespace {

// The field whose `unfocus` runs now: a focus change made from inside it does not leave it again.
VorpaUIInputText* leaving = nullptr;

// The table follows the order of the FILTER constants from FILTER_LETTERS (1) on, so it takes
// modes 1 to 4 only. Each pattern matches what must go: digits mode turns "a1b2" into "12".
const rt::EReg& pattern(int32_t mode) {
    static const rt::Ref<rt::EReg> patterns[] = {
        rt::make<rt::EReg>("[^a-zA-Z]*", "g"),
        rt::make<rt::EReg>("[^0-9]*", "g"),
        rt::make<rt::EReg>("[^a-zA-Z0-9]*", "g"),
        rt::make<rt::EReg>("[^a-fA-F0-9]*", "g"),
    };
    return *patterns[mode - 1];
}

// The picture is a single pixel, so a sprite's scale equals its size in pixels; `updateCaret`
// relies on that for the selection bar.
rt::Ref<OrbSprite> box(double x, double y, uint32_t color) {
    auto sprite = rt::make<OrbSprite>(x, y);
    sprite->makeGraphic(1, 1, color);
    return sprite;
}

std::u16string unitsOf(const std::string& utf8) { return rt::String::make(utf8)->toUtf16(); }
std::string utf8Of(const std::u16string& units) { return rt::String::fromUtf16(units)->utf8(); }

// Every letter through the Unicode case mapping (é to É, ß stays, Ω to ω); bytes that are not
// UTF-8 pass unchanged.
std::string withCase(const std::string& text, utf8proc_int32_t (*map)(utf8proc_int32_t)) {
    std::string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    const auto size = utf8proc_ssize_t(text.size());
    for (utf8proc_ssize_t at = 0; at < size;) {
        utf8proc_int32_t codePoint = 0;
        // A result of zero or less means no valid sequence starts here. One byte is then copied as
        // it is, so the loop still advances.
        const utf8proc_ssize_t read = utf8proc_iterate(bytes + at, size - at, &codePoint);
        if (read <= 0) {
            out += text[size_t(at++)];
            continue;
        }
        // Four bytes hold the longest UTF-8 sequence. The mapped letter may take a different
        // number of bytes than the original, so `at` moves by what was read, not by what was
        // written.
        utf8proc_uint8_t encoded[4];
        out.append(reinterpret_cast<const char*>(encoded), size_t(utf8proc_encode_char(map(codePoint), encoded)));
        at += read;
    }
    return out;
}

}  // namespace

VorpaUIInputText::VorpaUIInputText(double x, double y, int32_t width, const std::string& text, int32_t size)
    : VorpaUIInputText(x, y, Deferred{}) {
    construct(width, text, size);
}

VorpaUIInputText::VorpaUIInputText(double x, double y, Deferred) : OrbTypedSpriteGroup(x, y) {
    selectedFormat = rt::make<OrbTextFormat>(0xFFFFFFFFu);
    // The default Enter action lets go of the keyboard. It captures nothing, so the field holds no
    // reference to itself through it.
    onPressEnter = rt::Value(rt::makeFunction("onPressEnter", 1, [](std::span<const rt::Value>) {
        set_focusOn(nullptr);
        return rt::Value();
    }));
}

void VorpaUIInputText::construct(int32_t width, const std::string& value, int32_t size) {
    bg = box(0, 0, 0xFF000000);
    behindText = box(1, 1, 0xFFFFFFFF);
    selection = box(0, 0, 0xFFFFFFFF);
    textObj = rt::make<OrbText>(1, 1, std::max(1, rt::saturatingAdd(width, -2)), std::string(), size);
    caret = box(0, 0, 0xFFFFFFFF);
    // Parts are drawn in the order they are added: the selection bar must lie over the white box
    // but under the text, and the caret on top.
    for (OrbSprite* part : {bg.get(), behindText.get(), selection.get(), static_cast<OrbSprite*>(textObj.get()),
                            caret.get()})
        add(part);

    textObj->set_color(0xFF000000);
    platform::TextField& field = rt::deref(textObj->textField);
    field.selectable = field.multiline = false;
    field.setWordWrap(false);
    selection->set_color(0xFF0000FF);

    fieldWidth = width;
    // With a width of 100 the black box becomes 102 wide, the white one 100 and the text 98, which
    // leaves a one-pixel border at each step.
    setGraphicSize(rt::saturatingAdd(width, 2), textObj->get_height() + 2);
    updateHitbox();
    set_text(value);

    link_ = rt::make<Link>();
    link_->field = this;
    // The listener holds the link and not the field, so being registered with the stage does not
    // keep the field alive. The destructor clears the pointer, and a later event then finds null.
    rt::Ref<Link> link = link_;
    keyListener_ = platform::EventListener::make([link](platform::Event& event) {
        if (VorpaUIInputText* field = link->field) {
            // A key handler may drop the last outside reference to the field; this one keeps it
            // alive until the handler returns.
            const rt::Ref<VorpaUIInputText> keep(field);
            field->onKeyDown(rt::Ref<platform::KeyboardEvent>(dynamic_cast<platform::KeyboardEvent*>(&event)));
        }
    });
    // Listening starts last, when every part a key press could touch exists.
    listen(true);
}

VorpaUIInputText::~VorpaUIInputText() {
    if (link_) link_->field = nullptr;
    listen(false);
}

void VorpaUIInputText::listen(bool add) {
    if (add) {
        // The stage is remembered so that the listener is removed from the one it was added to.
        // Removing twice is harmless, which matters because both `destroy` and the destructor do
        // it.
        stage_ = rt::Ref<platform::Stage>(OrbG::get_stage());
        if (stage_) stage_->addEventListener(platform::KeyboardEvent::KEY_DOWN, keyListener_);
    } else if (stage_) {
        stage_->removeEventListener(platform::KeyboardEvent::KEY_DOWN, keyListener_);
        stage_ = nullptr;
    }
}

void VorpaUIInputText::reportChange(const std::string& oldText, const std::string& newText) {
    const rt::Ref<VorpaUIInputText> keep(this);
    if (!onChange.isNull()) rt::callValue(onChange, oldText, newText);
    if (broadcastInputTextEvent) VorpaUIEventHandler::event(CHANGE_EVENT, rt::Value(keep));
}

// Reports nothing: a caller that makes an edit calls `reportChange` itself. The caret and anchor
// indices stay as they were, even past the end of a shorter text. Returns the filtered text, which
// may differ from the one passed in.
std::string VorpaUIInputText::set_text(const std::string& value) {
    _boundaries.clear();
    const std::string filtered = filter(value);
    std::u16string units = unitsOf(filtered);
    if (textObj && textObj->textField) {
        // The whole text is laid out once and each boundary read from the layout, so that a long
        // text costs one layout rather than one per character.
        std::u16string shown = passwordMask ? std::u16string(units.size(), u'*') : units;
        // One unit replaces one unit, as with the asterisks, so the boundaries still line up with
        // `units`. Only the drawn copy changes; the stored text keeps its characters.
        if (shown.size() > 1) std::replace(shown.begin(), shown.end(), u'\n', u' ');
        textObj->set_text(utf8Of(shown));
        platform::TextField& field = *textObj->textField;
        const double origin = field.caretX(0);
        _boundaries.reserve(units.size());
        // Subtracting the first caret position leaves pure text widths. Three characters, each 6
        // wide, give 6, 12, 18.
        for (size_t i = 0; i < units.size(); ++i) _boundaries.push_back(field.caretX(int32_t(i) + 1) - origin);
    }
    text = filtered;
    units_ = std::move(units);
    updateCaret();
    return text;
}

void VorpaUIInputText::setUnits(const std::u16string& value) { set_text(utf8Of(value)); }

std::string VorpaUIInputText::filter(const std::string& value) const {
    // Case comes first, so a custom pattern sees the forced case: with CASE_UPPER, a pattern that
    // removes everything but a-z leaves no ASCII letter.
    std::string result = forceCase == CASE_UPPER   ? withCase(value, utf8proc_toupper)
                         : forceCase == CASE_LOWER ? withCase(value, utf8proc_tolower)
                                                   : value;
    switch (filterMode) {
    case FILTER_NONE: return result;
    case FILTER_LETTERS:
    case FILTER_DIGITS:
    case FILTER_LETTERS_DIGITS:
    case FILTER_HEX: return pattern(filterMode).replace(result, "");
    // Without a pattern the custom mode keeps every character.
    case FILTER_CUSTOM: return customFilterPattern ? customFilterPattern->replace(result, "") : result;
    default: throw rt::Error(rt::Value("OrbInputText: Unknown filterMode (" + std::to_string(filterMode) + ")"));
    }
}

int32_t VorpaUIInputText::set_filterMode(int32_t value) {
    filterMode = value;
    // Passing the current text through again applies the new mode at once. What it removes is gone
    // for good; a looser mode set later does not bring it back.
    set_text(text);
    return value;
}

int32_t VorpaUIInputText::set_forceCase(int32_t value) {
    forceCase = value;
    set_text(text);
    return value;
}

rt::Ref<rt::EReg> VorpaUIInputText::set_customFilterPattern(rt::Ref<rt::EReg> value) {
    customFilterPattern = value;
    // Giving a pattern also switches to the custom mode, and that call refilters the text.
    set_filterMode(FILTER_CUSTOM);
    return value;
}

int32_t VorpaUIInputText::set_maxLength(int32_t value) {
    const std::string old = text;
    value = std::max(0, value);
    // Zero means no limit, and negative values become zero. A limit of 3 turns "hello" into "hel".
    // The cut is made here because `set_text` does not apply `maxLength`.
    if (value > 0 && length() > value) setUnits(units_.substr(0, size_t(value)));
    reportChange(old, text);
    maxLength = value;
    return value;
}

bool VorpaUIInputText::set_passwordMask(bool value) {
    passwordMask = value;
    // Only the drawing is masked, while `text` stays readable. The new layout is needed because
    // the boundaries must measure the asterisks.
    set_text(text);
    return value;
}

int32_t VorpaUIInputText::set_fieldWidth(int32_t value) {
    if (textObj && textObj->textField) {
        // Only the text sprite is resized, inset by the same two pixels as in `construct`; the
        // boxes keep their size until `setGraphicSize` is called.
        textObj->set_fieldWidth(std::max(1, rt::saturatingAdd(value, -2)));
        platform::TextField& field = *textObj->textField;
        field.selectable = field.multiline = false;
        field.setWordWrap(false);
    }
    fieldWidth = value;
    return value;
}

int32_t VorpaUIInputText::set_caretIndex(int32_t value) {
    // The anchor stays where it is, so with one set, moving the caret stretches or shrinks the
    // selection.
    caretIndex = value;
    updateCaret();
    return value;
}

// The old field's handler runs while `focusOn` still names it. If A hands over to B and A's
// `unfocus` picks C, the inner call sets C without running A's handler again, and the outer call
// then sets B: the outermost target wins. If the handler raises, this call's assignment is not
// reached.
rt::Ref<VorpaUIInputText> VorpaUIInputText::set_focusOn(rt::Ref<VorpaUIInputText> value) {
    const rt::Ref<VorpaUIInputText> old = focusOn;
    if (old && old != value && old->exists && old.get() != leaving) {
        // The previous value is kept because these calls can nest: a handler may move the focus
        // several times, leaving another field on the way.
        VorpaUIInputText* const outer = leaving;
        leaving = old.get();
        try {
            // (Anything else a script stored there is let go uncalled: a destroy hands the
            // keyboard on too, and a destroy raises nothing.)
            if (old->unfocus.asFunction()) rt::callValue(old->unfocus);
            old->resetCaret();
        } catch (...) {
            leaving = outer;
            throw;
        }
        leaving = outer;
    }
    focusOn = value;
    // Typing never changes the volume: the engine's volume keys are off while a field has the
    // keyboard, in every editor and prompt.
    if (OrbG::sound && !old != !value) ClientPrefs::toggleVolumeKeys(!value);
    return value;
}

void VorpaUIInputText::resetCaret() {
    // The anchor goes first, so the caret update that follows no longer sees a selection.
    selectIndex = -1;
    set_caretIndex(0);
}

// A caret at index c stands at the end of character c - 1, so callers pass c - 1 and treat caret 0
// as offset 0 themselves. With boundaries 6, 12, 18, caret 2 stands at 12, and an index past the
// end gives 18.
double VorpaUIInputText::boundaryAt(int32_t index) const {
    if (_boundaries.empty()) return 0;
    return _boundaries[size_t(std::clamp(index, 0, int32_t(_boundaries.size()) - 1))];
}

void VorpaUIInputText::updateCaret() {
    if (!textObj || !textObj->exists || !textObj->textField) return;
    platform::TextField& field = *textObj->textField;
    const int32_t scrolled = field.scrollH();
    field.setSelection(caretIndex, caretIndex);
    const int32_t scrollH = field.scrollH();
    // The text sprite draws the field from a picture of its own, which the scroll changes.
    if (scrollH != scrolled) textObj->_regen = true;
    // Restarting the blink shows the caret right after a move or an edit.
    _caretTime = 0;

    double caretX = textObj->x + 1 - scrollH + (caretIndex > 0 ? boundaryAt(caretIndex - 1) : 0);
    if (caret) {
        caret->set_y(textObj->y + 2);
        caret->set_x(caretX);
        // Reading the position back makes the bar end where the caret really is.
        caretX = caret->x;
    }
    // A selection bar a script destroyed is left undrawn.
    if (intact(selection.get())) {
        OrbSprite& bar = *selection;
        bar.set_y(textObj->y + 2);
        // The bar runs from anchor to caret. With boundaries 6, 12, 18, anchor 1 and caret 3 it
        // starts at 6 and is 12 wide; with the two swapped the width comes out as -12 and the next
        // line flips it. Without an anchor it starts at the text's beginning, but `update` keeps
        // it hidden.
        double left = textObj->x + 1 - scrollH + (selectIndex > 0 ? boundaryAt(selectIndex - 1) : 0);
        double width = caretX - left;
        if (width < 0) left += width, width = -width;
        // Scrolling can push the start out of view: with the text at 51, a bar from 40 of width 30
        // becomes one from 51 of width 19.
        if (left < textObj->x) width -= textObj->x - left, left = textObj->x;
        const double right = textObj->x + textObj->get_width();
        if (left + width > right) width = right - left;
        bar.set_x(left);
        // The scale is the size in pixels. A bar lying wholly outside the text has a negative
        // width by now and is drawn with none.
        bar.scale->set(std::max(0.0, width), field.textHeight());
        bar.updateHitbox();
    }
    if (!text.empty()) {
        // The earlier range is cleared first, or characters no longer selected would keep the
        // selected colour.
        textObj->removeFormat(selectedFormat);
        if (selection && hasSelection())
            textObj->addFormat(selectedFormat, std::min(selectIndex, caretIndex), std::max(selectIndex, caretIndex));
    }
}

// Expects `caretIndex` to be 0, since the loop only moves it forward. The caret passes a character
// once the mouse reaches its middle: with the text starting at 53, characters 6 wide and the mouse
// at 60, the first middle (56) is passed and the second (62) is not, so the caret lands at 1.
void VorpaUIInputText::placeCaretAtMouse() {
    const rt::Ref<OrbCamera> camera = get_camera();
    const rt::Ref<OrbBasePoint> textAt = textObj->getScreenPosition(nullptr, camera);
    const rt::Ref<OrbBasePoint> mouseAt = OrbG::mouse->getScreenPosition(camera);
    platform::TextField& field = rt::deref(textObj->textField);
    // The characters start at the field's first caret position, inside its gutter.
    double left = textAt->x + field.caretX(0) - field.scrollH();
    const double mouseX = mouseAt->x;
    // The points go back to their pool, so their coordinates must be read before this.
    textAt->put();
    mouseAt->put();
    double previous = 0;
    for (size_t i = 0; i < _boundaries.size(); ++i) {
        const double width = _boundaries[i] - previous;
        if (left + 0.5 * width > mouseX) break;
        caretIndex = int32_t(i) + 1;
        left += width;
        previous = _boundaries[i];
    }
}

void VorpaUIInputText::update(double elapsed) {
    const rt::Ref<VorpaUIInputText> keep(this);
    OrbTypedSpriteGroup::update(elapsed);
    OrbMouse* mouse = OrbG::mouse.get();
    if (mouse && mouse->get_justPressed()) {
        if (behindText && mouse->overlaps(behindText.get(), get_camera())) {
            // The anchor is settled before the click overwrites `caretIndex`, so that a
            // Shift-click can extend a selection.
            shiftRule();
            set_focusOn(keep);
            caretIndex = 0;
            if (textObj && textObj->textField) placeCaretAtMouse();
            updateCaret();
        } else if (focusOn == keep) {
            // Reached only while this field has the keyboard. A field clicked and updated earlier
            // in the frame has already taken it and keeps it.
            set_focusOn(nullptr);
        }
    }
    if (focusOn == keep) {
        // The blink cycle lasts one second: shown for the first half, hidden for the second. A
        // selection, or a caret scrolled left of the text, hides it altogether.
        _caretTime = std::fmod(_caretTime + elapsed, 1.0);
        if (textObj && textObj->exists) {
            const bool selected = hasSelection();
            if (selection && selection->visible != selected) selection->set_visible(selected);
            if (caret) {
                const bool shown = !selected && _caretTime < 0.5 && caret->x >= textObj->x;
                if (caret->visible != shown) caret->set_visible(shown);
                if (shown && caret->color != textObj->color) caret->set_color(textObj->color);
            }
        }
    } else {
        _caretTime = 0;
        inInsertMode = false;
        if (selection && selection->visible) selection->set_visible(false);
        if (caret && caret->visible) caret->set_visible(false);
    }
}

// The group itself has no picture to size: only its parts are sized and placed. A part a script
// pointed back at this field (or at a field leading back to it) is not sized through it again.
void VorpaUIInputText::setGraphicSize(double width, double height) {
    if (sizing_) return;
    const VorpaUIBusy sizing(sizing_);
    sizeParts(width, height);
}

void VorpaUIInputText::sizeParts(double width, double height) {
    if (bg) bg->setGraphicSize(width, height);
    if (behindText) behindText->setGraphicSize(width - 2, height - 2);
    if (textObj && textObj->exists) {
        // Text is never stretched to the requested size; only the boxes follow it, and the caret
        // follows the text's height.
        textObj->scale->set(1, 1);
        if (caret) caret->setGraphicSize(1, textObj->get_height() - 4);
    }
}

void VorpaUIInputText::updateHitbox() {
    // The flag is shared with `setGraphicSize`, so a hitbox update reached from within the sizing
    // is skipped too.
    if (sizing_) return;
    const VorpaUIBusy sizing(sizing_);
    if (bg) bg->updateHitbox();
    if (behindText) behindText->updateHitbox();
    if (textObj && textObj->exists) {
        textObj->updateHitbox();
        if (caret) caret->updateHitbox();
    }
}

void VorpaUIInputText::destroy() {
    const rt::Ref<VorpaUIInputText> keep(this);
    _boundaries.clear();
    // The keyboard is given up while the field still exists and has its parts, so `unfocus` is
    // heard and the volume keys come back.
    if (focusOn == keep) set_focusOn(nullptr);
    listen(false);
    OrbTypedSpriteGroup::destroy();
}

RT_REFLECT(VorpaUIInputText, "backend.ui.VorpaUIInputText", OrbTypedSpriteGroup) {
    using T = VorpaUIInputText;
    r.construct([](rt::Args a) {
        // These defaults repeat those of the C++ constructor and must change with them.
        return rt::make<T>(a.num(0), a.num(1), a.integer(2, 100), a.str(3), a.integer(4, 8));
    });
    r.field("name", &T::name);
    r.field("bg", &T::bg);
    r.field("behindText", &T::behindText);
    r.field("selection", &T::selection);
    r.field("textObj", &T::textObj);
    r.field("caret", &T::caret);
    r.functionField("onChange", &T::onChange);
    r.property("fieldWidth", &T::fieldWidth, nullptr, &T::set_fieldWidth);
    r.property("maxLength", &T::maxLength, nullptr, &T::set_maxLength);
    r.property("passwordMask", &T::passwordMask, nullptr, &T::set_passwordMask);
    // Properties route a script's assignment through the setter, so a text set from a script is
    // filtered and laid out like any other.
    r.property("text", &T::text, nullptr, &T::set_text);
    r.property("forceCase", &T::forceCase, nullptr, &T::set_forceCase);
    r.property("filterMode", &T::filterMode, nullptr, &T::set_filterMode);
    r.property("customFilterPattern", &T::customFilterPattern, nullptr, &T::set_customFilterPattern);
    r.field("selectedFormat", &T::selectedFormat);
    // A plain field: a new anchor moves the bar only at the next `updateCaret`.
    r.field("selectIndex", &T::selectIndex);
    r.property("caretIndex", &T::caretIndex, nullptr, &T::set_caretIndex);
    r.field("_caretTime", &T::_caretTime);
    r.field("_nextAccent", &T::_nextAccent);
    r.field("inInsertMode", &T::inInsertMode);
    r.functionField("onPressEnter", &T::onPressEnter);
    r.functionField("unfocus", &T::unfocus);
    r.field("_boundaries", &T::_boundaries);
    r.field("broadcastInputTextEvent", &T::broadcastInputTextEvent);

    r.staticField("CHANGE_EVENT", &T::CHANGE_EVENT);
    // Assigning from a script goes through `set_focusOn`, so the old field's `unfocus` and the
    // volume keys are handled there as well.
    r.staticProperty("focusOn", &T::focusOn, &T::get_focusOn, &T::set_focusOn);
    r.staticField("KEY_TILDE", &T::KEY_TILDE);
    r.staticField("KEY_ACUTE", &T::KEY_ACUTE);
    r.staticField("onKeyDown_ignore", &T::onKeyDown_ignore);
    r.staticField("CASE_ANY", &T::CASE_ANY);
    r.staticField("CASE_UPPER", &T::CASE_UPPER);
    r.staticField("CASE_LOWER", &T::CASE_LOWER);
    r.staticField("FILTER_NONE", &T::FILTER_NONE);
    r.staticField("FILTER_LETTERS", &T::FILTER_LETTERS);
    r.staticField("FILTER_DIGITS", &T::FILTER_DIGITS);
    r.staticField("FILTER_LETTERS_DIGITS", &T::FILTER_LETTERS_DIGITS);
    r.staticField("FILTER_HEX", &T::FILTER_HEX);
    r.staticField("FILTER_CUSTOM", &T::FILTER_CUSTOM);
    r.staticField("ACCENT_NONE", &T::ACCENT_NONE);
    r.staticField("ACCENT_GRAVE", &T::ACCENT_GRAVE);
    r.staticField("ACCENT_ACUTE", &T::ACCENT_ACUTE);
    r.staticField("ACCENT_CIRCUMFLEX", &T::ACCENT_CIRCUMFLEX);
    r.staticField("ACCENT_TILDE", &T::ACCENT_TILDE);

    r.method("filter", &T::filter);
    r.method("resetCaret", &T::resetCaret);
    r.method("updateCaret", &T::updateCaret);
    r.method("update", &T::update);
    r.method("setGraphicSize", &T::setGraphicSize, {0.0, 0.0});
    r.method("updateHitbox", &T::updateHitbox);
    r.method("destroy", &T::destroy);
    r.method("onKeyDown", &T::onKeyDown);
    r.method("_typeLetter", &T::_typeLetter);
    r.method("deleteSelection", &T::deleteSelection);
    r.staticMethod("getAccentCharCode", &T::getAccentCharCode);
}
