/*
 * Gives one direction its letter by matching the whole value, so a combination such as LEFT | UP
 * (0x0101) has none and reaches scripts as null.
 */
#include "orb/util/OrbDirection.h"

std::optional<std::string> OrbDirection::toString(int32_t direction) {
    switch (direction) {
        case LEFT: return "L";
        case RIGHT: return "R";
        case UP: return "U";
        case DOWN: return "D";
        default: return std::nullopt;
    }
}

RT_REFLECT(OrbDirection, "orb.util.OrbDirection", rt::Object) {
    r.staticMethod("toString", [](int32_t direction) {
        auto text = OrbDirection::toString(direction);
        return text ? rt::Value(*text) : rt::Value();
    });
}
