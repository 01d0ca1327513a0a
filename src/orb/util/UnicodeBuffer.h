#pragma once

#include <cstdint>
#include <string>

#include "runtime/Reflect.h"

// A text that grows one code point at a time. The buffer is the text itself: `addChar` gives a
// new text and leaves the old one as it was.
class UnicodeBuffer : public rt::Object {
    RT_CLASS(UnicodeBuffer);

public:
    // The text, or the empty text for null.
    static std::string _new(const rt::Value& text);
    // The text followed by the code point; surrogates and values past 0x10FFFF become U+FFFD.
    static std::string addChar(const std::string& text, int32_t codePoint);
    static std::string toString(const std::string& text) { return text; }
};
