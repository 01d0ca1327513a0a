// The keyboard side of the text field: the stage's key events edit the focused field.

#include <algorithm>

#include "backend/GameLog.h"
#include "backend/ui/VorpaUIInputText.h"
#include "orb/OrbG.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "platform/app/Clipboard.h"
#include "runtime/Function.h"
#include "runtime/String.h"

namespace {

// Key codes compared with `event->keyCode`. Letters use the code of their capital whichever case
// is typed; the case itself comes in through charCode.
constexpr int32_t kBackspace = 8, kEnter = 13, kEscape = 27, kSpace = 32, kEnd = 35, kHome = 36, kLeft = 37,
                  kRight = 39, kInsert = 45, kDelete = 46, kA = 65, kC = 67, kE = 69, kI = 73, kN = 78, kO = 79,
                  kU = 85, kV = 86, kX = 88;
// kCedilla is both a key code and the character to type, ç; the other two are characters only, Ç
// and ~.
constexpr int32_t kCedilla = 231, kCedillaUpper = 199, kTilde = 126;
// The longest text a paste leaves in a field without a length limit of its own, as desktop line
// edits cap theirs: every edit lays the whole line out again, which for a pasted megabyte would
// hold up each frame that edits it.
constexpr int32_t kPasteLimit = 32767;

// text[begin..end) with both bounds clamped to the text, as substring operations do.
std::u16string cut(const std::u16string& text, int64_t begin, int64_t end = INT64_MAX) {
    const int64_t n = int64_t(text.size());
    // begin is clamped first and then bounds end, so a reversed range comes out empty instead of
    // wrapping when cast to size_t: on "abc", (-1, 2) gives "ab" and (2, 1) gives "".
    begin = std::clamp<int64_t>(begin, 0, n);
    end = std::clamp<int64_t>(end, begin, n);
    return text.substr(size_t(begin), size_t(end - begin));
}

// Outside the text this gives a null character, which is not a space, so the word scans may look
// one unit past the end.
char16_t at(const std::u16string& text, int64_t index) {
    return index >= 0 && index < int64_t(text.size()) ? text[size_t(index)] : u'\0';
}

// `text` is UTF-8 while the caret counts UTF-16 units, so edits convert both ways; a character
// above U+FFFF takes two units.
std::u16string unitsOf(const std::string& utf8) { return rt::String::make(utf8)->toUtf16(); }
std::string utf8Of(const std::u16string& units) { return rt::String::fromUtf16(units)->utf8(); }

}  // namespace

// Without an accent the result is 0, which _typeLetter ignores, so callers may pass it on
// unchecked.
int32_t VorpaUIInputText::getAccentCharCode(int32_t kind) {
    switch (kind) {
    case ACCENT_GRAVE: return 96;
    case ACCENT_ACUTE: return 180;
    case ACCENT_CIRCUMFLEX: return 94;
    case ACCENT_TILDE: return 126;
    default: return 0;
    }
}

bool VorpaUIInputText::shiftHeld() {
    return OrbG::keys && OrbG::keys->pressed && OrbG::keys->pressed->check(OrbKey::SHIFT);
}

bool VorpaUIInputText::ignored(int32_t code) {
    if (!onKeyDown_ignore) return false;
    for (const rt::Value& entry : onKeyDown_ignore->items)
        if (entry.toInt() == code) return true;
    return false;
}

// Must run before the caret moves, since it anchors the selection at the old position. With the
// caret at 3, Shift+Left sets the anchor to 3 and the caret to 2; another Shift+Left keeps the
// anchor, so units 1 and 2 are selected.
void VorpaUIInputText::shiftRule() {
    if (!shiftHeld()) selectIndex = -1;
    else if (selectIndex == -1) selectIndex = caretIndex;
}

