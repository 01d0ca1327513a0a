#pragma once

#include <string_view>

namespace rt {

// Reads the longest decimal number at the start of `text` (an optional sign, digits with an
// optional point, an optional exponent), independent of the locale. NaN when there is none;
// beyond the range of a double, infinity or zero with the number's sign.
double parseFloatPrefix(std::string_view text) noexcept;

}  // namespace rt
