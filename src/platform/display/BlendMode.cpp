#include "platform/display/BlendMode.h"

#include <array>

#include "platform/NamedEnum.h"

namespace platform {

RT_ENUM(BlendMode, "openfl.display.BlendMode", "NORMAL", "ADD", "ALPHA", "DARKEN", "DIFFERENCE", "ERASE", "HARDLIGHT",
        "INVERT", "LAYER", "LIGHTEN", "MULTIPLY", "OVERLAY", "SCREEN", "SHADER", "SUBTRACT");

namespace {
constexpr std::array<std::string_view, 15> kNames = {
    "normal", "add",     "alpha", "darken",   "difference", "erase",  "hardlight", "invert",
    "layer",  "lighten", "multiply", "overlay", "screen",   "shader", "subtract",
};
}  // namespace

std::string_view blendModeName(BlendMode mode) { return kNames[static_cast<size_t>(mode)]; }

std::optional<BlendMode> blendModeFromName(std::string_view name) {
    return enumFromName<BlendMode>(kNames, name);
}

}  // namespace platform
