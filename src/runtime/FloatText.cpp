/*
 * Reads a leading number with from_chars, handling the sign itself and turning its errors into
 * NaN, infinity or zero.
 */
#include "runtime/FloatText.h"

#include <charconv>
#include <limits>

namespace rt {

double parseFloatPrefix(std::string_view text) noexcept {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars takes no sign of its own here, so "+-1" and "--1" are not numbers.
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return std::numeric_limits<double>::quiet_NaN();
    double d = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (ec == std::errc::invalid_argument) return std::numeric_limits<double>::quiet_NaN();
    if (ec == std::errc::result_out_of_range) {
        // from_chars reports overflow and underflow alike and leaves d unchanged, so the
        // exponent's sign tells them apart: "1e-999" gives 0, "1e999" infinity.
        const std::string_view used = text.substr(0, static_cast<size_t>(end - text.data()));
        const size_t e = used.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < used.size() && used[e + 1] == '-';
        d = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    // Negating, rather than subtracting from zero, keeps the sign of a zero: "-0" gives -0.0.
    return negative ? -d : d;
}

}  // namespace rt
