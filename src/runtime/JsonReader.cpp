#include "runtime/JsonReader.h"

#include <charconv>
#include <cstdio>

#include "runtime/Array.h"
#include "runtime/Error.h"
#include "runtime/FloatText.h"
#include "runtime/Record.h"

namespace rt {

namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Int when the literal has no fraction or exponent and fits 32 bits, else Float. The literal is
// a valid number, with an optional leading '+'.
Value numberValue(std::string_view literal) {
    if (literal.find_first_of(".eE") == std::string_view::npos) {
        const std::string_view digits = literal.front() == '+' ? literal.substr(1) : literal;
        const char* last = digits.data() + digits.size();
        int64_t i = 0;
        auto [end, ec] = std::from_chars(digits.data(), last, i);
        // "-0" stays a Float: the integer 0 would lose its sign.
        if (ec == std::errc() && end == last && i >= INT32_MIN && i <= INT32_MAX && !(i == 0 && digits[0] == '-'))
            return Value(static_cast<int32_t>(i));
    }
    return Value(parseFloatPrefix(literal));
}

// Whether a bare word is written as a number: [+-] digits [. digits] or [+-] . digits, then an
// optional exponent. Words such as "NaN", "Infinity" or "0x10" stay strings.
bool isNumberWord(std::string_view w) {
    size_t i = 0;
    auto digits = [&] {
        const size_t from = i;
        while (i < w.size() && isDigit(w[i])) ++i;
        return i - from;
    };
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
    size_t mantissa = digits();
    if (i < w.size() && w[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
        ++i;
        if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == w.size();
}

Value wordValue(std::string_view w) {
    if (w == "true") return Value(true);
    if (w == "false") return Value(false);
    if (w == "null") return Value();
    if (isNumberWord(w)) return numberValue(w);
    return Value(w);
}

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
    for (;;) {
        const char c = peek();
        if (isSpace(c) || (tolerant_ && (c == ',' || c == '\f' || c == '\v'))) ++pos_;
        else if (tolerant_ && atComment()) skipComment();
        else return;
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
void JsonReader::skipSpaceIn(size_t openedAt, const char* what) {
    skipSpace();
    if (atEnd()) fail(what, openedAt);
}

Value JsonReader::readValue() {
    const char c = peek();
    if (c == '{') return readObject();
    if (c == '[') return readArray();
    if (c == '"' || (tolerant_ && c == '\'')) return Value(readQuoted());
    if (tolerant_) return wordValue(readWord());
    if (c == 't') return readLiteral("true", Value(true));
    if (c == 'f') return readLiteral("false", Value(false));
    if (c == 'n') return readLiteral("null", Value());
    if (c == '-' || isDigit(c)) return readNumber();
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
    auto record = make<Record>();
    readContainer('}', "Unterminated object", [&](size_t start) {
        const char q = peek();
        std::string key;
        if (q == '"' || (tolerant_ && q == '\'')) key = readQuoted();
        else if (tolerant_) key = readWord();
        else failUnexpected();
        skipSpaceIn(start, "Unterminated object");
        if (peek() != ':') failUnexpected();
        ++pos_;
        skipSpaceIn(start, "Unterminated object");
        record->set(Name(key), readValue());
    });
    return Value(record);
}

Value JsonReader::readArray() {
    auto array = make<Array>();
    readContainer(']', "Unterminated array", [&](size_t) { array->push(readValue()); });
    return Value(array);
}

std::string JsonReader::readQuoted() {
    const char quote = peek();
    const size_t start = pos_++;
    std::string out;
    for (;;) {
        if (atEnd()) fail("Unterminated string", start);
        const char c = peek();
        if (c == quote) {
            ++pos_;
            return out;
        }
        if (c == '\\') {
            readEscape(out);
        } else {
            if (!tolerant_ && static_cast<unsigned char>(c) < 0x20) failUnexpected();
            out += c;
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

Value JsonReader::readNumber() {
    const size_t start = pos_;
    if (peek() == '-') ++pos_;
    if (peek() == '0') ++pos_;
    else readDigits();
    if (peek() == '.') {
        ++pos_;
        readDigits();
    }
    if (peek() == 'e' || peek() == 'E') {
        ++pos_;
        if (peek() == '+' || peek() == '-') ++pos_;
        readDigits();
    }
    return numberValue(text_.substr(start, pos_ - start));
}

void JsonReader::readDigits() {
    if (!isDigit(peek())) failUnexpected();
    while (isDigit(peek())) ++pos_;
}

// A bare word runs up to space, a comma, a colon, a bracket, a brace or a comment; there must be
// one at the position (a stray ':' or '}' raises).
std::string_view JsonReader::readWord() {
    const size_t start = pos_;
    for (char c = peek(); !atEnd(); c = peek()) {
        if (isSpace(c) || c == '\f' || c == '\v' || c == ',' || c == ':' || c == '{' || c == '}' || c == '[' ||
            c == ']' || atComment())
            break;
        ++pos_;
    }
    if (pos_ == start) failUnexpected();
    return text_.substr(start, pos_ - start);
}

}  // namespace rt
