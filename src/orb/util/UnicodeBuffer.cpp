/*
 * Builds text by value: `addChar` copies its input and appends one code point as UTF-8.
 */
#include "orb/util/UnicodeBuffer.h"

#include "runtime/String.h"

std::string UnicodeBuffer::_new(const rt::Value& text) { return text.isNull() ? std::string() : text.toString(); }

std::string UnicodeBuffer::addChar(const std::string& text, int32_t codePoint) {
    // The test comes before the cast, which would turn -1 into 0xFFFFFFFF. 0xD800 fails as a
    // surrogate, 0xE000 passes.
    const bool valid = codePoint >= 0 && codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
    std::string out = text;
    rt::appendUtf8(out, valid ? static_cast<uint32_t>(codePoint) : 0xFFFD);
    return out;
}

RT_REFLECT(UnicodeBuffer, "orb.util._OrbUnicodeUtil.UnicodeBuffer_Impl_", rt::Object) {
    r.staticMethod("_new", &UnicodeBuffer::_new);
    r.staticMethod("addChar", &UnicodeBuffer::addChar);
    r.staticMethod("toString", &UnicodeBuffer::toString);
}
