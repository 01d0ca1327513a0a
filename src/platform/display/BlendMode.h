#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/Enum.h"

namespace platform {

// How a drawn pixel combines with what is already on the target. The renderer maps each mode to
// fixed-function GL blending (see render/GlBlend.cpp for the approximations); LAYER, OVERLAY,
// HARDLIGHT and SHADER draw as NORMAL.
enum class BlendMode : uint8_t {
    NORMAL,
    ADD,
    ALPHA,
    DARKEN,
    DIFFERENCE,
    ERASE,
    HARDLIGHT,
    INVERT,
    LAYER,
    LIGHTEN,
    MULTIPLY,
    OVERLAY,
    SCREEN,
    SHADER,
    SUBTRACT,
};
RT_DECLARE_ENUM(BlendMode);

// The lower-case name of a mode ("normal", "add", ...).
std::string_view blendModeName(BlendMode mode);
// The mode of a lower-case name; empty for an unknown name.
std::optional<BlendMode> blendModeFromName(std::string_view name);

}  // namespace platform
