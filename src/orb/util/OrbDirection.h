#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Reflect.h"

// One of the four directions, a plain integer with the bits of OrbDirectionFlags.
class OrbDirection : public rt::Object {
    RT_CLASS(OrbDirection);

public:
    static constexpr int32_t LEFT = 0x0001;
    static constexpr int32_t RIGHT = 0x0010;
    static constexpr int32_t UP = 0x0100;
    static constexpr int32_t DOWN = 0x1000;

    // "L", "R", "U" or "D"; none for any other value.
    static std::optional<std::string> toString(int32_t direction);
};
