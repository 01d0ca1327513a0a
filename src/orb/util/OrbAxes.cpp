/*
 * Converts axis sets between their integer form, a pair of booleans and text; the text side is
 * wider on input than on output, since several spellings read as the same value.
 */
#include "orb/util/OrbAxes.h"

#include <algorithm>

#include "runtime/Error.h"

std::optional<std::string> OrbAxes::toString(int32_t axes) {
    switch (axes) {
        case X: return "x";
        case Y: return "y";
        case XY: return "xy";
        case NONE: return "none";
        default: return std::nullopt;
    }
}

int32_t OrbAxes::fromBools(bool alongX, bool alongY) {
    return alongX ? (alongY ? XY : X) : (alongY ? Y : NONE);
}

int32_t OrbAxes::fromString(const std::optional<std::string>& text) {
    if (!text) return NONE;
    std::string lower = *text;
    // Lowercases A to Z only, by character code, so the result does not depend on the C locale:
    // 'X' is 88 and becomes 120, 'x'.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    if (lower == "x") return X;
    if (lower == "y") return Y;
    if (lower == "xy" || lower == "yx" || lower == "both") return XY;
    if (lower == "none" || lower.empty()) return NONE;
    // The message quotes the text as given, not the lowercased copy.
    throw rt::Error(rt::Value("Invalid axes value: " + *text));
}

RT_REFLECT(OrbAxes, "orb.util.OrbAxes", rt::Object) {
    r.staticMethod("get_self", &OrbAxes::get_self);
    r.staticMethod("get_x", &OrbAxes::get_x);
    r.staticMethod("get_y", &OrbAxes::get_y);
    // A value outside the four constants, such as 2, reaches scripts as an empty rt::Value.
    r.staticMethod("toString", [](int32_t axes) {
        auto text = OrbAxes::toString(axes);
        return text ? rt::Value(*text) : rt::Value();
    });
    r.staticMethod("fromBools", &OrbAxes::fromBools);
    r.staticMethod("fromString", [](const rt::Value& text) {
        return OrbAxes::fromString(text.isNull() ? std::nullopt : std::optional(text.toString()));
    });
}
