#pragma once

#include "runtime/Reflect.h"

namespace quorvex::rune::lib {

// The mathematical functions and constants scripts receive under the name "Math".
class Math : public rt::Object {
    RT_CLASS(Math);

public:
    Math() = delete;

    // A random float in [0, 1).
    static double random();
    // Rounds halves up, as scripts expect (-0.5 gives 0).
    static int32_t round(double v);
};

}  // namespace quorvex::rune::lib
