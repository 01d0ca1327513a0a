#pragma once

#include <cstdint>

#include "runtime/Reflect.h"

// One key of a keyboard record: its code and its input state (2 just pressed, 1 pressed).
class CodeValuePair : public rt::Object {
    RT_CLASS(CodeValuePair);

public:
    explicit CodeValuePair(int32_t code = 0, int32_t value = 0) : code(code), value(value) {}

    int32_t code;
    int32_t value;
};
