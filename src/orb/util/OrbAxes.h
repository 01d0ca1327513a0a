#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Reflect.h"

// None, one or both screen axes; a plain integer.
class OrbAxes : public rt::Object {
    RT_CLASS(OrbAxes);

public:
    static constexpr int32_t X = 0x01;
    static constexpr int32_t Y = 0x10;
    static constexpr int32_t XY = 0x11;
    static constexpr int32_t NONE = 0x00;

    // Only the exact values count: X or XY include x, Y or XY include y.
    static bool get_x(int32_t axes) { return axes == X || axes == XY; }
    static bool get_y(int32_t axes) { return axes == Y || axes == XY; }
    static int32_t get_self(int32_t axes) { return axes; }
    // "x", "y", "xy" or "none"; none for any other value.
    static std::optional<std::string> toString(int32_t axes);
    static int32_t fromBools(bool alongX, bool alongY);
    // "x", "y", "xy"/"yx"/"both", "none"/""/null in any case; anything else raises
    // "Invalid axes value: <text>".
    static int32_t fromString(const std::optional<std::string>& text);
};
