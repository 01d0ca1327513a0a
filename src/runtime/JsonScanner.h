#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/Value.h"

namespace rt {

// Reading position over JSON-like text, shared by the strict and the tolerant reader: positions
// become "line L, column C" in error messages, quoted strings are decoded, number literals become
// Int or Float, and nesting depth is bounded so that hostile input cannot exhaust the stack.
class JsonScanner {
public:
    static constexpr int kMaxDepth = 512;

    explicit JsonScanner(std::string_view text) : text_(text) {}

    bool atEnd() const noexcept { return pos_ >= text_.size(); }
    // The character at the position (plus `ahead`), or 0 past the end.
    char peek(size_t ahead = 0) const noexcept {
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
    }
    size_t pos() const noexcept { return pos_; }
    void advance(size_t n = 1) noexcept { pos_ += n; }
    std::string_view slice(size_t from, size_t to) const { return text_.substr(from, to - from); }

    // Raises rt::Error "<what> at line L, column C" for the byte offset `at`.
    [[noreturn]] void fail(std::string_view what, size_t at) const;
    // Raises "Unexpected 'x'" (or "Unexpected end of input") at the position.
    [[noreturn]] void failUnexpected() const;

    // Reads a string whose opening quote is at the position, up to the same closing quote.
    // Strict mode refuses raw control characters and unknown escapes; tolerant mode keeps them
    // (an unknown escape stands for its character).
    std::string readQuoted(bool strict);

    // Int when `literal` is written without fraction or exponent and fits 32 bits, else Float.
    // `literal` must already be a valid number (an optional leading '+' is allowed).
    static Value numberValue(std::string_view literal);

    // Counts one level of nesting for the container that opens at the position.
    void enter();
    void leave() noexcept { --depth_; }

private:
    void readEscape(std::string& out, bool strict);
    uint32_t readHex4(size_t escapeStart);

    std::string_view text_;
    size_t pos_ = 0;
    int depth_ = 0;
};

}  // namespace rt
