#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/Convert.h"
#include "runtime/Enum.h"

namespace platform {

// How a drawn pixel combines with what is already on the target. The renderer maps each mode to
// fixed-function GL blending (see render/GlBlend.cpp for the approximations); LAYER, OVERLAY,
// HARDLIGHT and SHADER draw as NORMAL.
// The numbers are fixed: atlas files and scripts give modes by number, in alphabetical order.
enum class BlendMode : uint8_t {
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
    NORMAL,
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

// A mode given by script: its enumeration value or its number; anything else (null, a number
// out of range) draws normally.
template <>
struct rt::Convert<platform::BlendMode> {
    static Value toValue(platform::BlendMode mode) {
        return Value(reflectEnum(static_cast<platform::BlendMode*>(nullptr))->value(static_cast<int32_t>(mode)));
    }
    static platform::BlendMode fromValue(const Value& v);
};