void VorpaUIInputText::onKeyDown(const rt::Ref<platform::KeyboardEvent>& event) {
    if (!event || focusOn.get() != this) return;
    // Change and Enter handlers run inside the edit and may drop the last outside reference to the
    // field.
    const rt::Ref<VorpaUIInputText> keep(this);
    const int32_t code = event->keyCode;
    int32_t charCode = event->charCode;
    if (code == kCedilla) charCode = event->shiftKey ? kCedillaUpper : kCedilla;

    // Ctrl combinations bypass the ignore list and leave a pending accent pending.
    if (event->ctrlKey) {
        if (controlKey(code)) updateCaret();
        return;
    }
    if (ignored(code)) return;

    // For an ordinary key, prev stays ACCENT_NONE and cur is the accent waiting for it. For a
    // second accent key, prev is the waiting accent and cur the new one.
    const int32_t old = _nextAccent;
    int32_t prev = ACCENT_NONE, cur = old;
    if (code == KEY_ACUTE || code == KEY_TILDE) {
        if (code == KEY_ACUTE) _nextAccent = event->shiftKey ? ACCENT_GRAVE : ACCENT_ACUTE;
        else _nextAccent = event->shiftKey ? ACCENT_CIRCUMFLEX : ACCENT_TILDE;
        // The first accent waits for the next key.
        if (old == ACCENT_NONE) return;
        prev = old;
        cur = _nextAccent;
    }
    if (plainKey(code, charCode, prev, cur, event)) updateCaret();
}

// The result tells onKeyDown whether to refresh the caret; it is false just for a paste that finds
// no clipboard text.
bool VorpaUIInputText::controlKey(int32_t code) {
    switch (code) {
    case kBackspace:
        if (hasSelection()) deleteSelection();
        else deleteWordBefore();
        break;
    case kLeft: wordLeft(); break;
    case kRight: wordRight(); break;
    case kDelete:
        if (hasSelection()) deleteSelection();
        else deleteWordAfter();
        break;
    case kA:
        // On an empty text this is -1, which means no selection, rather than an anchor at 0.
        selectIndex = std::min(0, length() - 1);
        set_caretIndex(length());
        break;
    case kC:
    case kX:
        // A masked field's text never reaches the clipboard: neither copy nor cut works on it.
        if (caretIndex >= 0 && hasSelection() && !passwordMask) {
            platform::Clipboard::setText(
                utf8Of(cut(units(), std::min(caretIndex, selectIndex), std::max(caretIndex, selectIndex))));
            if (code == kX) deleteSelection();
        }
        break;
    case kV: return paste();
    default: break;
    }
    return true;
}

// The clipboard's text goes in at the caret through the text pipeline (case and filter); what
// remains of it is cut to the room `maxLength` (or, without one, the paste limit) leaves, and the
// caret lands after it.
bool VorpaUIInputText::paste() {
    const std::optional<std::string> clipboard = platform::Clipboard::text();
    if (!clipboard) return false;
    // The selection goes first and reports its own change, so the room it frees counts for the
    // paste: 8 units with 3 selected and a maxLength of 10 leave room for 5.
    if (hasSelection()) deleteSelection();
    const std::string old = text;
    std::u16string inserted = unitsOf(filter(*clipboard));
    // The text may already exceed the limit; without the floor at 0 a negative room would become a
    // huge size_t.
    size_t room = size_t(std::max(0, (maxLength > 0 ? maxLength : kPasteLimit) - length()));
    if (inserted.size() > room) {
        // A surrogate pair stays whole.
        if (room > 0 && inserted[room - 1] >= 0xD800 && inserted[room - 1] < 0xDC00) --room;
        inserted.resize(room);
        if (maxLength <= 0)
            GameLog::trace("Pasted text cut to fit a text field of at most " + std::to_string(kPasteLimit) +
                           " characters");
    }
    const int64_t at = std::clamp(caretIndex, 0, length());
    setUnits(cut(units(), 0, at) + inserted + cut(units(), at));
    caretIndex = int32_t(at) + int32_t(inserted.size());
    reportChange(old, text);
    return true;
}

