#pragma once

#include <cstdint>
#include <string>

#include "quorvex/hscript/Syntax.h"
#include "runtime/Reflect.h"

namespace quorvex::hscript {

// A positioned syntax or script error. Raising one means throwing the record itself as the
// runtime's exception value (see raise).
class Error : public rt::Object {
    RT_CLASS(Error);

public:
    Error() = default;
    Error(EnumRef e, int32_t pmin, int32_t pmax, std::string origin, int32_t line)
        : e(std::move(e)), pmin(pmin), pmax(pmax), origin(std::move(origin)), line(line) {}

    // The formatted error with its position prefix.
    std::string toString() const;
    // Throws the record as an rt::Error.
    [[noreturn]] void raise() const;

    EnumRef e;
    int32_t pmin = 0;
    int32_t pmax = 0;
    std::string origin;
    int32_t line = 0;
};

}  // namespace quorvex::hscript
