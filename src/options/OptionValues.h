#pragma once

#include <cstdint>
#include <string>

#include "options/Option.h"
#include "runtime/Value.h"

// What option rows of every kind share: their value texts and the bounds and rounding of numbers.
namespace optionvalues {

// The template with "%v" as the value (times 100 for percentages) and "%d" as the default.
std::string compose(const std::string& format, OptionType type, const rt::Value& value, const rt::Value& defaultValue);
// The number brought up to `min` or down to `max`; a null bound does not limit.
double bounded(double value, const rt::Value& min, const rt::Value& max);
// Whole numbers, halves up, for INT rows; `decimals` places for the others.
double rounded(double value, OptionType type, int32_t decimals);
// The number as the row type stores it: an integer for INT rows.
rt::Value stored(double value, OptionType type);

}  // namespace optionvalues