// Returns true when onKeyDown should still refresh the caret. Keys that type, and a Backspace that
// deletes, use up the pending accent; moving the caret does not.
bool VorpaUIInputText::plainKey(int32_t code, int32_t charCode, int32_t prev, int32_t cur,
                                const rt::Ref<platform::KeyboardEvent>& event) {
    switch (code) {
    case kBackspace:
        // A selection goes wherever the caret is, at the start of the text too.
        if (hasSelection()) {
            deleteSelection();
        } else {
            if (caretIndex < 1) return false;
            const std::string old = text;
            setUnits(cut(units(), 0, int64_t(caretIndex) - 1) + cut(units(), caretIndex));
            // The caret moves before the report, so a change handler sees a position that fits the
            // new text.
            set_caretIndex(caretIndex - 1);
            reportChange(old, text);
        }
        _nextAccent = ACCENT_NONE;
        break;
    case kEnter:
        if (!onPressEnter.isNull()) rt::callValue(onPressEnter, rt::Value(event));
        break;
    case kEscape: set_focusOn(nullptr); break;
    case kSpace:
        // Space after a pending accent types the accent by itself: acute, then Space, gives ´ and
        // no space.
        _typeLetter(cur != ACCENT_NONE ? getAccentCharCode(cur) : charCode);
        _nextAccent = ACCENT_NONE;
        break;
    case kEnd:
        shiftRule();
        set_caretIndex(length());
        break;
    case kHome:
        shiftRule();
        set_caretIndex(0);
        break;
    case kLeft:
        shiftRule();
        set_caretIndex(int32_t(std::max<int64_t>(0, int64_t(caretIndex) - 1)));
        break;
    case kRight:
        shiftRule();
        // The sum is taken in 64 bits so that an extreme caretIndex cannot overflow before it is
        // limited to the length.
        set_caretIndex(int32_t(std::min<int64_t>(length(), int64_t(caretIndex) + 1)));
        break;
    case kInsert: inInsertMode = !inInsertMode; break;
    case kDelete: {
        if (hasSelection()) {
            deleteSelection();
            // The caret is refreshed here, and false keeps onKeyDown from doing it a second time.
            updateCaret();
            return false;
        }
        if (caretIndex >= length()) return false;
        const std::string old = text;
        if (caretIndex < 1) setUnits(cut(units(), 1));
        else setUnits(cut(units(), 0, caretIndex) + cut(units(), int64_t(caretIndex) + 1));
        if (caretIndex >= length()) set_caretIndex(length());
        reportChange(old, text);
        break;
    }
    case kA:
    case kO:
        // The offset lands on the accented run of Latin-1: 'a' is 97 and 97 + 127 = 224, à, the
        // start of à á â ã; 'o' is 111 and 111 + 131 = 242, ò. cur steps along the run, so the
        // ACCENT_ values must keep that order. Capitals shift alike, 'A' to 192, À.
        if (cur != ACCENT_NONE) charCode += (code == kA ? 127 : 131) + cur;
        _typeLetter(charCode);
        _nextAccent = ACCENT_NONE;
        break;
    case kE:
    case kI:
    case kU:
        // The same sum gives è (101 + 131 = 232), ì (236) and, with 132, ù (249). Latin-1 has no
        // tilde form of these letters, so a pending tilde is typed as its own character before the
        // letter.
        if (cur >= ACCENT_GRAVE && cur <= ACCENT_CIRCUMFLEX) charCode += (code == kU ? 132 : 131) + cur;
        else if (cur == ACCENT_TILDE) _typeLetter(kTilde);
        _typeLetter(charCode);
        _nextAccent = ACCENT_NONE;
        break;
    case kN:
        // 'n' is 110 and 110 + 131 = 241, ñ. Another pending accent is typed in front of the
        // letter, and with none pending the code is 0 and types nothing.
        if (cur == ACCENT_TILDE) charCode += 131;
        else _typeLetter(getAccentCharCode(cur));
        _typeLetter(charCode);
        _nextAccent = ACCENT_NONE;
        break;
    default: return otherKey(charCode, prev, cur);
    }
    return true;
}

bool VorpaUIInputText::otherKey(int32_t charCode, int32_t prev, int32_t cur) {
    if (charCode < 1) {
        // A key that types nothing (Alt, a function key) types nothing after a pending accent
        // either, which stays pending; only a second accent key types the first.
        if (prev == ACCENT_NONE) return false;
        charCode = getAccentCharCode(cur);
        if (charCode < 1) return false;
    }
    // An accent that cannot join the key's character is typed before it: acute, then b, gives ´b.
    // Two acute presses whose events carry no character give ´´, the second taken from cur.
    if (prev != ACCENT_NONE) _typeLetter(getAccentCharCode(prev));
    else if (_nextAccent != ACCENT_NONE) _typeLetter(getAccentCharCode(_nextAccent));
    _typeLetter(charCode);
    _nextAccent = ACCENT_NONE;
    return true;
}

