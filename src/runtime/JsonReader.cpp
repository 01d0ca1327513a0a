#include "runtime/JsonReader.h"

#include <charconv>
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

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Int when the literal is integral (no fraction or exponent) and fits 32 bits, else Float. The
// literal is a valid number, with an optional leading '+'.
Value numberValue(std::string_view literal, bool integral) {
    if (integral) {
        const bool negative = literal.front() == '-';
        size_t i = literal.front() == '+' || negative ? 1 : 0;
        while (i + 1 < literal.size() && literal[i] == '0') ++i;
        // Ten digits or fewer fit an int64 without overflow; more never fit 32 bits.
        if (literal.size() - i <= 10) {
            int64_t v = 0;
            for (; i < literal.size(); ++i) v = v * 10 + (literal[i] - '0');
            if (negative) v = -v;
            // "-0" stays a Float: the integer 0 would lose its sign.
            if (v >= INT32_MIN && v <= INT32_MAX && !(v == 0 && negative)) return Value(static_cast<int32_t>(v));
        }
    }
    return Value(parseFloatPrefix(literal));
}

enum class WordNumber { None, Integral, Fractional };

// Whether a bare word is written as a number: [+-] digits [. digits] or [+-] . digits, then an
// optional exponent. Words such as "NaN", "Infinity" or "0x10" stay strings.
WordNumber numberWord(std::string_view w) {
    size_t i = 0;
    auto digits = [&] {
        const size_t from = i;
        while (i < w.size() && isDigit(w[i])) ++i;
        return i - from;
    };
    bool integral = true;
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
    size_t mantissa = digits();
    if (i < w.size() && w[i] == '.') {
        ++i;
        mantissa += digits();
        integral = false;
    }
    if (mantissa == 0) return WordNumber::None;
    if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
        ++i;
        if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
        if (digits() == 0) return WordNumber::None;
        integral = false;
    }
    if (i != w.size()) return WordNumber::None;
    return integral ? WordNumber::Integral : WordNumber::Fractional;
}

Value wordValue(std::string_view w) {
    if (w == "true") return Value(true);
    if (w == "false") return Value(false);
    if (w == "null") return Value();
    const WordNumber number = numberWord(w);
    if (number != WordNumber::None) return numberValue(w, number == WordNumber::Integral);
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
    if (c == '"' || (tolerant_ && c == '\'')) return stringValue(readQuoted());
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
    readContainer(']', "Unterminated array", [&](size_t) { items_.push_back(readValue()); });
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
    if (!text.empty()) return Value(text);
    if (emptyString_.isNull()) emptyString_ = Value(String::make(std::string_view()));
    return emptyString_;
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

Value JsonReader::readNumber() {
    const size_t start = pos_;
    if (peek() == '-') ++pos_;
    if (peek() == '0') ++pos_;
    else readDigits();
    bool integral = true;
    if (peek() == '.') {
        ++pos_;
        readDigits();
        integral = false;
    }
    if (peek() == 'e' || peek() == 'E') {
        ++pos_;
        if (peek() == '+' || peek() == '-') ++pos_;
        readDigits();
        integral = false;
    }
    return numberValue(text_.substr(start, pos_ - start), integral);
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
