#pragma once

#include <cstdint>
#include <string>

#include "options/Option.h"
#include "runtime/Array.h"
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

// Position of the value among the choices (compared as text), -1 when absent or without choices.
int32_t choiceIndex(const rt::Array* choices, const rt::Value& value);
// The choice before (back) or after `current`, jumping to the other end past either end.
int32_t nextChoice(int32_t current, int32_t count, bool back);

}  // namespace optionvalues
