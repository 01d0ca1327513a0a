#pragma once

#include <cstdint>
#include <string>

#include "runtime/Reflect.h"

// Length, substring, character code and equality of texts counted in code points, so that a
// character outside the basic plane (a surrogate pair in UTF-16) counts as one.
class OrbUnicodeUtil : public rt::Object {
    RT_CLASS(OrbUnicodeUtil);

public:
    static int32_t uLength(const std::string& text);
    // `count` code points from code point `start`; negative values count from the end.
    static std::string uSub(const std::string& text, int32_t start, int32_t count);
    // The code point at code-point index `index`, or null past the end or for a negative index.
    static rt::Value uCharCodeAt(const std::string& text, int32_t index);
    static bool uEquals(const rt::Value& first, const rt::Value& second);
};
