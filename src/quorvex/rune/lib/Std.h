#pragma once

#include <string>

#include "runtime/Reflect.h"

namespace quorvex::rune::lib {

// The standard conversions scripts receive under the name "Std".
class Std : public rt::Object {
    RT_CLASS(Std);

public:
    Std() = delete;

    static std::string string(const rt::Value& v) { return v.toString(); }
    // The integer part of a float, toward zero.
    static int32_t int_(double f);
    // The leading integer of a text (decimal, or hexadecimal after "0x"); null when there is none.
    static rt::Value parseInt(const std::string& s);
    // The leading number of a text; NaN when there is none.
    static double parseFloat(const std::string& s);
    // A random integer from 0 to max - 1; 0 when max is not positive.
    static int32_t random(int32_t max);
    // Whether the value is an instance of the class (or a value of the enum).
    static bool isOfType(const rt::Value& v, const rt::Value& type);
};

}  // namespace quorvex::rune::lib
