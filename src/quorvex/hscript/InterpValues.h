#pragma once

#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "runtime/Value.h"

// The value rules of script operators: numeric conversions, the Float result rule, equality,
// ordering and the truth tests.
namespace quorvex::hscript::values {

double toFloat(const rt::Value& v) noexcept;
int32_t toInt(const rt::Value& v) noexcept;
// The Int conversion of a Float: truncated toward zero; -2147483648 for NaN and what does not fit.
inline int32_t floatToInt(double f) noexcept {
#if defined(__SSE2__)
    // (The processor's truncation gives INT32_MIN for both.)
    return _mm_cvttsd_si32(_mm_set_sd(f));
#else
    return f > -2147483649.0 && f < 2147483648.0 ? static_cast<int32_t>(f) : INT32_MIN;
#endif
}
// A whole number from -1 to 255 becomes an Int value, every other number a Float value.
inline rt::Value floatResult(double d) noexcept {
    if (d >= -1 && d <= 255 && static_cast<int32_t>(d) == d) return rt::Value(static_cast<int32_t>(d));
    return rt::Value(d);
}
// The same for the exact sum or difference of two Int values.
inline rt::Value intResult(int64_t n) noexcept {
    return n >= -1 && n <= 255 ? rt::Value(static_cast<int32_t>(n)) : rt::Value(static_cast<double>(n));
}
// Whether a value passes the host's type test for Int: an Int, or a Float holding a whole
// number that fits in 32 bits.
bool isIntLike(const rt::Value& v) noexcept;
bool equals(const rt::Value& a, const rt::Value& b);
bool less(const rt::Value& a, const rt::Value& b);
bool lessOrEqual(const rt::Value& a, const rt::Value& b);
// Truth of if, while, "&&", "||" and "!": equal to true under "==".
inline bool isTrue(const rt::Value& v) noexcept {
    switch (v.kind()) {
        case rt::ValueKind::Bool: return v.rawBool();
        case rt::ValueKind::Int: return v.rawInt() == 1;
        case rt::ValueKind::Float: return v.rawFloat() == 1.0;
        default: return false;
    }
}
// The value of a number (an Int or a Float).
inline double numberOf(const rt::Value& v) noexcept { return v.isInt() ? v.rawInt() : v.rawFloat(); }
// "+": the Float sum of two numbers, else the concatenated string forms.
rt::Value addText(const rt::Value& a, const rt::Value& b);
// a <- a + b where a holds a string that nothing else holds and b's string form runs no code (b
// is no object): b's text appended to a's in place. False, with nothing done, otherwise.
bool addTextInPlace(rt::Value& a, const rt::Value& b);
inline rt::Value add(const rt::Value& a, const rt::Value& b) {
    if (a.isInt() && b.isInt()) return intResult(int64_t{a.rawInt()} + b.rawInt());
    if (a.isNumber() && b.isNumber()) return floatResult(numberOf(a) + numberOf(b));
    return addText(a, b);
}
// The other arithmetic and bitwise operators, on the Float and Int conversions of their operands.
inline rt::Value sub(const rt::Value& a, const rt::Value& b) {
    if (a.isInt() && b.isInt()) return intResult(int64_t{a.rawInt()} - b.rawInt());
    if (a.isNumber() && b.isNumber()) return floatResult(numberOf(a) - numberOf(b));
    return floatResult(toFloat(a) - toFloat(b));
}
rt::Value mul(const rt::Value& a, const rt::Value& b);
rt::Value div(const rt::Value& a, const rt::Value& b);
rt::Value mod(const rt::Value& a, const rt::Value& b);
rt::Value band(const rt::Value& a, const rt::Value& b);
rt::Value bor(const rt::Value& a, const rt::Value& b);
rt::Value bxor(const rt::Value& a, const rt::Value& b);
rt::Value shl(const rt::Value& a, const rt::Value& b);
rt::Value shr(const rt::Value& a, const rt::Value& b);
rt::Value ushr(const rt::Value& a, const rt::Value& b);
// "??=": the current value unless it is null.
rt::Value coalesce(const rt::Value& a, const rt::Value& b);

}  // namespace quorvex::hscript::values
