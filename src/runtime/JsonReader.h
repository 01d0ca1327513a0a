#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/Value.h"

namespace rt {

// Reads JSON text into a Value, strictly or tolerantly (see Json and TolerantJson for the two
// forms). Objects become Records with keys in text order, arrays Arrays, integral numbers that
// fit 32 bits Int and other numbers Float. Errors are rt::Error naming the line and column;
// nesting is bounded so that hostile input cannot exhaust the stack.
class JsonReader {
public:
    static constexpr int kMaxDepth = 512;

    JsonReader(std::string_view text, bool tolerant) : text_(text), tolerant_(tolerant) {}

    // The one value of the text; only space (and in tolerant mode commas and comments) may
    // surround it.
    Value read();

private:
    char peek(size_t ahead = 0) const noexcept {
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
    }
    bool atEnd() const noexcept { return pos_ >= text_.size(); }
    bool commentAt(size_t at) const noexcept {
        return at + 1 < text_.size() && text_[at] == '/' && (text_[at + 1] == '/' || text_[at + 1] == '*');
    }
    bool atComment() const noexcept { return commentAt(pos_); }

    [[noreturn]] void fail(std::string_view what, size_t at) const;
    [[noreturn]] void failUnexpected() const;

    void skipSpace();
    void skipComment();
    void skipSpaceIn(size_t openedAt, const char* what);

    Value readValue();
    // Reads the items of the container opening at the position up to `close`; `item` reads one.
    template <class Item>
    void readContainer(char close, const char* what, Item item);
    Value readObject();
    Value readArray();
    // The text of a quoted string: a view of the input when it has no escapes, else of scratch_
    // (valid until the next call).
    std::string_view readQuoted();
    void readEscape(std::string& out);
    Name keyName(std::string_view key);
    Value stringValue(std::string_view text);
    uint32_t readHex4(size_t escapeStart);
    Value readLiteral(std::string_view word, Value v);
    Value readNumber();
    // A bare value: a number, true, false, null or else a string.
    Value readWordValue();
    std::string_view readWord();
    // Whether a bare word ends at the position (the end of the text, space, a comma, a colon, a
    // bracket, a brace or a comment).
    bool endsWord(size_t at) const noexcept;

    std::string_view text_;
    bool tolerant_;
    size_t pos_ = 0;
    int depth_ = 0;
    // Items of the containers being read, innermost last: each container takes its own off the
    // top when it closes, so arrays and records are allocated once at their final size.
    std::vector<Value> items_;
    std::vector<std::pair<Name, Value>> fields_;
    // Keys met in this text, by their text, so that each distinct key is interned once.
    std::unordered_map<std::string_view, Name> keys_;
    std::string scratch_;
    // One empty string shared by the whole result (strings are immutable).
    Value emptyString_;
    // Short strings of the text met last, by a hash of their text: a string met again (a note's
    // type, an event's name, a character's) is shared by the result instead of made again.
    static constexpr size_t kSharedStringBytes = 32;
    static constexpr size_t kSharedStrings = 256;
    std::array<Value, kSharedStrings> sharedStrings_;
};

}  // namespace rt
