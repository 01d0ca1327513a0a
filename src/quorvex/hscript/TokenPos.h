#pragma once

#include <cstdint>

#include "quorvex/hscript/Syntax.h"
#include "runtime/Reflect.h"

namespace quorvex::hscript {

// A token with the span it had when it was given back to the parser.
class TokenPos : public rt::Object {
    RT_CLASS(TokenPos);

public:
    TokenPos() = default;
    TokenPos(EnumRef t, int32_t min, int32_t max) : t(std::move(t)), min(min), max(max) {}

    EnumRef t;
    int32_t min = 0;
    int32_t max = 0;
};

}  // namespace quorvex::hscript
