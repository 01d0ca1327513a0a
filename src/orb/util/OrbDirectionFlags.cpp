/*
 * Converts direction sets to angles and text, and builds them from booleans. Angles match the
 * whole value while text tests bit by bit, so LEFT | RIGHT reads "L | R" but has the angle 0.
 */
#include "orb/util/OrbDirectionFlags.h"

#include <numbers>

double OrbDirectionFlags::get_degrees(int32_t flags) {
    switch (flags) {
        case RIGHT: return 0;
        case DOWN: return 90;
        case UP: return -90;
        case LEFT: return 180;
        case DOWN | RIGHT: return 45;
        case DOWN | LEFT: return 135;
        case UP | RIGHT: return -45;
        case UP | LEFT: return -135;
        // NONE, opposite pairs and sets of three land here and read the same as RIGHT, so a caller
        // that must tell them apart has to test the flags first.
        default: return 0;
    }
}

double OrbDirectionFlags::get_radians(int32_t flags) { return (std::numbers::pi / 180) * get_degrees(flags); }

std::string OrbDirectionFlags::toString(int32_t flags) {
    if (flags == NONE) return "NONE";
    std::string text;
    if (flags & LEFT) text += " | L";
    if (flags & RIGHT) text += " | R";
    if (flags & UP) text += " | U";
    if (flags & DOWN) text += " | D";
    // Drops the first three-character separator: LEFT | UP builds " | L | U" and returns "L | U".
    // Bits outside the four directions add nothing, giving an empty string.
    return text.size() > 3 ? text.substr(3) : std::string();
}

int32_t OrbDirectionFlags::fromBools(bool left, bool right, bool up, bool down) {
    return (left ? LEFT : NONE) | (right ? RIGHT : NONE) | (up ? UP : NONE) | (down ? DOWN : NONE);
}

RT_REFLECT(OrbDirectionFlags, "orb.util.OrbDirectionFlags", rt::Object) {
    r.staticMethod("has", &OrbDirectionFlags::has);
    r.staticMethod("hasAny", &OrbDirectionFlags::hasAny);
    r.staticMethod("with", &OrbDirectionFlags::with);
    r.staticMethod("without", &OrbDirectionFlags::without);
    r.staticMethod("get_degrees", &OrbDirectionFlags::get_degrees);
    r.staticMethod("get_radians", &OrbDirectionFlags::get_radians);
    r.staticMethod("toString", &OrbDirectionFlags::toString);
    r.staticMethod("fromBools", &OrbDirectionFlags::fromBools);
}
