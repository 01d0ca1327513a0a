/*
 * Turns blend modes into their lower-case names and back, and reads a mode from a script value.
 * The reflected names, kNames and the C++ enum must keep the same order, because a mode's number
 * serves directly as its index.
 */
#include "platform/display/BlendMode.h"

#include <array>

#include "platform/NamedEnum.h"

namespace platform {

RT_ENUM(BlendMode, "openfl.display.BlendMode", "ADD", "ALPHA", "DARKEN", "DIFFERENCE", "ERASE", "HARDLIGHT", "INVERT",
        "LAYER", "LIGHTEN", "MULTIPLY", "NORMAL", "OVERLAY", "SCREEN", "SHADER", "SUBTRACT");

namespace {
constexpr std::array<std::string_view, 15> kNames = {
    "add",      "alpha",  "darken",  "difference", "erase",  "hardlight", "invert",   "layer",
    "lighten",  "multiply", "normal", "overlay",   "screen", "shader",    "subtract",
};
}  // namespace

std::string_view blendModeName(BlendMode mode) { return kNames[static_cast<size_t>(mode)]; }

std::optional<BlendMode> blendModeFromName(std::string_view name) {
    return enumFromName<BlendMode>(kNames, name);
}

}  // namespace platform

platform::BlendMode rt::Convert<platform::BlendMode>::fromValue(const Value& v) {
    using platform::BlendMode;
    if (const EnumValue* ev = v.asEnumValue(); ev && ev->enumInfo == reflectEnum(static_cast<BlendMode*>(nullptr)))
        return static_cast<BlendMode>(ev->index);
    // The fraction is dropped: 9.7 gives 9, MULTIPLY. NaN, -0.5 and 14.5 fail the range test and
    // end as NORMAL.
    if (v.isNumber()) {
        const double n = v.toFloat();
        if (n >= 0 && n <= double(BlendMode::SUBTRACT)) return static_cast<BlendMode>(static_cast<int32_t>(n));
    }
    return BlendMode::NORMAL;
}
