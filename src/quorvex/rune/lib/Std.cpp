/*
 * Converts script values between text, floats and integers, and tests their types. The parsers
 * skip leading white space, read as much of the text as forms a number and ignore the rest, so
 * "12px" gives 12. They report failure differently: parseInt with null, parseFloat with NaN.
 */
#include "quorvex/rune/lib/Std.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "quorvex/rune/lib/Math.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Numbers.h"

namespace quorvex::rune::lib {

int32_t Std::int_(double f) { return rt::toInt32(f); }

rt::Value Std::parseInt(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    int base = 10;
    // The prefix is looked for after the sign, so "-0x10" is read in base 16 and gives -16.
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    const char* start = s.c_str() + i;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(start, &end, base);
    // strtoull would itself accept white space or a second sign, so the first character must be a
    // digit; "--5" gives null.
    if (end == start || !std::isxdigit(static_cast<unsigned char>(*start))) return rt::Value();
    // Only the low 32 bits are kept, so "4294967295" gives -1. Negating them unsigned avoids
    // signed overflow for "-2147483648".
    const auto bits = static_cast<uint32_t>(n);
    return rt::Value(static_cast<int32_t>(negative ? 0u - bits : bits));
}

double Std::parseFloat(const std::string& s) {
    const char* start = s.c_str();
    while (*start && std::isspace(static_cast<unsigned char>(*start))) ++start;
    char* end = nullptr;
    const double f = std::strtod(start, &end);
    return end == start ? std::numeric_limits<double>::quiet_NaN() : f;
}

int32_t Std::random(int32_t max) {
    if (max <= 0) return 0;
    return static_cast<int32_t>(std::floor(Math::random() * max));
}

bool Std::isOfType(const rt::Value& v, const rt::Value& type) {
    if (const rt::ClassInfo* c = type.asClass()) return rt::isInstanceOf(v, c);
    const rt::EnumValue* e = v.asEnumValue();
    // For an enum, type has to be the very object that the value's enumInfo points to.
    return e && type.rawObject() == e->enumInfo;
}

RT_REFLECT(Std, "Std", rt::Object) {
    r.scriptFreeStaticMethod("string", &Std::string);
    r.scriptFreeStaticMethod("int", &Std::int_);
    r.scriptFreeStaticMethod("parseInt", &Std::parseInt);
    r.scriptFreeStaticMethod("parseFloat", &Std::parseFloat);
    r.scriptFreeStaticMethod("random", &Std::random);
    r.scriptFreeStaticMethod("isOfType", &Std::isOfType);
}

}  // namespace quorvex::rune::lib
