#pragma once

#include <cstdint>
#include <string>

#include "runtime/Reflect.h"

// A set of directions as bits, the same bits as OrbDirection; a plain integer.
class OrbDirectionFlags : public rt::Object {
    RT_CLASS(OrbDirectionFlags);

public:
    static constexpr int32_t LEFT = 0x0001;
    static constexpr int32_t RIGHT = 0x0010;
    static constexpr int32_t UP = 0x0100;
    static constexpr int32_t DOWN = 0x1000;
    static constexpr int32_t NONE = 0;
    static constexpr int32_t CEILING = UP;
    static constexpr int32_t FLOOR = DOWN;
    static constexpr int32_t WALL = LEFT | RIGHT;
    static constexpr int32_t ANY = LEFT | RIGHT | UP | DOWN;

    static bool has(int32_t flags, int32_t other) { return (flags & other) == other; }
    static bool hasAny(int32_t flags, int32_t other) { return (flags & other) > 0; }
    static int32_t with(int32_t flags, int32_t other) { return flags | other; }
    static int32_t without(int32_t flags, int32_t other) { return flags & ~other; }
    // The angle of a direction or a diagonal, y pointing down: right 0, down 90, up -90, left 180,
    // the diagonals in between; 0 for anything else.
    static double get_degrees(int32_t flags);
    static double get_radians(int32_t flags);
    // "NONE" for 0, else the set directions as "L | R | U | D" (in that order).
    static std::string toString(int32_t flags);
    static int32_t fromBools(bool left, bool right, bool up, bool down);
};
