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

}  // namespace quorvex::hscript::values
