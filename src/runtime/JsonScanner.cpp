/*
 * Moves one cursor, pos_, over the text for a JSON parser: peek looks ahead and advance consumes.
 * readQuoted calls readEscape, which calls readHex4, and each returns with the cursor just past
 * what it took, so its caller continues from there. Errors leave as exceptions through fail, which
 * takes a byte offset so that a message can point back to the start of a bad token.
 */
#include "runtime/JsonScanner.h"

#include <charconv>
#include <cstdio>

#include "runtime/Error.h"
#include "runtime/FloatText.h"

namespace rt {

namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // This also covers the '\0' that peek gives past the end, which is how readHex4 notices text
    // cut off inside an escape.
    return -1;
}

}  // namespace

void JsonScanner::fail(std::string_view what, size_t at) const {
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

void JsonScanner::failUnexpected() const {
    if (atEnd()) fail("Unexpected end of input", pos_);
    auto c = static_cast<unsigned char>(peek());
    if (c < 0x20 || c == 0x7F) {
        char code[8];
        std::snprintf(code, sizeof code, "%04X", c);
        fail(std::string("Unexpected control character U+") + code, pos_);
    }
    // Takes the continuation bytes along, so the message quotes a whole é and not just its first
    // byte.
    size_t end = pos_ + 1;
    while (end < text_.size() && isContinuationByte(text_[end])) ++end;
    fail("Unexpected '" + std::string(slice(pos_, end)) + "'", pos_);
}

std::string JsonScanner::readQuoted(bool strict) {
    // Whichever character stands here also ends the string, so the caller must have checked that
    // it is a quote.
    const char quote = peek();
    const size_t start = pos_;
    advance();
    std::string out;
    for (;;) {
        if (atEnd()) fail("Unterminated string", start);
        const char c = peek();
        if (c == quote) {
            advance();
            return out;
        }
        if (c == '\\') {
            readEscape(out, strict);
        } else {
            if (strict && static_cast<unsigned char>(c) < 0x20) failUnexpected();
            out += c;
            advance();
        }
    }
}

void JsonScanner::readEscape(std::string& out, bool strict) {
    const size_t start = pos_;
    advance();
    if (atEnd()) return;  // the caller reports the unterminated string
    const char e = peek();
    advance();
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
                advance(2);
                uint32_t low = readHex4(second);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // Each half carries 10 bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200
                    // = 0x1F600.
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
            if (strict) fail("Invalid escape '\\" + std::string(1, e) + "'", start);
            out += e;
    }
}

uint32_t JsonScanner::readHex4(size_t escapeStart) {
    uint32_t cp = 0;
    for (int i = 0; i < 4; ++i) {
        const int d = hexDigit(peek());
        if (d < 0) fail("Invalid \\u escape", escapeStart);
        cp = cp * 16 + static_cast<uint32_t>(d);
        advance();
    }
    return cp;
}

Value JsonScanner::numberValue(std::string_view literal) {
    if (literal.find_first_of(".eE") == std::string_view::npos) {
        // std::from_chars accepts a leading '-' but no '+'.
        const std::string_view digits = literal.front() == '+' ? literal.substr(1) : literal;
        const char* last = digits.data() + digits.size();
        int64_t i = 0;
        auto [end, ec] = std::from_chars(digits.data(), last, i);
        // 2147483647 stays Int while 2147483648 falls through to Float, as does a literal too long
        // for 64 bits, for which ec is set.
        if (ec == std::errc() && end == last && i >= INT32_MIN && i <= INT32_MAX)
            return Value(static_cast<int32_t>(i));
    }
    return Value(parseFloatPrefix(literal));
}

void JsonScanner::enter() {
    // 512 open containers pass and the 513th throws. Each enter that returns needs its leave, or
    // siblings would add up as if nested.
    if (++depth_ > kMaxDepth) fail("Nesting too deep", pos_);
}

}  // namespace rt
