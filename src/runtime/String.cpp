#include "runtime/String.h"

#include <algorithm>

#include "runtime/TextSearch.h"
#include "runtime/Value.h"

namespace rt {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes one code point at `p`; returns the bytes it takes. Malformed bytes decode one at a
// time as U+FFFD. Surrogate halves written as three-byte sequences decode as themselves, so text
// cut between the halves of a pair keeps its length.
size_t decode(const unsigned char* p, const unsigned char* end, uint32_t& cp) {
    const unsigned char c = p[0];
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    size_t n;
    uint32_t min;
    if ((c & 0xE0) == 0xC0) n = 2, cp = c & 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0) n = 3, cp = c & 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0) n = 4, cp = c & 0x07, min = 0x10000;
    else {
        cp = kReplacement;
        return 1;
    }
    if (static_cast<size_t>(end - p) < n) {
        cp = kReplacement;
        return 1;
    }
    for (size_t i = 1; i < n; ++i) {
        if (!isContinuation(p[i])) {
            cp = kReplacement;
            return 1;
        }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF) cp = kReplacement;
    return n;
}

int32_t unitsOf(uint32_t cp) { return cp >= 0x10000 ? 2 : 1; }

// Calls fn(codePoint, byteOffset, unitOffset) for each code point until it returns false.
template <class Fn>
void forEachCodePoint(std::string_view text, Fn&& fn) {
    auto* p = reinterpret_cast<const unsigned char*>(text.data());
    auto* end = p + text.size();
    int32_t unit = 0;
    size_t byte = 0;
    while (p + byte < end) {
        uint32_t cp;
        const size_t n = decode(p + byte, end, cp);
        if (!fn(cp, byte, unit)) return;
        byte += n;
        unit += unitsOf(cp);
    }
}

bool allAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

String::String(std::string&& utf8) : text_(std::move(utf8)) { measure(); }

String::String(std::string_view utf8) : text_(utf8) { measure(); }

String::String(std::string&& ascii, Ascii) : text_(std::move(ascii)) { length_ = static_cast<int32_t>(text_.size()); }

void String::measure() noexcept {
    ascii_ = allAscii(text_);
    length_ = ascii_ ? static_cast<int32_t>(text_.size()) : utf16Length(text_);
}

void String::appendUnshared(std::string_view more) {
    ScriptMemory::checkAppend(text_, more.size());
    text_ += more;
    // (Text that is not all ASCII is measured whole: a sequence may span the join.)
    ascii_ = ascii_ && allAscii(more);
    length_ = ascii_ ? static_cast<int32_t>(text_.size()) : utf16Length(text_);
}

Ref<String> String::make(std::string_view utf8) { return rt::make<String>(utf8); }

Ref<String> String::make(std::string&& utf8) { return rt::make<String>(std::move(utf8)); }

Ref<String> String::makeAscii(std::string&& ascii) { return rt::make<String>(std::move(ascii), Ascii{}); }

Ref<String> String::fromUtf16(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
            u = 0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00);
        appendUtf8(out, u);
    }
    return make(std::move(out));
}

ValueKind String::valueKind() const noexcept { return ValueKind::String; }

const Ref<String>& String::empty() {
    static const Ref<String> e = make(std::string());
    return e;
}

int32_t String::charCodeAt(int32_t index) const {
    if (index < 0 || index >= length_) return -1;
    if (ascii_) return static_cast<unsigned char>(text_[static_cast<size_t>(index)]);
    int32_t result = -1;
    forEachCodePoint(text_, [&](uint32_t cp, size_t, int32_t unit) {
        if (index >= unit + unitsOf(cp)) return true;
        if (cp < 0x10000) result = static_cast<int32_t>(cp);
        else if (index == unit) result = static_cast<int32_t>(0xD800 + ((cp - 0x10000) >> 10));
        else result = static_cast<int32_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        return false;
    });
    return result;
}

Ref<String> String::substr(int32_t start, int32_t length) const {
    start = std::clamp(start, 0, length_);
    const int32_t end = length < 0 ? length_ : start + std::min(length, length_ - start);
    if (ascii_) return make(std::string_view(text_).substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
    // Cutting may split a surrogate pair, which only the 16-bit form can express.
    const std::u16string units = toUtf16();
    return fromUtf16(std::u16string_view(units).substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

int32_t String::indexOf(std::string_view needle, int32_t from) const {
    from = std::max(from, 0);
    if (from > length_) return needle.empty() ? length_ : -1;
    ScriptWork work;
    const size_t at = findText(text_, needle, byteOffset(from), work);
    if (at == std::string::npos) return -1;
    return ascii_ ? static_cast<int32_t>(at) : utf16Length(std::string_view(text_).substr(0, at));
}

int32_t String::lastIndexOf(std::string_view needle, int32_t from) const {
    from = std::clamp(from, 0, length_);
    ScriptWork work;
    const size_t at = findLastText(text_, needle, byteOffset(from), work);
    if (at == std::string::npos) return -1;
    return ascii_ ? static_cast<int32_t>(at) : utf16Length(std::string_view(text_).substr(0, at));
}

std::u16string String::toUtf16() const {
    std::u16string out;
    out.reserve(static_cast<size_t>(length_));
    forEachCodePoint(text_, [&](uint32_t cp, size_t, int32_t) {
        if (cp < 0x10000) {
            out.push_back(static_cast<char16_t>(cp));
        } else {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
        return true;
    });
    return out;
}

size_t String::byteOffset(int32_t unitIndex) const {
    unitIndex = std::clamp(unitIndex, 0, length_);
    if (ascii_) return static_cast<size_t>(unitIndex);
    return utf8Offset(text_, unitIndex);
}

size_t utf8Offset(std::string_view utf8, int32_t unitIndex) noexcept {
    size_t result = utf8.size();
    forEachCodePoint(utf8, [&](uint32_t cp, size_t byte, int32_t unit) {
        if (unitIndex >= unit + unitsOf(cp)) return true;
        result = byte;  // inside a pair: the start of the pair
        return false;
    });
    return result;
}

int32_t utf16Length(std::string_view utf8) noexcept {
    int32_t n = 0;
    forEachCodePoint(utf8, [&](uint32_t cp, size_t, int32_t) {
        n += unitsOf(cp);
        return true;
    });
    return n;
}

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace rt
