#include "runtime/TolerantJson.h"

#include "runtime/Array.h"
#include "runtime/JsonScanner.h"
#include "runtime/JsonWriter.h"
#include "runtime/Record.h"

namespace rt {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether a bare word is written as a number: [+-] digits [. digits] or [+-] . digits, then an
// optional exponent. Words such as "NaN", "Infinity" or "0x10" stay strings.
bool isNumberWord(std::string_view w) {
    size_t i = 0;
    auto digitsFrom = [&](size_t& at) {
        const size_t from = at;
        while (at < w.size() && isDigit(w[at])) ++at;
        return at - from;
    };
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
    size_t mantissa = digitsFrom(i);
    if (i < w.size() && w[i] == '.') {
        ++i;
        mantissa += digitsFrom(i);
    }
    if (mantissa == 0) return false;
    if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
        ++i;
        if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
        if (digitsFrom(i) == 0) return false;
    }
    return i == w.size();
}

class TolerantParser {
public:
    explicit TolerantParser(std::string_view text) : s_(text) {}

    Value parseDocument() {
        skipSpace();
        Value v = parseValue();
        skipSpace();
        if (!s_.atEnd()) s_.failUnexpected();
        return v;
    }

private:
    bool atComment() const { return s_.peek() == '/' && (s_.peek(1) == '/' || s_.peek(1) == '*'); }

    // Skips whitespace, commas and comments.
    void skipSpace() {
        for (;;) {
            const char c = s_.peek();
            if (isSpace(c) || c == ',') {
                s_.advance();
            } else if (c == '/' && s_.peek(1) == '/') {
                while (!s_.atEnd() && s_.peek() != '\n') s_.advance();
            } else if (c == '/' && s_.peek(1) == '*') {
                const size_t start = s_.pos();
                s_.advance(2);
                while (!(s_.peek() == '*' && s_.peek(1) == '/')) {
                    if (s_.atEnd()) s_.fail("Unterminated comment", start);
                    s_.advance();
                }
                s_.advance(2);
            } else {
                return;
            }
        }
    }
    void skipSpaceIn(size_t openedAt, const char* what) {
        skipSpace();
        if (s_.atEnd()) s_.fail(what, openedAt);
    }

    Value parseValue() {
        switch (s_.peek()) {
            case '{': return parseObject();
            case '[': return parseArray();
            case '"': case '\'': return Value(s_.readQuoted(false));
            default: return wordValue(readWord());
        }
    }

    // A bare word; raises when there is none at the position (a stray ':' or bracket).
    std::string_view readWord() {
        const size_t start = s_.pos();
        for (char c = s_.peek(); !s_.atEnd(); c = s_.peek()) {
            if (isSpace(c) || c == ',' || c == ':' || c == '{' || c == '}' || c == '[' || c == ']' || atComment())
                break;
            s_.advance();
        }
        if (s_.pos() == start) s_.failUnexpected();
        return s_.slice(start, s_.pos());
    }

    static Value wordValue(std::string_view w) {
        if (w == "true") return Value(true);
        if (w == "false") return Value(false);
        if (w == "null") return Value();
        if (isNumberWord(w)) return JsonScanner::numberValue(w);
        return Value(w);
    }

    Value parseObject() {
        static constexpr const char* kWhat = "Unterminated object";
        const size_t start = s_.pos();
        s_.enter();
        s_.advance();
        auto record = make<Record>();
        for (;;) {
            skipSpaceIn(start, kWhat);
            if (s_.peek() == '}') break;
            const char q = s_.peek();
            std::string key = q == '"' || q == '\'' ? s_.readQuoted(false) : std::string(readWord());
            skipSpaceIn(start, kWhat);
            if (s_.peek() != ':') s_.failUnexpected();
            s_.advance();
            skipSpaceIn(start, kWhat);
            record->set(Name(key), parseValue());
        }
        s_.advance();
        s_.leave();
        return Value(record);
    }

    Value parseArray() {
        static constexpr const char* kWhat = "Unterminated array";
        const size_t start = s_.pos();
        s_.enter();
        s_.advance();
        auto array = make<Array>();
        for (;;) {
            skipSpaceIn(start, kWhat);
            if (s_.peek() == ']') break;
            array->push(parseValue());
        }
        s_.advance();
        s_.leave();
        return Value(array);
    }

    JsonScanner s_;
};

}  // namespace

Value TolerantJson::parse(std::string_view text) { return TolerantParser(text).parseDocument(); }

std::string TolerantJson::stringify(const Value& value, std::string_view indent) {
    return JsonWriter::write(value, indent);
}

}  // namespace rt
