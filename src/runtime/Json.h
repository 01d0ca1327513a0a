#pragma once

#include <string>
#include <string_view>

#include "runtime/Value.h"

namespace rt {

// Strict JSON to and from Value.
class Json {
public:
    // Reads exactly one JSON value (surrounding whitespace allowed). Objects become Records with
    // their keys in text order, arrays become Arrays, integers that fit 32 bits become Int and
    // every other number Float. Bad input raises rt::Error naming the line and column.
    static Value parse(std::string_view text);

    // Compact when `indent` is empty; otherwise one item a line, each level indented by `indent`.
    static std::string stringify(const Value& value, std::string_view indent = "");
};

}  // namespace rt
