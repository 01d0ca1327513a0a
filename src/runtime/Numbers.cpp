#include "runtime/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "runtime/Error.h"

namespace rt {

int32_t intMod(int32_t a, int32_t b) {
    if (b == 0) throw Error(Value("Mod by 0 Error."));
    if (b == -1) return 0;  // INT32_MIN % -1 overflows in C++
    return a % b;
}

std::optional<int32_t> parseInt(std::string_view text) noexcept {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int base = 10;
    bool any = false;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        any = true;  // the "0" of the prefix
        i += 2;
    }
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) break;
        any = true;
        // Past 2^31 the result is clamped anyway; stop growing there.
        if (value <= int64_t(1) << 32) value = value * base + digit;
    }
    if (!any) return std::nullopt;
    if (negative) value = -value;
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

std::string formatFloat(double f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    // A whole number of at most 15 digits is its digits under "%.15g": written as an integer,
    // which is several times cheaper (a Float sum past 255 is such a number). -0 keeps its sign.
    if (f == std::trunc(f) && std::fabs(f) < 1e15 && !(f == 0 && std::signbit(f))) {
        const std::to_chars_result written = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(f));
        return std::string(buf, written.ptr);
    }
    // As printf's "%.15g" writes it, without the cost of printf.
    const std::to_chars_result written = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::general, 15);
    return std::string(buf, written.ptr);
}

}  // namespace rt
