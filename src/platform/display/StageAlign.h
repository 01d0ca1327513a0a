#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/Enum.h"

namespace platform {

// Where the stage's content sits in the window when they differ in size: at the named edges, and
// centred along an axis that names no edge (LEFT is centred vertically).
enum class StageAlign : uint8_t { TOP, TOP_LEFT, TOP_RIGHT, LEFT, RIGHT, BOTTOM, BOTTOM_LEFT, BOTTOM_RIGHT };
RT_DECLARE_ENUM(StageAlign);

// "T", "TL", "TR", "L", "R", "B", "BL", "BR".
std::string_view stageAlignName(StageAlign align);
std::optional<StageAlign> stageAlignFromName(std::string_view name);

}  // namespace platform
