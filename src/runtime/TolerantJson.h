#pragma once

#include <string>
#include <string_view>

#include "runtime/Value.h"

namespace rt {

// JSON as people write it by hand, for data and settings files.
//
// Reading accepts, beyond strict JSON: line (//) and block (/* */) comments; strings in double or
// single quotes; bare words as keys and values, where true, false and null are themselves, words
// written as numbers are Int (integral and within 32 bits) or Float, and any other word is a
// string; and commas anywhere outside strings, which are skipped like whitespace (stray,
// doubled, trailing or missing). A bare word runs up to whitespace, a comma, a colon, a bracket,
// a brace or a comment. Bad input raises rt::Error naming the line and column.
class TolerantJson {
public:
    static Value parse(std::string_view text);
    // Prints exactly as the strict writer does.
    static std::string stringify(const Value& value, std::string_view indent = "");
};

}  // namespace rt
