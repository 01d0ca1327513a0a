#include "runtime/Json.h"

#include "runtime/Array.h"
#include "runtime/JsonScanner.h"
#include "runtime/JsonWriter.h"
#include "runtime/Record.h"

namespace rt {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

class StrictParser {
public:
    explicit StrictParser(std::string_view text) : s_(text) {}

    Value parseDocument() {
        skipSpace();
        Value v = parseValue();
        skipSpace();
        if (!s_.atEnd()) s_.failUnexpected();
        return v;
    }

private:
    void skipSpace() {
        for (char c = s_.peek(); c == ' ' || c == '\t' || c == '\n' || c == '\r'; c = s_.peek())
            s_.advance();
    }
    // Skips whitespace inside a container; the end of input there means it was never closed.
    void skipSpaceIn(size_t openedAt, const char* what) {
        skipSpace();
        if (s_.atEnd()) s_.fail(what, openedAt);
    }

    Value parseValue() {
        switch (s_.peek()) {
            case '{': return parseObject();
            case '[': return parseArray();
            case '"': return Value(s_.readQuoted(true));
            case 't': return parseWord("true", Value(true));
            case 'f': return parseWord("false", Value(false));
            case 'n': return parseWord("null", Value());
            default:
                if (s_.peek() == '-' || isDigit(s_.peek())) return parseNumber();
                s_.failUnexpected();
        }
    }

    Value parseWord(std::string_view word, Value v) {
        for (size_t i = 0; i < word.size(); ++i) {
            if (s_.peek() != word[i]) s_.failUnexpected();
            s_.advance();
        }
        return v;
    }

    Value parseNumber() {
        const size_t start = s_.pos();
        if (s_.peek() == '-') s_.advance();
        if (s_.peek() == '0') s_.advance();
        else digits();
        if (s_.peek() == '.') {
            s_.advance();
            digits();
        }
        if (s_.peek() == 'e' || s_.peek() == 'E') {
            s_.advance();
            if (s_.peek() == '+' || s_.peek() == '-') s_.advance();
            digits();
        }
        return JsonScanner::numberValue(s_.slice(start, s_.pos()));
    }
    // One or more digits.
    void digits() {
        if (!isDigit(s_.peek())) s_.failUnexpected();
        while (isDigit(s_.peek())) s_.advance();
    }

    Value parseObject() {
        static constexpr const char* kWhat = "Unterminated object";
        const size_t start = s_.pos();
        s_.enter();
        s_.advance();
        auto record = make<Record>();
        skipSpaceIn(start, kWhat);
        if (s_.peek() == '}') {
            s_.advance();
        } else {
            for (;;) {
                skipSpaceIn(start, kWhat);
                if (s_.peek() != '"') s_.failUnexpected();
                std::string key = s_.readQuoted(true);
                skipSpaceIn(start, kWhat);
                if (s_.peek() != ':') s_.failUnexpected();
                s_.advance();
                skipSpaceIn(start, kWhat);
                record->set(Name(key), parseValue());
                skipSpaceIn(start, kWhat);
                const char c = s_.peek();
                if (c != ',' && c != '}') s_.failUnexpected();
                s_.advance();
                if (c == '}') break;
            }
        }
        s_.leave();
        return Value(record);
    }

    Value parseArray() {
        static constexpr const char* kWhat = "Unterminated array";
        const size_t start = s_.pos();
        s_.enter();
        s_.advance();
        auto array = make<Array>();
        skipSpaceIn(start, kWhat);
        if (s_.peek() == ']') {
            s_.advance();
        } else {
            for (;;) {
                skipSpaceIn(start, kWhat);
                array->push(parseValue());
                skipSpaceIn(start, kWhat);
                const char c = s_.peek();
                if (c != ',' && c != ']') s_.failUnexpected();
                s_.advance();
                if (c == ']') break;
            }
        }
        s_.leave();
        return Value(array);
    }

    JsonScanner s_;
};

}  // namespace

Value Json::parse(std::string_view text) { return StrictParser(text).parseDocument(); }

std::string Json::stringify(const Value& value, std::string_view indent) {
    return JsonWriter::write(value, indent);
}

}  // namespace rt
