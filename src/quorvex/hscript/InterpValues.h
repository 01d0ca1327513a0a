#pragma once

#include <cstdint>

#include "runtime/Value.h"

// The value rules of script operators: numeric conversions, the Float result rule, equality,
// ordering and the truth tests.
namespace quorvex::hscript::values {

double toFloat(const rt::Value& v) noexcept;
int32_t toInt(const rt::Value& v) noexcept;
// A whole number from -1 to 255 becomes an Int value, every other number a Float value.
rt::Value floatResult(double d) noexcept;
// Whether a value passes the host's type test for Int: an Int, or a Float holding a whole
// number that fits in 32 bits.
bool isIntLike(const rt::Value& v) noexcept;
bool equals(const rt::Value& a, const rt::Value& b);
bool less(const rt::Value& a, const rt::Value& b);
bool lessOrEqual(const rt::Value& a, const rt::Value& b);
// Truth of if, while, "&&", "||" and "!": equal to true under "==".
bool isTrue(const rt::Value& v) noexcept;
// "+": the Float sum of two numbers, else the concatenated string forms.
rt::Value add(const rt::Value& a, const rt::Value& b);
// The other arithmetic and bitwise operators, on the Float and Int conversions of their operands.
rt::Value sub(const rt::Value& a, const rt::Value& b);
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
