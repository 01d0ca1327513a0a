#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// The runtime's number rules: 32-bit integers wrap, floats are 64-bit doubles.

inline int32_t wrapAdd(int32_t a, int32_t b) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t wrapSub(int32_t a, int32_t b) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t wrapMul(int32_t a, int32_t b) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
// Counts that must not wrap (a score, a number of misses) stop at the ends of the range.
inline int32_t saturatingAdd(int32_t a, int64_t b) noexcept {
    const int64_t sum = static_cast<int64_t>(a) + std::clamp<int64_t>(b, INT32_MIN, INT32_MAX);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Integer remainder with the sign of the dividend; raises "Mod by 0 Error." for a zero divisor.
int32_t intMod(int32_t a, int32_t b);

// Float remainder with the sign of the dividend (NaN for a zero divisor).
inline double floatMod(double a, double b) noexcept { return std::fmod(a, b); }

// Float to integer: truncation toward zero within ±2147483647; beyond that the low 32 bits of
// the 64-bit truncation (0 when even that is out of range, infinities included); NaN gives
// -2147483648.
inline int32_t toInt32(double f) noexcept {
    if (std::isnan(f)) return INT32_MIN;
    if (f >= -2147483647.0 && f <= 2147483647.0) return static_cast<int32_t>(f);
    if (f >= -9223372036854775808.0 && f < 9223372036854775808.0)
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(f))));
    return 0;
}

// A number from outside (a script, a data file) as an integer of type T: truncation toward zero,
// clamped to T's range, NaN giving 0. Never undefined, whatever the number.
template <std::integral T>
T saturate(double f) noexcept {
    if (std::isnan(f)) return 0;
    constexpr double low = static_cast<double>(std::numeric_limits<T>::min());
    // For 64-bit types the maximum rounds up to 2^63 or 2^64, out of range: hence `>=` below.
    constexpr double high = static_cast<double>(std::numeric_limits<T>::max());
    if (f <= low) return std::numeric_limits<T>::min();
    if (f >= high) return std::numeric_limits<T>::max();
    return static_cast<T>(f);
}

// The integer parse of text: leading white space skipped, an optional sign, then hexadecimal
// digits after "0x" or "0X", else decimal digits, up to the first other character; clamped to the
// 32-bit range. None when there is no digit.
std::optional<int32_t> parseInt(std::string_view text) noexcept;

// A float as text: "%.15g", with "NaN", "Infinity" and "-Infinity" for the special values.
std::string formatFloat(double f);

}  // namespace rt
