#include "runtime/Numbers.h"

#include <cstdio>

#include "runtime/Error.h"

namespace rt {

int32_t intMod(int32_t a, int32_t b) {
    if (b == 0) throw Error(Value("Mod by 0 Error."));
    if (b == -1) return 0;  // INT32_MIN % -1 overflows in C++
    return a % b;
}

std::string formatFloat(double f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%.15g", f);
    return std::string(buf, static_cast<size_t>(n));
}

}  // namespace rt
