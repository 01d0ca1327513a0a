#include "runtime/JsonReader.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "runtime/Array.h"
#include "runtime/Error.h"
#include "runtime/FloatText.h"
#include "runtime/Record.h"
#include "runtime/String.h"

namespace rt {

namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What a character does between values: space in both modes, space in tolerant mode only, the
// end of a bare word ('/' only when a comment starts there).
enum CharRole : uint8_t { kSpace = 1, kTolerantSpace = 2, kWordEnd = 4 };

constexpr std::array<uint8_t, 256> kCharRoles = [] {
    std::array<uint8_t, 256> roles{};
    for (unsigned char c : std::string_view(" \t\n\r")) roles[c] = kSpace | kTolerantSpace | kWordEnd;
    for (unsigned char c : std::string_view(",\f\v")) roles[c] = kTolerantSpace | kWordEnd;
    for (unsigned char c : std::string_view(":{}[]/")) roles[c] = kWordEnd;
    return roles;
}();

uint8_t roleOf(char c) { return kCharRoles[static_cast<unsigned char>(c)]; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Exact powers of ten as doubles.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The digits of a decimal literal gathered into an integer, and the power of ten that scales it.
struct Decimal {
    uint64_t mantissa = 0;
    int digits = 0;  // gathered into the mantissa: beyond 19 it may have wrapped
    int scale = 0;
    bool negative = false;
    bool integral = true;  // no fraction and no exponent

    // Gathers the digits at `p`; returns their end.
    const char* gather(const char* p, const char* end) {
        const char* const from = p;
        for (; p < end && isDigit(*p); ++p) mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        digits += static_cast<int>(p - from);
        return p;
    }
    // Gathers the digits of a fraction at `p` (just past the point); returns their end.
    const char* gatherFraction(const char* p, const char* end) {
        const char* const from = p;
        p = gather(p, end);
        scale -= static_cast<int>(p - from);
        integral = false;
        return p;
    }

    // Gathers an exponent at `p` (just past the 'e'): [+-] digits. Returns its end, or null when
    // it has no digits.
    const char* gatherExponent(const char* p, const char* end) {
        const bool down = p < end && *p == '-';
        if (p < end && (*p == '+' || *p == '-')) ++p;
        if (p == end || !isDigit(*p)) return nullptr;
        int exponent = 0;
        for (; p < end && isDigit(*p); ++p) exponent = std::min(exponent * 10 + (*p - '0'), 100000);
        scale += down ? -exponent : exponent;
        integral = false;
        return p;
    }

    // Int when integral and within 32 bits, else Float. When the integer fits 53 bits and the
    // power of ten is at most 22, both are exact doubles and one multiplication or division gives
    // the correctly rounded result; other literals go through parseFloatPrefix.
    Value value(std::string_view literal) const {
        // "-0" stays a Float: the integer 0 would lose its sign.
        if (integral && digits <= 10 && !(negative && mantissa == 0)) {
            const int64_t v = negative ? -static_cast<int64_t>(mantissa) : static_cast<int64_t>(mantissa);
            if (v >= INT32_MIN && v <= INT32_MAX) return Value(static_cast<int32_t>(v));
        }
        if (digits <= 19 && mantissa <= (uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
            double d = static_cast<double>(mantissa);
            d = scale < 0 ? d / kPowersOfTen[-scale] : d * kPowersOfTen[scale];
            return Value(negative ? -d : d);
        }
        return Value(parseFloatPrefix(literal));
    }
};

// Reads the decimal literal of a bare word at `p`: [+-] digits [. digits] or [+-] . digits, with
// an optional exponent. Returns its end, or null when no literal starts there ("NaN",
// "Infinity", "-", ".e1").
[[gnu::always_inline]] inline const char* scanDecimal(const char* p, const char* end, Decimal& d) {
    d.negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-')) ++p;
    const char* const digits = p;
    while (p < end && *p == '0') ++p;  // leading zeros change nothing
    p = d.gather(p, end);
    bool any = p != digits;
    if (p < end && *p == '.') {
        const char* const fraction = p + 1;
        p = d.gatherFraction(fraction, end);
        any = any || p != fraction;
    }
    if (!any) return nullptr;
    if (p < end && (*p == 'e' || *p == 'E')) return d.gatherExponent(p + 1, end);
    return p;
}

// A bare word that is not a number: true, false, null or a string.
Value wordValue(std::string_view w) {
    if (w == "true") return Value(true);
    if (w == "false") return Value(false);
    if (w == "null") return Value();
    return Value(w);
}

// Takes the items from `mark` to the end off a scratch stack, in order.
template <class T>
std::vector<T> takeFrom(std::vector<T>& stack, size_t mark) {
    std::vector<T> taken(std::make_move_iterator(stack.begin() + static_cast<std::ptrdiff_t>(mark)),
                         std::make_move_iterator(stack.end()));
    stack.resize(mark);
    return taken;
}

// Records up to this many fields are gathered on the stack, their keys compared one by one;
// a larger one is made then and filled through its own index.
constexpr size_t kGatheredFields = 8;

}  // namespace

Value JsonReader::read() {
    skipSpace();
    Value v = readValue();
    skipSpace();
    if (!atEnd()) failUnexpected();
    return v;
}

void JsonReader::fail(std::string_view what, size_t at) const {
    // Lines count '\n'; columns count characters (not bytes) from 1.
    int line = 1, column = 1;
    for (size_t i = 0; i < at && i < text_.size(); ++i) {
        if (text_[i] == '\n') {
            ++line;
            column = 1;
        } else if (!isContinuationByte(text_[i])) {
            ++column;
        }
    }
    throw Error(Value(std::string(what) + " at line " + std::to_string(line) + ", column " +
                      std::to_string(column)));
}

void JsonReader::failUnexpected() const {
    if (atEnd()) fail("Unexpected end of input", pos_);
    auto c = static_cast<unsigned char>(peek());
    if (c < 0x20 || c == 0x7F) {
        char code[8];
        std::snprintf(code, sizeof code, "%04X", c);
        fail(std::string("Unexpected control character U+") + code, pos_);
    }
    size_t end = pos_ + 1;
    while (end < text_.size() && isContinuationByte(text_[end])) ++end;
    fail("Unexpected '" + std::string(text_.substr(pos_, end - pos_)) + "'", pos_);
}

void JsonReader::skipSpace() {
    const uint8_t space = tolerant_ ? kTolerantSpace : kSpace;
    for (;;) {
        while (pos_ < text_.size() && (roleOf(text_[pos_]) & space)) ++pos_;
        if (!tolerant_ || !atComment()) return;
        skipComment();
    }
}

void JsonReader::skipComment() {
    const size_t start = pos_;
    if (peek(1) == '/') {
        while (!atEnd() && peek() != '\n') ++pos_;
        return;
    }
    pos_ += 2;
    while (!(peek() == '*' && peek(1) == '/')) {
        if (atEnd()) fail("Unterminated comment", start);
        ++pos_;
    }
    pos_ += 2;
}

// Inside a container the end of input means it was never closed: that is reported at its opening.
inline void JsonReader::skipSpaceIn(size_t openedAt, const char* what) {
    // Space between items (a tolerant comma too) is skipped without a call; comments take one.
    const uint8_t space = tolerant_ ? kTolerantSpace : kSpace;
    size_t at = pos_;
    while (at < text_.size() && (roleOf(text_[at]) & space)) ++at;
    pos_ = at;
    if (at < text_.size() && (!tolerant_ || text_[at] != '/')) return;
    skipSpace();
    if (atEnd()) fail(what, openedAt);
}

Value JsonReader::readValue() {
    const char c = peek();
    // Numbers first: most values of a data file are numbers.
    if (!tolerant_ && (c == '-' || isDigit(c))) return readNumber();
    if (c == '{') return readObject();
    if (c == '[') return readArray();
    if (c == '"' || (tolerant_ && c == '\'')) return stringValue(readQuoted());
    if (tolerant_) return readWordValue();
    if (c == 't') return readLiteral("true", Value(true));
    if (c == 'f') return readLiteral("false", Value(false));
    if (c == 'n') return readLiteral("null", Value());
    failUnexpected();
}

template <class Item>
void JsonReader::readContainer(char close, const char* what, Item item) {
    const size_t start = pos_;
    if (++depth_ > kMaxDepth) fail("Nesting too deep", pos_);
    ++pos_;
    skipSpaceIn(start, what);
    while (peek() != close) {
        item(start);
        skipSpaceIn(start, what);
        // Strict items are separated by exactly one comma; tolerant mode skipped commas as space.
        if (!tolerant_ && peek() != close) {
            if (peek() != ',') failUnexpected();
            ++pos_;
            skipSpaceIn(start, what);
            if (peek() == close) failUnexpected();
        }
    }
    ++pos_;
    --depth_;
}

Value JsonReader::readObject() {
    const size_t mark = fields_.size();
    Ref<Record> large;
    readContainer('}', "Unterminated object", [&](size_t start) {
        const char q = peek();
        Name key;
        if (q == '"' || (tolerant_ && q == '\'')) key = keyName(readQuoted());
        else if (tolerant_) key = keyName(readWord());
        else failUnexpected();
        skipSpaceIn(start, "Unterminated object");
        if (peek() != ':') failUnexpected();
        ++pos_;
        skipSpaceIn(start, "Unterminated object");
        Value value = readValue();
        if (large) {
            large->set(key, std::move(value));
            return;
        }
        // A repeated key keeps its first place and takes the last value.
        for (size_t i = mark; i < fields_.size(); ++i) {
            if (fields_[i].first == key) {
                fields_[i].second = std::move(value);
                return;
            }
        }
        fields_.emplace_back(key, std::move(value));
        if (fields_.size() - mark > kGatheredFields) large = make<Record>(takeFrom(fields_, mark));
    });
    return Value(large ? large : make<Record>(takeFrom(fields_, mark)));
}

Value JsonReader::readArray() {
    const size_t mark = items_.size();
    readContainer(']', "Unterminated array", [&](size_t) {
        // Numbers, the most common items, are read in place.
        const char c = peek();
        if (c == '-' || isDigit(c)) items_.push_back(tolerant_ ? readWordValue() : readNumber());
        else items_.push_back(readValue());
    });
    return Value(make<Array>(takeFrom(items_, mark)));
}

Name JsonReader::keyName(std::string_view key) {
    // Escaped keys live in the scratch buffer, which the next string overwrites.
    if (key.data() < text_.data() || key.data() >= text_.data() + text_.size()) return Name(key);
    auto [it, added] = keys_.try_emplace(key);
    if (added) it->second = Name(key);
    return it->second;
}

Value JsonReader::stringValue(std::string_view text) {
    if (text.empty()) {
        if (emptyString_.isNull()) emptyString_ = Value(String::make(std::string_view()));
        return emptyString_;
    }
    if (text.size() > kSharedStringBytes) return Value(text);
    // FNV-1a over the bytes.
    uint32_t hash = 2166136261u;
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    Value& slot = sharedStrings_[hash % kSharedStrings];
    if (const String* held = slot.asString(); !held || held->view() != text) slot = Value(text);
    return slot;
}

std::string_view JsonReader::readQuoted() {
    const char quote = peek();
    const size_t start = pos_++;
    // Most strings hold no escape: they are a view of the text.
    size_t end = pos_;
    for (; end < text_.size(); ++end) {
        const char c = text_[end];
        if (c == quote) {
            const std::string_view plain = text_.substr(pos_, end - pos_);
            pos_ = end + 1;
            return plain;
        }
        if (c == '\\' || (!tolerant_ && static_cast<unsigned char>(c) < 0x20)) break;
    }
    scratch_.assign(text_.substr(pos_, end - pos_));
    pos_ = end;
    for (;;) {
        if (atEnd()) fail("Unterminated string", start);
        const char c = peek();
        if (c == quote) {
            ++pos_;
            return scratch_;
        }
        if (c == '\\') {
            readEscape(scratch_);
        } else {
            if (!tolerant_ && static_cast<unsigned char>(c) < 0x20) failUnexpected();
            scratch_ += c;
            ++pos_;
        }
    }
}

void JsonReader::readEscape(std::string& out) {
    const size_t start = pos_++;
    if (atEnd()) return;  // the caller reports the unterminated string
    const char e = text_[pos_++];
    switch (e) {
        case '"': case '\\': case '/': out += e; return;
        case 'b': out += '\b'; return;
        case 'f': out += '\f'; return;
        case 'n': out += '\n'; return;
        case 'r': out += '\r'; return;
        case 't': out += '\t'; return;
        case 'u': {
            uint32_t cp = readHex4(start);
            // A high surrogate directly followed by an escaped low one is one code point.
            if (cp >= 0xD800 && cp <= 0xDBFF && peek() == '\\' && peek(1) == 'u') {
                const size_t second = pos_;
                pos_ += 2;
                const uint32_t low = readHex4(second);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else {
                    appendUtf8(out, cp);
                    cp = low;
                }
            }
            appendUtf8(out, cp);
            return;
        }
        default:
            // Tolerant: an unknown escape stands for its character (\' among them).
            if (!tolerant_) fail("Invalid escape '\\" + std::string(1, e) + "'", start);
            out += e;
    }
}

uint32_t JsonReader::readHex4(size_t escapeStart) {
    uint32_t cp = 0;
    for (int i = 0; i < 4; ++i) {
        const int d = hexDigit(peek());
        if (d < 0) fail("Invalid \\u escape", escapeStart);
        cp = cp * 16 + static_cast<uint32_t>(d);
        ++pos_;
    }
    return cp;
}

Value JsonReader::readLiteral(std::string_view word, Value v) {
    for (char c : word) {
        if (peek() != c) failUnexpected();
        ++pos_;
    }
    return v;
}

// A number is read in one pass, its grammar checked as its digits are gathered.
[[gnu::always_inline]] inline Value JsonReader::readNumber() {
    const char* const begin = text_.data();
    const char* const end = begin + text_.size();
    const char* p = begin + pos_;
    // A digit must stand at `q`.
    const auto digitAt = [&](const char* q) {
        if (q == end || !isDigit(*q)) {
            pos_ = static_cast<size_t>(q - begin);
            failUnexpected();
        }
    };
    Decimal d;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    digitAt(p);
    p = *p == '0' ? p + 1 : d.gather(p, end);
    if (p < end && *p == '.') {
        digitAt(p + 1);
        p = d.gatherFraction(p + 1, end);
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* const sign = p + 1;
        p = d.gatherExponent(sign, end);
        if (!p) digitAt(sign < end && (*sign == '+' || *sign == '-') ? sign + 1 : sign);
    }
    const size_t start = pos_;
    pos_ = static_cast<size_t>(p - begin);
    return d.value(text_.substr(start, pos_ - start));
}

// A bare word that reads as a decimal literal up to its end is a number, taken in the same pass.
[[gnu::always_inline]] inline Value JsonReader::readWordValue() {
    const char* const begin = text_.data();
    Decimal d;
    const char* const after = scanDecimal(begin + pos_, begin + text_.size(), d);
    if (after && endsWord(static_cast<size_t>(after - begin))) {
        const size_t start = pos_;
        pos_ = static_cast<size_t>(after - begin);
        return d.value(text_.substr(start, pos_ - start));
    }
    return wordValue(readWord());
}

inline bool JsonReader::endsWord(size_t at) const noexcept {
    if (at >= text_.size()) return true;
    const char c = text_[at];
    return (roleOf(c) & kWordEnd) && (c != '/' || commentAt(at));
}

// A bare word runs up to space, a comma, a colon, a bracket, a brace or a comment; there must be
// one at the position (a stray ':' or '}' raises).
std::string_view JsonReader::readWord() {
    const size_t start = pos_;
    while (!endsWord(pos_)) ++pos_;
    if (pos_ == start) failUnexpected();
    return text_.substr(start, pos_ - start);
}

}  // namespace rt