void VorpaUIInputText::deleteWordBefore() {
    const std::string old = text;
    // The unit just left of the caret is left out of the search, so a space there doesn't end the
    // word: "one two " with the caret at 8 finds the space at 3 and becomes "one ".
    const std::u16string before = cut(units(), 0, std::max<int64_t>(0, int64_t(caretIndex) - 1));
    const size_t space = before.rfind(u' ');
    if (space != std::u16string::npos) {
        const std::u16string start = before.substr(0, space + 1);
        const std::u16string end = cut(units(), caretIndex);
        // Counted before setUnits, while length() still measures the old text.
        const int32_t removed = std::max(0, length() - int32_t(end.size()) - int32_t(start.size()));
        caretIndex = int32_t(std::max<int64_t>(0, int64_t(caretIndex) - removed));
        setUnits(start + end);
    } else {
        setUnits(cut(units(), caretIndex));
        caretIndex = 0;
    }
    selectIndex = -1;
    reportChange(old, text);
}

// The caret stays put. From 3 in "one two three" the search skips one space, finds the next at
// offset 4 and leaves "one three".
void VorpaUIInputText::deleteWordAfter() {
    const std::string old = text;
    const std::u16string after = cut(units(), caretIndex);
    size_t skipped = 0;
    while (at(after, int64_t(skipped)) == u' ') ++skipped;
    const size_t space = after.find(u' ', skipped);
    // The spaces after the caret and the word after them go, up to the next space.
    if (space != std::u16string::npos) setUnits(cut(units(), 0, caretIndex) + cut(units(), int64_t(caretIndex) + int64_t(space)));
    else setUnits(cut(units(), 0, caretIndex));
    reportChange(old, text);
}

// Stops at the start of a word or at 0: in "one two" the caret goes from 7 to 4, then to 0.
void VorpaUIInputText::wordLeft() {
    int32_t index = std::min(caretIndex, length());
    while (index > 0) {
        --index;
        if (at(units(), index - 1) == u' ' && at(units(), index) != u' ') break;
    }
    caretIndex = index;
}

// Stops at the end of a word, not at the start of the next: in "one two" the caret goes from 0 to
// 3, then to 7.
void VorpaUIInputText::wordRight() {
    int32_t index = std::max(caretIndex, 0);
    while (index < length()) {
        ++index;
        if (at(units(), index - 1) != u' ' && at(units(), index) == u' ') break;
    }
    caretIndex = index;
}

// Types one code point through the filter, which may drop or change it, so the length is measured
// on the filtered result. A selection is deleted first, even if the letter is then refused.
void VorpaUIInputText::_typeLetter(int32_t code) {
    if (code < 1 || code > 0x10FFFF) return;
    const rt::Ref<VorpaUIInputText> keep(this);
    if (hasSelection()) deleteSelection();
    std::string one;
    rt::appendUtf8(one, uint32_t(code));
    const std::u16string letter = unitsOf(filter(one));
    const int64_t size = int64_t(letter.size());
    if (!letter.empty() && (maxLength <= 0 || length() + size <= maxLength)) {
        const std::string old = text;
        const int64_t at = std::clamp(caretIndex, 0, length());
        // Insert mode overwrites: the unit after the caret is dropped as the letter goes in.
        setUnits(cut(units(), 0, at) + letter + cut(units(), inInsertMode ? at + 1 : at));
        set_caretIndex(int32_t(at + size));
        reportChange(old, text);
    }
    _caretTime = 0;
}

void VorpaUIInputText::deleteSelection() {
    if (!hasSelection()) return;
    const std::string old = text;
    // The anchor may lie on either side of the caret, which moves only when the anchor is before
    // it: "hello" with anchor 1 and caret 4 becomes "ho" with the caret at 1.
    if (selectIndex > caretIndex) {
        setUnits(cut(units(), 0, caretIndex) + cut(units(), selectIndex));
    } else {
        setUnits(cut(units(), 0, selectIndex) + cut(units(), caretIndex));
        caretIndex = selectIndex;
    }
    selectIndex = -1;
    reportChange(old, text);
}
